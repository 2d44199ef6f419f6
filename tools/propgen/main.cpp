// inkfist_propgen PICTURE_LIST RES_DIR: draws the weapon and prop pictures over their placeholders.
#include <iostream>
#include <string>
#include <vector>

#include "tools/propgen/PropPictures.h"

int main(int argc, char** argv) {
    return propgen::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
