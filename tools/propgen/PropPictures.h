// Pictures of weapons and props that read as what they are: a staff, a blade, a sword, a
// spear, a dart, gloves, a table, a stool, a jar, a barrel, a box, a pole, a gong, a
// lantern, a stone. They replace the flat placeholders of those names, at the sizes the
// picture list gives, so everything that reads a picture's size behaves the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace propgen {

enum class Shape { Staff, Blade, Sword, Spear, Dart, Gloves, Table, Stool, Jar, Barrel, Box, Pole, Gong, Lantern, Stone };

// The shape a picture name shows, by the words in its file name ("items/weapon/dao_0005.png"
// a blade, "items/jdtable1.png" a table); nothing for a name that is no weapon or prop, or a
// fragment picture ("items/jdjar/1.png"). `broken` for a weapon's "_broken" picture.
struct PropKind {
    Shape shape;
    bool broken = false;
};
std::optional<PropKind> propKindOf(const std::string& name);

// The PNG of that shape filling a width x height picture (a horizontal picture lays a
// weapon along its width, a vertical one along its height); clear around the shape.
std::vector<std::uint8_t> propPicture(const PropKind& kind, int width, int height);

// The command line: inkfist_propgen PICTURE_LIST RES_DIR. Writes the picture of every
// listed weapon or prop into RES_DIR over its placeholder; 0 on success, else a message on
// `err` and 1.
int runCommandLine(const std::vector<std::string>& args, std::ostream& err);

}  // namespace propgen
