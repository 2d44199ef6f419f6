// Stand-in for the battle scene until the battle brings its own: only the hint, combo and
// pause calls that a fighter makes on the running scene, with the least behaviour they
// need (a pause stops the fighters it knows; hints are left to the real HUD).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class GameItem;
class VavareraraRodida;

class GameScene : public eng::Node {
  public:
    GameScene() = default;

    virtual void hideSlideHint() {}
    virtual void showHintText(const std::string& text, eng::Vec2 pos, bool flipped, int kind);
    virtual void showComboClickHint(eng::Vec2 pos, bool flipped, float a, float b, float c);
    // The hero's combo label with both of its flags.
    virtual void showUseComboHint();
    // Stops every known fighter (time scale 0); the second flag is kept every time.
    virtual void pauseScene(bool keepSceneStep, bool second);
    virtual void resumeScene(bool keepSceneStep);

    // The known fighters in list order that are not dead, of another team than the given
    // one (any team without one) and less than the distance from the point in x.
    virtual std::vector<VavareraraRodida*> getNearbyPlayers(VavareraraRodida* fighter, eng::Vec2 pos,
                                                            float distance, bool unused);
    // Applies a flying item's or flung body's hit at once.
    virtual void cacheGameItemAttackAction(GameItem* item, VavareraraRodida* fighter, eng::Vec2 hitPos);

    // The first known item that meets the tags and lies less than the limit from the point.
    virtual GameItem* getNearestItemWithTags(eng::Vec2 pos, const std::vector<std::string>& tags,
                                             float limit);
    // The living fighter of another team nearest in x, or none.
    virtual VavareraraRodida* getBestFTGPlayer(VavareraraRodida* fighter);
    // The known fighter of that instance name, or none.
    virtual VavareraraRodida* getOneRoleOfId(const std::string& id);

    VavareraraRodida* hero = nullptr;         // not owned
    std::vector<VavareraraRodida*> fighters;  // not owned
    std::vector<GameItem*> items;             // not owned
    // The displacement of the player's last swipe, kept by the touch controls.
    eng::Vec2 lastSwipeDelta;
    bool paused = false;
    bool pauseSecondFlag = false;

  protected:
    ~GameScene() override = default;
};
