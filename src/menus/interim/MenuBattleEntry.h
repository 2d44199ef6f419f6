// How the menu screens leave the hub for the move-list tutorial battle, until the player
// record brings its own entry into a tutorial battle.
#pragma once

#include <string>

namespace menusinterim {

// Makes "mapLevel_tutorial_0001" current, builds the pack's steps for the book, and slides
// the level's battle scene in from the right in 0.5 s. Nothing happens without a player
// record; the scene stays when the level has no battle scene.
void enterTutorialBattle(const std::string& skillBookId, const std::string& packId);

}  // namespace menusinterim
