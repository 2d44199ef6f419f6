// The battle tutorial run live inside a street-scene battle: each step the player record
// makes current is prepared (the opponent moved by tasks, input blocked), shown once the
// opponent stands ready, waits for the player's gesture, is withdrawn and completed; after
// the last step a closing show hands the battle over to an ordinary fight.
#pragma once

#include <functional>
#include <string>

class PlayerInfo;
class RoleTask;
class StreetGameScene;
class VavareraraRodida;

namespace tutorialdriver {

void prepareForNextTutorial(StreetGameScene& scene);
void showTutorial(StreetGameScene& scene);
void hideTutorial(StreetGameScene& scene);
void checkTutorialState(StreetGameScene& scene);
// After the last step: the opponent's closing blow when it stands near, then the show.
void moveProperDistForNormalBattle(StreetGameScene& scene);
void showAllTutorialFinishEffect(StreetGameScene& scene);
void finishTutorialAndExit(StreetGameScene& scene);
// A practice opponent of the role "role_tutorial_0001" in front of the hero; none when the
// role cannot be made.
VavareraraRodida* makeCPUPlayerForTutorial(StreetGameScene& scene);

// Shows the prop step whose opponent stands ready, once the hero can take a command.
void showPropStepOnceHeroIsFree(StreetGameScene& scene);

// A step that cannot be played is passed over with a log line giving the reason, so the
// battle never waits for an operation that cannot happen.
void passOver(PlayerInfo& player, const std::string& why);

// ---- the opponent's scripted tasks, shared by the step scripts ----
void cancelFollow(VavareraraRodida* opponent);
RoleTask* queueFollow(VavareraraRodida* opponent, VavareraraRodida* hero, float distance,
                      std::function<void()> done, float tolerance = 15, bool keepFollowing = false);
RoleTask* queueCast(VavareraraRodida* opponent, const std::string& skillId, std::function<void()> done);

}  // namespace tutorialdriver
