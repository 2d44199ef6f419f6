// Language tables are authored as fragments (one per owner); the build merges them.
#pragma once

#include <string>
#include <vector>

namespace resbuild {

// The merged table's JSON text. Each fragment must be one object of key to text; a key
// given twice with different texts is an error. False with a message on failure.
bool mergeLanguageFragments(const std::vector<std::string>& fragmentPaths, std::string& mergedText,
                            std::string& error);

}  // namespace resbuild
