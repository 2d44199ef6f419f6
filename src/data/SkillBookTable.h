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
// The ids of the table's records, in the table's own order.
std::vector<std::string> tableIds();
// The style a new player starts with: the book the starting skill-book item stands for,
// when the table holds it.
std::string startingStyleId();
// A value read from a save or an answer as a log line shows it: a text in quotes, anything
// else as its JSON, "nothing" when absent.
std::string describe(const Json::Value& value);

}  // namespace skillbooks
