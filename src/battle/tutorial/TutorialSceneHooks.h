// Connects the player record's tutorial progress to the running battle scene: the record
// sits below the battle, so the scene installs what each step needs of it while it runs.
#pragma once

class GameScene;
class PlayerInfo;

void installTutorialSceneHooks(PlayerInfo& player, GameScene& scene);
void removeTutorialSceneHooks(PlayerInfo& player);
