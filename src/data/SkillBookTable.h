// The skill-book table as the player record and the fighters check style ids against it.
// A fighter is built on its style's skeleton: a style the table does not hold gives it no
// skeleton, so no bones to strike or be struck, and a battle with it can never end.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

namespace skillbooks {

// True when the skill-book configuration holds a record under this id.
bool isInTable(const std::string& constId);
// The same of a skill-book table given whole.
bool isInTable(const Json::Value& bookTable, const std::string& constId);
// The ids of the table's records, in the table's own order.
std::vector<std::string> tableIds();
// The style a new player starts with: the book the starting skill-book item stands for,
// when the table holds it.
std::string startingStyleId();
// The same of an item table and a skill-book table given whole; the resource check asks it
// before the game has read them.
std::string startingStyleId(const Json::Value& itemTable, const Json::Value& bookTable);

// A skeleton and the atlas it is cut from, as a style's record names them.
struct SkeletonFiles {
    std::string skeleton;
    std::string atlas;
    bool operator==(const SkeletonFiles&) const = default;
};
// Every skeleton the styles of the table name, each once, in the table's order, read as a
// style's book reads them; a record that names neither file is left out.
std::vector<SkeletonFiles> skeletonsOfTheStyles(const Json::Value& bookTable);
// A value read from a save or an answer as a log line shows it: a text in quotes, anything
// else as its JSON, "nothing" when absent.
std::string describe(const Json::Value& value);

}  // namespace skillbooks
