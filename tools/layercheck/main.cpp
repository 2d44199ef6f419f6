// inkfist_layercheck MANIFEST: checks that the includes of every layer keep the declared
// order; prints each upward include and exits non-zero when there is one.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/layercheck/LayerGraph.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: inkfist_layercheck MANIFEST\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "inkfist_layercheck: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto manifest = layercheck::parseManifest(text.str(), error);
    if (!manifest) {
        std::cerr << "inkfist_layercheck: " << argv[1] << ": " << error << "\n";
        return 2;
    }
    const auto findings = layercheck::checkLayers(*manifest);
    for (const auto& finding : findings) {
        if (finding.file.empty())
            std::cerr << "layers: " << finding.message << "\n";
        else
            std::cerr << finding.file << ":" << finding.line << ": " << finding.message << "\n";
    }
    return findings.empty() ? 0 : 1;
}
