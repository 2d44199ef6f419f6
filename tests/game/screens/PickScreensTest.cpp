// The duel pick and the group-fight pick: choosing, taking back, the 30 s countdown with
// its sound, the random fill on a time-out, the one completion, and a second start refused.
#include <set>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "data/BattleLevelInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/FollowerVSLayer.h"
#include "screens/ReadyVSLayer.h"

namespace {

// Tests drive the two style picks with taps and counted frames, then read the outcome from the
// pick, the sound log and the current battle level. SetUp learns styles up to four, so a pick of
// three leaves one over. Each test builds its pick through duelPick or groupPick, which load a
// level first, attach the pick to the scene and count its completion block in completions. A
// start, by button or by time-out, writes the chosen ids into the level at once, while the
// completion follows after a short delay, so ids are checked straight away and completions after
// more frames.
class PickScreensTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* id : {"whole_book_0002", "whole_book_0003", "whole_book_0004"})
            player()->addOneSkillBookWithConstId(id, true);
        // Three books are added, yet four are expected: the base fixture's player already knows
        // one. The cell counts and the refused extra choice below rely on this number.
        ASSERT_EQ(player()->getSkillBookLearnedArray().size(), 4u);
    }
    // Makes the level the player's current one and then overwrites its fighter count, so a test
    // can ask for one, two or three places without a level of its own. It has to run before the
    // pick is created, which takes its required number from the level.
    BattleLevelInfo* useLevel(const char* id, int fighters) {
        BattleLevelInfo* level = player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(id, "");
        if (level) level->selfRoleNum = fighters;
        return level;
    }
    ReadyVSLayer* duelPick(int fighters) {
        useLevel("mapLevel_0006", fighters);
        ReadyVSLayer* pick = ReadyVSLayer::create();
        if (!pick) return nullptr;
        // The block captures the fixture, which outlives the pick, and counts instead of setting a
        // flag, so a second completion would show.
        pick->setCompleteBlock([this] { ++completions; });
        scene->addChild(pick);
        return pick;
    }
    FollowerVSLayer* groupPick() {
        useLevel("mapLevel_0007", 1);
        FollowerVSLayer* pick = FollowerVSLayer::create();
        if (!pick) return nullptr;
        pick->setCompleteBlock([this] { ++completions; });
        scene->addChild(pick);
        return pick;
    }
    // Builds the picture name expected in a slot from the book's categoryId, found through the
    // cell's name: a cell is named after its book's const id. An unknown book gives an empty name,
    // which no longer looks like an avatar path.
    static std::string bigAvatar(eng::Node* cell) {
        SkillBookInfo* book =
            GM::GameManager::sharedManager()->m_pPlayerInfo->getOneSkillBookWithConstId(cell->getName());
        return book ? "ver20ui/ready/avatar_" + book->categoryId + "_boss.png" : "";
    }
    static std::string bubbleText(eng::Node* cell) {
        auto* txt = dynamic_cast<eng::ui::TextBMFont*>(cell->getChildByName("bubble")->getChildByName("txt"));
        return txt ? txt->getString() : "<none>";
    }
    static std::string timeText(eng::Node* pick) {
        // The pick's first child is its root, and the countdown label hangs directly under it. A
        // label of another type gives a marker text, so a comparison fails readably.
        auto* label = dynamic_cast<eng::ui::TextBMFont*>(pick->getChildren().at(0)->getChildByName("time"));
        return label ? label->getString() : "<none>";
    }
    // Runs frames until the pick's countdown shows the text; false when it never does.
    bool runUntilTime(eng::Node* pick, const std::string& text, int limit = 2000) {
        // The text is tested before a frame is run, so the pick stands at the first frame showing
        // it and the delays counted afterwards start there. At 60 frames a second the 30 s
        // countdown needs about 1800 frames, which the limit of 2000 covers.
        for (int i = 0; i < limit; ++i) {
            if (timeText(pick) == text) return true;
            runFrames(1);
        }
        return false;
    }

    int completions = 0;
};

TEST_F(PickScreensTest, DuelSlotsFollowTheOrderOfChoiceAndCloseUpWhenOneIsTakenBack) {
    ReadyVSLayer* pick = duelPick(3);
    ASSERT_NE(pick, nullptr);
    ASSERT_EQ(pick->getRequiredNum(), 3);
    // There are four slots although three are required; the unused ones stay at the resting place
    // off the left edge.
    ASSERT_EQ(pick->getSlotSprites().size(), 4u);
    const eng::Vec2 resting = ReadyVSLayer::restingPlace();
    EXPECT_FLOAT_EQ(resting.x, -892.0f) << "D = 1152: (1 - 0.75) x -2048 - 380";
    for (eng::Sprite* slot : pick->getSlotSprites())
        EXPECT_EQ(slot->getPosition(), resting);
    const eng::Vector<eng::ui::Widget*> cells = pick->getKungfuCells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells.at(1)->getPosition(), eng::Vec2(200, 0));
    EXPECT_FALSE(pick->getStartBtn()->isEnabled());

    eng::ui::Widget* a = cells.at(0);
    eng::ui::Widget* b = cells.at(1);
    eng::ui::Widget* c = cells.at(2);
    for (eng::ui::Widget* cell : {a, b, c})
        tapWidget(cell);
    runFrames(15);
    const eng::Vector<eng::Sprite*> used = pick->getUsedSlotSprites();
    ASSERT_EQ(used.size(), 3u);
    // The 2048 width is split into required number plus one parts: 2048 / 4 = 512, giving 512,
    // 1024 and 1536.
    const float xs[] = {512, 1024, 1536};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(used.at(i)->getPosition(), eng::Vec2(xs[i], ReadyVSLayer::kSlotY));
        EXPECT_EQ(used.at(i)->getTextureName(), bigAvatar(cells.at(i)));
        EXPECT_EQ(bubbleText(cells.at(i)), std::to_string(i + 1));
        EXPECT_TRUE(cells.at(i)->getChildByName("border")->isVisible());
    }
    EXPECT_TRUE(pick->getStartBtn()->isEnabled());

    // The sprites are held before b is taken back, because the claim is about the same sprites
    // moving and not about which ones the pick lists afterwards.
    eng::Sprite* bSlot = used.at(1);
    eng::Sprite* cSlot = used.at(2);
    tapWidget(b);
    runFrames(15);
    EXPECT_EQ(bSlot->getPosition(), resting);
    // The third sprite moves from 1536 to the second place at 1024. Places are spaced for the
    // three required, not the two now chosen; spacing by two would put it near 1365.
    EXPECT_EQ(cSlot->getPosition(), eng::Vec2(1024, ReadyVSLayer::kSlotY));
    EXPECT_EQ(bubbleText(c), "2");
    EXPECT_FALSE(b->getChildByName("bubble")->isVisible());
    EXPECT_FALSE(pick->getStartBtn()->isEnabled());
}

TEST_F(PickScreensTest, AFullDuelPickOnlyClicksAtAThirdStyle) {
    ReadyVSLayer* pick = duelPick(2);
    ASSERT_NE(pick, nullptr);
    const eng::Vector<eng::ui::Widget*> cells = pick->getKungfuCells();
    tapWidget(cells.at(0));
    tapWidget(cells.at(1));
    // The two accepted taps make sounds of their own, so the log is emptied to leave the third
    // tap's click alone in the count.
    eng::AudioEngine::clearCallLog();
    tapWidget(cells.at(2));
    EXPECT_EQ(playCount("MenuBtn.wav"), 1);
    EXPECT_EQ(pick->getSelectedCells().size(), 2u);
    EXPECT_FALSE(cells.at(2)->getChildByName("border")->isVisible());
    EXPECT_TRUE(pick->getStartBtn()->isEnabled());
}

TEST_F(PickScreensTest, ADuelTimeOutFillsTheRemainingPlacesWithDistinctLearnedStyles) {
    ReadyVSLayer* pick = duelPick(3);
    ASSERT_NE(pick, nullptr);
    // The third cell is chosen on purpose: a fill that ignored the choice and ran from the first
    // cell would not put this style at the front of the list.
    eng::ui::Widget* chosen = pick->getKungfuCells().at(2);
    tapWidget(chosen);
    eng::AudioEngine::clearCallLog();
    EXPECT_EQ(timeText(pick), "00:30");
    // Stopping at 00:06 proves the silence before the last seconds. The sound then comes with 5,
    // 4, 3, 2, 1 and 0, which makes six.
    ASSERT_TRUE(runUntilTime(pick, "00:06"));
    EXPECT_EQ(playCount("cutdown.wav"), 0);
    ASSERT_TRUE(runUntilTime(pick, "00:00"));
    EXPECT_EQ(playCount("cutdown.wav"), 6) << "with 00:05 down to 00:00";
    EXPECT_TRUE(pick->isStarted());
    const std::vector<std::string>& ids = player()->curBattleLevelInfo->selfRolesSkillBookIdArray;
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], chosen->getName());
    // A set drops duplicates, so three entries in it mean three different styles, the player's
    // choice included.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u);
    for (const std::string& id : ids)
        EXPECT_NE(player()->getOneSkillBookWithConstId(id), nullptr);

    // Started: taps neither click nor change anything.
    eng::AudioEngine::clearCallLog();
    tapWidget(pick->getKungfuCells().at(0));
    EXPECT_EQ(playCount("MenuBtn.wav"), 0);
    EXPECT_EQ(pick->getSelectedCells().size(), 3u);
    // The completed pick is taken off its parent, which could free it. The extra reference keeps
    // the pointer valid for the getParent check and is given back at the end.
    pick->retain();
    // 28 frames are 0.47 s and the next four make 0.53 s, so the completion is caught on both
    // sides of its half second.
    runFrames(28);
    EXPECT_EQ(completions, 0);
    runFrames(4);
    EXPECT_EQ(completions, 1) << "0.5 s after 00:00";
    runFrames(2);
    EXPECT_EQ(pick->getParent(), nullptr);
    pick->release();
}

TEST_F(PickScreensTest, ASecondDuelStartIsRefused) {
    ReadyVSLayer* pick = duelPick(1);
    ASSERT_NE(pick, nullptr);
    tapWidget(pick->getKungfuCells().at(0));
    tapWidget(pick->getStartBtn());
    // The second press falls within the half second before the completion. The 60 frames that
    // follow would be enough for a second completion, and the single id shows the choice was not
    // added twice.
    tapWidget(pick->getStartBtn());
    runFrames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(player()->curBattleLevelInfo->selfRolesSkillBookIdArray.size(), 1u);
}

TEST_F(PickScreensTest, TheGroupPickMarksOneStyleAndItsFellowsFightWithIt) {
    FollowerVSLayer* pick = groupPick();
    ASSERT_NE(pick, nullptr);
    // Cells of the group pick are found by book id under the root's panel, as this screen is not
    // asked for a cell list like the duel pick's.
    eng::Node* panel = pick->getChildren().at(0)->getChildByName("panel");
    auto* a = dynamic_cast<eng::ui::Widget*>(panel->getChildByName("whole_book_0002"));
    auto* b = dynamic_cast<eng::ui::Widget*>(panel->getChildByName("whole_book_0003"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(pick->getStartBtn()->isEnabled());
    EXPECT_FALSE(pick->getBossIcon()->isVisible());
    tapWidget(a);
    EXPECT_TRUE(pick->getBorder(a)->isVisible());
    EXPECT_TRUE(pick->getStartBtn()->isEnabled());
    EXPECT_TRUE(pick->getBossIcon()->isVisible());
    EXPECT_EQ(pick->getIcon()->getTextureName(), bigAvatar(a));
    // A second tap moves the choice instead of adding to it: a's border goes out, b's lights up
    // and the big picture follows.
    tapWidget(b);
    EXPECT_FALSE(pick->getBorder(a)->isVisible());
    EXPECT_TRUE(pick->getBorder(b)->isVisible());
    EXPECT_EQ(pick->getIcon()->getTextureName(), bigAvatar(b));

    tapWidget(pick->getStartBtn());
    tapWidget(pick->getStartBtn());
    // Comparing the whole list also rules out a second entry from the second press.
    EXPECT_EQ(player()->curBattleLevelInfo->selfFellowsSkillBookIdArray,
              std::vector<std::string>{"whole_book_0003"});
    // Five frames are 0.083 s and eight are 0.133 s, around the 0.1 s delay. The later 60 frames
    // would expose a repeated completion.
    runFrames(5);
    EXPECT_EQ(completions, 0);
    runFrames(3);
    EXPECT_EQ(completions, 1) << "0.1 s after the press";
    runFrames(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(PickScreensTest, AGroupTimeOutWithoutAChoiceDrawsALearnedStyle) {
    FollowerVSLayer* pick = groupPick();
    ASSERT_NE(pick, nullptr);
    eng::AudioEngine::clearCallLog();
    ASSERT_TRUE(runUntilTime(pick, "00:00"));
    EXPECT_EQ(playCount("cutdown.wav"), 6);
    const std::vector<std::string>& ids = player()->curBattleLevelInfo->selfFellowsSkillBookIdArray;
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_NE(player()->getOneSkillBookWithConstId(ids[0]), nullptr);
    // Taps in the 0.1 s before the completion change nothing.
    eng::Node* panel = pick->getChildren().at(0)->getChildByName("panel");
    tapWidget(dynamic_cast<eng::ui::Widget*>(panel->getChildByName("whole_book_0002")));
    // The random draw writes its id into the level without selecting a cell, so a null selection
    // shows that this late tap was ignored.
    EXPECT_EQ(pick->getselectItem(), nullptr);
    runFrames(8);
    EXPECT_EQ(completions, 1);
}

}  // namespace
