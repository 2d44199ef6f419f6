// Goes into a battle level from the command line once the launch screen has loaded, by the way
// the game itself enters a level of that kind: an ordinary level straight away; a duel or a group
// fight through the hub's pick screen (with no tap it fills itself when its time runs out); a
// PvP level through the hub's PvP map, which needs the game server's answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

class LevelEntry {
  public:
    struct Request {
        std::string levelId;
        std::vector<std::string> learnedStyles;  // styles the player learns before the level
        int extraCoins = 0;                      // coins the player is given first
        bool serverAnswers = false;              // the server's answers are played back
    };

    // False, with the reason in `error`, when the level can't be entered.
    bool begin(const Request& request, int frame, std::string& error);
    // Does the hub's part of the entry once the hub runs.
    void afterFrame(int frame);

    // At the end of a run that fought no battle: how far a PvP level went, which failed the
    // level; nothing when no PvP level was entered.
    std::optional<std::string> whyThePvpLevelFoughtNoBattle() const;

  private:
    enum class OnHub { Nothing, Pick, PvpMap };
    OnHub onHub_ = OnHub::Nothing;
    std::string levelId_;
    bool pvp_ = false;
    bool pvpMapShown_ = false;
};

}  // namespace host
