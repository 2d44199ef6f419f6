// Whether the resource folder holds a game, judged before the launch by its configuration
// documents, read as the game reads them (the writable folder's copy first, deciphered,
// parsed, an object).
#pragma once

#include <string>
#include <vector>

namespace host {

struct UnreadableDocument {
    std::string fileName;  // as the game names it, e.g. "res/skill.json"
    // "missing", "is not a file", "cannot be read (<the system's words>)", "is too big (...)",
    // "does not decipher or parse" or "not an object"
    std::string why;
    bool neededByEveryBattle = false;  // without it no battle can be fought to its end
};

// The configuration documents the game could not read; needs the files service's folders
// and the data-file key in place.
std::vector<UnreadableDocument> unreadableConfigurationDocuments();

// "res/a.json (missing), res/b.json (not an object)".
std::string listOf(const std::vector<UnreadableDocument>& documents);

}  // namespace host
