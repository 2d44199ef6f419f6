// One step of the battle tutorial: the operation the player must perform, the skill the
// hero uses for it and the hint shown while the battle waits for it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"

class GameItem;

// The step ids the table uses; the battle scene's and the fighters' checks compare these texts.
namespace TutorialOpId {
inline constexpr const char* moveRight = "moveRight";
inline constexpr const char* slideToAttack = "slideToAttack";
inline constexpr const char* useBlock = "useBlock";
inline constexpr const char* comboAttack = "comboAttack";
inline constexpr const char* dodgeThrowingWeapon = "dodgeThrowingWeapon";
inline constexpr const char* clickToAttack = "clickToAttack";
inline constexpr const char* useItemForAttack = "useItemForAttack";
inline constexpr const char* slidePanelHint = "slidePanelHint";
inline constexpr const char* longDistAttack = "longDistAttack";
inline constexpr const char* clickPanelHint = "clickPanelHint";
inline constexpr const char* shortDistAttack = "shortDistAttack";
}  // namespace TutorialOpId

// One coloured segment of a step's hint; the text is a language-table key.
struct RichTextInfoStruct {
    std::string segmentText;
    eng::Color3B segmentColor;
};

class TutorialInfo {
  public:
    TutorialInfo() = default;
    TutorialInfo(const std::string& id, const std::string& skill) : tutorialId(id), skillId(skill) {}

    std::string tutorialId;
    std::string skillId;
    std::string hintText;  // a language-table key; may be empty
    // False: the hint is withdrawn once the operation is done; true: it stays until the
    // next step's hint replaces it.
    bool keepHintText = false;
    std::vector<RichTextInfoStruct> richTextArray;  // shown in place of the plain hint when not empty
    GameItem* targetItem = nullptr;                 // the prop a "useItemForAttack" step asks for; not owned
};
