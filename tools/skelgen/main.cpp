// inkfist_skelgen SKILL_JSON OUT_DIR: writes the sample fighter skeleton
// (totalAnimSL.json, plain) and its atlas (common_tex.atlas) for the skills given.
#include <iostream>
#include <string>
#include <vector>

#include "tools/skelgen/FighterSkeleton.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return skelgen::runCommandLine(args, std::cerr);
}
