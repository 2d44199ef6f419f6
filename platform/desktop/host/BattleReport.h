// Prints a running battle as it goes: fighters as they come, the hero's skills, hits with their damage,
// knock-downs, deaths, each tutorial step with the gesture it waits for, the result, and the coins and
// experience the player is granted.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class GameScene;

namespace host {

class BattleReport {
  public:
    // Looks at the running battle scene after a frame; nothing while there is none.
    void afterFrame(int frame);
    bool hasResult() const { return result_ != 0; }
    // Whether a battle scene has run since the first frame.
    bool sawBattle() const { return seenBattle_; }

  private:
    void reportFighters(GameScene* scene, int frame);
    void reportTutorialStep(GameScene* scene, int frame);

    struct Seen {
        float hp = 0;
        int hitState = 0;
        bool dead = false;
        std::string skill;
    };
    GameScene* scene_ = nullptr;
    std::map<std::string, Seen> fighters_;  // by instance name: a gone fighter is never touched
    bool seenBattle_ = false;
    bool paused_ = false;
    int result_ = 0;
    int tutorialIndexSaid_ = -1;  // the tutorial step whose gesture was said last
    bool tutorialPausedSaid_ = false;
    int tutorialFrameSaid_ = 0;
    std::int64_t coins_ = 0;
    std::int64_t exp_ = 0;
};

}  // namespace host
