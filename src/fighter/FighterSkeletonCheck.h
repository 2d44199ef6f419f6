// Whether fighters can be drawn and struck on a skeleton and its atlas, judged by loading
// them as a fighter loads them, so that a check of the resources and the fighters can't
// disagree. A fighter without a skeleton has no bones to strike or be struck with, and a
// battle with it never ends.
#pragma once

#include <optional>
#include <string>

namespace fighterskeleton {

struct Fault {
    std::string fileName;  // the skeleton's or the atlas's, as a style names it
    std::string why;
};

// A fighter's skeleton file as a fighter reads it: a data file, deciphered whole; empty when
// it does not decipher.
std::string readSkeletonFile(const std::string& fullPath);

// What keeps a fighter from being made on the skeleton and atlas, when something does: a
// file is missing, the atlas can't be read as an atlas, the skeleton does not decipher or
// parse against it, or it holds no bones, slots or animations. A skeleton that loads stays
// in the skeleton cache, where the fighters find it.
std::optional<Fault> faultOf(const std::string& skeletonFile, const std::string& atlasFile);

}  // namespace fighterskeleton
