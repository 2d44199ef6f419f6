// The hub's guided steps and prompts: the first level, a style upgrade handed over by a
// defeat, a new weapon, learning a second style, changing the style in use, and the rate
// prompt once the seventh map is open. At most one of them shows per check; each guided
// step comes back at every check until the screen it leads to sets its record flag.
#pragma once

#include <cstddef>
#include <string>

class MainScene;
class PlayerInfo;

enum class HubGuidedStep {
    None,
    FirstLevel,    // "RD301" on the first lantern
    UpgradeStyle,  // the styles screen opens for the defeat's upgrade guide
    Weapon,        // "RD307" on the avatar panel
    LearnStyle,    // "RD305" on the styles button
    ChangeStyle,   // "RD306" on the styles button
    RatePrompt,
};

// What the choice depends on, read fresh at each check.
struct HubGuideFacts {
    bool firstLevelDone = false;  // "RD301"
    bool learnDone = false;       // "RD305"
    bool changeDone = false;      // "RD306"
    bool weaponDone = false;      // "RD307"
    int forceGuideStep = 0;
    bool newWeaponForStyle = false;
    bool hasAvatarPanel = false;
    std::size_t learned = 0;
    std::size_t unlearned = 0;
    std::size_t learning = 0;
    int maxKungfuCount = 0;
    bool hasStyleButton = false;
    bool seventhMapUnlocked = false;
};

namespace hubguide {

constexpr const char* kRateShownKey = "_hasForceRate_";
constexpr const char* kRateLevel = "mapLevel_0007";
constexpr const char* kStyleButton = "btn_kungfu";
constexpr const char* kOpenBoxName = "openbox";

// The one candidate due, in the fixed order.
HubGuidedStep choose(const HubGuideFacts& facts);

// The record's guide flag, false when absent or not a flag.
bool recordFlag(PlayerInfo& player, const std::string& key);

// The whole check on a hub: the avatar bubble, then the step due, if the chest box is
// not open. Returns the step it showed.
HubGuidedStep check(MainScene& hub);

}  // namespace hubguide
