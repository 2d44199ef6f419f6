// The desktop side reads its files through the engine's one bounded read
// (engine/services/WholeFileRead.h); the host's messages word the bound as it does.
#pragma once

#include "engine/services/WholeFileRead.h"

namespace desktop {

using eng::sizeWords;

}  // namespace desktop
