// Whether the resource folder holds a game, judged before the launch: by its configuration
// documents, read as the game reads them (the writable folder's copy first, deciphered,
// parsed, an object), and by what every battle needs of them and of the files they name,
// read by the game's own readers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <json/json.h>

namespace host {

struct ResourceFault {
    std::string fileName;  // as the game names it, e.g. "res/skill.json" or "totalAnimSL.json"
    // For a configuration document: "missing", "is not a file", "cannot be read (<the
    // system's words>)", "is too big (...)", "does not decipher or parse" or "not an object".
    // For what no battle can be fought with: the same of a skeleton or an atlas, or what is
    // wrong with what it holds.
    std::string why;
    bool neededByEveryBattle = false;  // without it no battle can be fought to its end
};

// The configuration documents as the game reads them.
struct Configuration {
    std::map<std::string, Json::Value> documents;  // by file name: those that could be read
    std::vector<ResourceFault> unreadable;    // those that could not
};

// Needs the files service's folders and the data-file key in place.
Configuration readConfiguration();

// What no battle can be fought with, in a folder whose documents every battle needs can be
// read: a skeleton or atlas of the styles that fighters can't be made on, a skill-book table
// without the starting style, skill records whose members a battle reads are of the wrong
// type. Each names its file. Sets up the game's resource folders as the launch does, and
// leaves them as they were.
std::vector<ResourceFault> whatNoBattleCanBeFoughtWith(const Configuration& configuration);

// "res/a.json (missing), res/b.json (not an object)".
std::string listOf(const std::vector<ResourceFault>& documents);

}  // namespace host
