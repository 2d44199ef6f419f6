// The fighter's atlas page: every region of the rig drawn where the atlas places it.
#pragma once

#include <cstdint>
#include <vector>

namespace skelgen {

// The page as a PNG, kAtlasPageSide square; transparent outside the regions.
std::vector<std::uint8_t> paintAtlasPage();

}  // namespace skelgen
