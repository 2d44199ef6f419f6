// The declared layer order of the sources and the check that their includes keep it: every
// layer is a set of folders and the layers it links; a file may include headers of its own
// layer and of the layers below it (what its links reach), never of a layer above.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace layercheck {

struct Layer {
    std::string name;
    // Folders relative to the root, '/'-separated; "folder/Name.*" stands for the files of the
    // folder whose names start with "Name.", a layer apart from the folder's own.
    std::vector<std::string> dirs;
    std::vector<std::string> links;  // names of other layers; unknown names are outside libraries
};

struct Manifest {
    std::string root;
    std::vector<std::string> includeRoots;  // relative to the root, searched after the file's folder
    std::vector<Layer> layers;
};

// Reads the manifest the build writes, one record a line, lists separated by commas:
//   root|/abs/source/dir
//   include|src,.                      (searched after the including file's folder)
//   layer|name|dir,dir|link,link
// Nothing, with the reason in `error`, for a malformed one.
std::optional<Manifest> parseManifest(const std::string& text, std::string& error);

struct Finding {
    std::string file;  // relative to the root
    int line = 0;
    std::string message;
};

// Declared links that form a cycle, and every include that reaches a layer its own does not
// link (directly or through the layers it links).
std::vector<Finding> checkLayers(const Manifest& manifest);

}  // namespace layercheck
