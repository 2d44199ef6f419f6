// Connects the player record's tutorial progress to the running battle scene: the record
// sits below the battle, so the scene installs what each step needs of it while it runs.
#pragma once

class GameScene;
class PlayerInfo;

void installTutorialSceneHooks(PlayerInfo& player, GameScene& scene);
// When the scene goes with a tutorial still running, its step state is cleared.
void removeTutorialSceneHooks(PlayerInfo& player);
