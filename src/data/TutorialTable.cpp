// The fixed table of the battle tutorial's five packs, and how the player record builds a
// pack's step list. The grid pack is built from the chosen skill book's basic skills.
#include <array>

#include "data/PlayerInfo.h"
#include "data/TutorialInfo.h"
#include "engine/base/Log.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"

namespace {

// These numbers are passed to the skill book as its grid argument, so they must agree with
// getOneBasicSkillIdWithGridPos.
constexpr int tapGrid = 0;
constexpr int slideGrid = 1;

const eng::Color3B highlightColor(255, 0, 0);
const eng::Color3B plainColor(0, 0, 0);

// An empty text means there is no book; the book's own answer for a cell is passed on unchanged.
// addGridSteps relies on the empty text to skip a cell.
std::string skillAtCell(const SkillBookInfo* book, int column, int row, int grid) {
    if (!book) return {};
    return book->getOneBasicSkillIdWithGridPos(eng::Vec2(static_cast<float>(column), static_cast<float>(row)),
                                               grid);
}

// Columns count outward from the fighter: 3 is long, 2 is middle, and any other value reads as
// close.
const char* distanceWord(int column) {
    if (column == 3) return "远距离";
    if (column == 2) return "中距离";
    return "近距离";
}

// Seven segments: the distance word in red, "attack", then head, belly and legs with the
// cell's row in red.
std::vector<RichTextInfoStruct> cellSegments(int column, int row) {
    // Only the part whose row matches the cell turns red. Cell (3, 2) gives a red "远距离" and a red
    // "腹部", with the head and leg words left black.
    auto part = [row](const char* text, int partRow) {
        return RichTextInfoStruct{text, partRow == row ? highlightColor : plainColor};
    };
    return {{distanceWord(column), highlightColor},
            {"攻击", plainColor},
            part("头部", 3),
            {"、", plainColor},
            part("腹部", 2),
            {"、", plainColor},
            part("腿部", 1)};
}

struct GridCell {
    int column;
    int row;
};

// The nine cells of one grid in the order the tutorial asks for them: slide cells run from
// the long column to the close one, tap cells the other way; rows head, belly, legs.
std::array<GridCell, 9> cellOrder(int grid) {
    std::array<GridCell, 9> cells{};
    std::size_t i = 0;
    for (int c = 0; c < 3; ++c) {
        // For c = 0, 1, 2 the slide grid gives columns 3, 2, 1 and the tap grid 1, 2, 3. The slide
        // order therefore starts at (3, 3) and ends at (1, 1).
        const int column = grid == slideGrid ? 3 - c : 1 + c;
        for (int row = 3; row >= 1; --row)
            cells[i++] = {column, row};
    }
    return cells;
}

void addGridSteps(PlayerInfo& player, const SkillBookInfo* book, int grid) {
    const char* stepId = grid == slideGrid ? TutorialOpId::longDistAttack : TutorialOpId::shortDistAttack;
    // The long-distance text names the legs only if the book has a skill at column 3, row 1. It is
    // settled once, so all steps of that column show the same text.
    const std::string longText =
        skillAtCell(book, 3, 1, grid).empty() ? "远距离攻击头部、腹部" : "远距离攻击头部、腹部、腿部";
    for (const GridCell& cell : cellOrder(grid)) {
        const std::string skill = skillAtCell(book, cell.column, cell.row, grid);
        // A cell without a skill yields no step, so a grid adds at most nine, and none without a
        // book.
        if (skill.empty()) continue;
        const std::string text = cell.column == 3   ? longText
                                 : cell.column == 2 ? "中距离攻击头部、腹部、腿部"
                                                    : "近距离攻击头部、腹部、腿部";
        // The hint stays while the next row would repeat it and is withdrawn at the end of a
        // column. With rows in the order 3, 2, 1, columns 2 and 1 give true, true, false; column 3
        // gives true, false, false.
        const bool keep = cell.row != 1 && !(cell.column == 3 && cell.row == 2);
        TutorialInfo* step = player.addOneTutorialInfoWithId(stepId, skill, text, keep);
        step->richTextArray = cellSegments(cell.column, cell.row);
    }
}

// Steps are appended, so the order of calls is the order of the list, and resetTutorialData makes
// its first entry current. An unknown pack adds nothing and leaves the list empty.
void addPackSteps(PlayerInfo& player, const std::string& packId, const SkillBookInfo* book) {
    if (packId == "tutorialPack1") {
        player.addOneTutorialInfoWithId(TutorialOpId::moveRight, "", "", false);
        player.addOneTutorialInfoWithId(TutorialOpId::slideToAttack, "skill_0287", "", false);
        player.addOneTutorialInfoWithId(TutorialOpId::slideToAttack, "skill_0300", "平滑攻击腹部", false);
        player.addOneTutorialInfoWithId(TutorialOpId::slideToAttack, "skill_0297", "下滑攻击腿部", false);
        player.addOneTutorialInfoWithId(TutorialOpId::useBlock, "", "", false);
    } else if (packId == "tutorialPack2") {
        player.addOneTutorialInfoWithId(TutorialOpId::comboAttack, "skill_0295", "快速点击发连招", false);
        player.addOneTutorialInfoWithId(TutorialOpId::dodgeThrowingWeapon, "", "", false);
    } else if (packId == "tutorialPack3") {
        player.addOneTutorialInfoWithId(TutorialOpId::clickToAttack, skillAtCell(book, 1, 3, tapGrid),
                                        "点击快速攻击头部", false);
        player.addOneTutorialInfoWithId(TutorialOpId::clickToAttack, skillAtCell(book, 1, 2, tapGrid),
                                        "点击快速攻击腹部", false);
        player.addOneTutorialInfoWithId(TutorialOpId::clickToAttack, skillAtCell(book, 1, 1, tapGrid),
                                        "点击快速攻击腿部", false);
    } else if (packId == "tutorialPack4") {
        player.addOneTutorialInfoWithId(TutorialOpId::useItemForAttack, "skill_0276", "点击桌子发招", false);
        player.addOneTutorialInfoWithId(TutorialOpId::useItemForAttack, "skill_0278", "点击竹子发招", false);
    } else if (packId == "tutorialPack5") {
        // Each grid is introduced by a hint step of its own, so this pack holds 2 steps plus one
        // for each filled cell, 20 at most.
        player.addOneTutorialInfoWithId(TutorialOpId::slidePanelHint, "",
                                        "滑动发招区域\n不同的格子对应不同的招式", false);
        addGridSteps(player, book, slideGrid);
        player.addOneTutorialInfoWithId(TutorialOpId::clickPanelHint, "", "点击发招区域", false);
        addGridSteps(player, book, tapGrid);
    } else {
        eng::logText("tutorial pack \"" + packId + "\" is unknown; the battle runs without a tutorial");
    }
}

}  // namespace

// The list owns the new step until initTutorialInfoArray deletes it. The returned pointer is only
// for filling in further fields, such as the coloured segments.
TutorialInfo* PlayerInfo::addOneTutorialInfoWithId(const std::string& tutorialId, const std::string& skillId,
                                                   const std::string& hintText, bool keepHintText) {
    auto* step = new TutorialInfo(tutorialId, skillId);
    step->hintText = hintText;
    step->keepHintText = keepHintText;
    tutorialInfoArray.push_back(step);
    return step;
}

// Rebuilds the list from nothing. From the deletion until resetTutorialData runs, curTutorialInfo
// may still point at a deleted step, so nothing in between may read it.
void PlayerInfo::initTutorialInfoArray(const std::string& packId, const std::string& skillBookId) {
    for (TutorialInfo* step : tutorialInfoArray)
        delete step;
    tutorialInfoArray.clear();
    curTutorialPackId = packId;
    GM::GameManager::sharedManager()->m_bRoleAIPaused = true;
    const SkillBookInfo* book = getOneSkillBookConstInfoWithConstId(skillBookId);
    // Only these two packs look up cells in the book; for the others a missing book changes
    // nothing and is not reported.
    if (!book && (packId == "tutorialPack3" || packId == "tutorialPack5"))
        eng::logText("tutorial skill book \"" + skillBookId + "\" is unknown; its grid steps are left out");
    addPackSteps(*this, packId, book);
    resetTutorialData();
}

// Rewinds to the first step without rebuilding the list, so the same pack can be played again. An
// empty list leaves no current step and an empty id. Both attack mode variables return to manual
// together.
void PlayerInfo::resetTutorialData() {
    curTutorialIndex = 0;
    curTutorialInfo = tutorialInfoArray.empty() ? nullptr : tutorialInfoArray.front();
    curTutorialId = curTutorialInfo ? curTutorialInfo->tutorialId : std::string();
    hasShownCurTutorial = false;
    tutorialExitRequested = false;
    GM::AtkMode = recentAtkMode = GM::HandleModeManual;
}
