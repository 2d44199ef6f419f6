// What the player record asks of the running battle scene to continue a lost battle, until
// the battle scene brings these operations itself: its hero, its elapsed battle time (the
// level mirrors it every frame), reviving the hero and giving back battle time.
#pragma once

class GameScene;
class VavareraraRodida;

namespace battlehooks {

VavareraraRodida* heroOf(GameScene* scene);
float elapsedBattleTime(GameScene* scene);
// The hero back at half of its maximum health, alive, and the battle running again.
void reviveTheMainRole(GameScene* scene);
// The continue's share of the time limit off the elapsed time, and the battle running again.
void addExtraBattleTime(GameScene* scene);

}  // namespace battlehooks
