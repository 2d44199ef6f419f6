// Every text the battle display writes reads in the player's language: the level banner,
// the round label, the pick-up hint and the developer panel's titles.
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "battle/hud/HudTexts.h"
#include "engine/render/GLProgram.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "gm/Local.h"
#include "platform/desktop/DesktopSettings.h"

namespace {

using hudtest::HudTest;

class HudTextsTest : public HudTest {
  protected:
    // The reset comes after the new settings are installed so that the language is read from them;
    // the assertion stops the helper if the switch did not take.
    void useLanguage(bool chinese) {
        desktop::DesktopSettings settings;
        settings.isCN = chinese;
        installStandIns(settings);
        GM::Local::reset();
        ASSERT_EQ(GM::Local::isEnglishVersion(), !chinese);
    }
    // A fresh scene with its display built in the language now chosen.
    void rebuild() {
        // Assigning the pointer lets go of the scene that SetUp or an earlier case made, so texts
        // in the former language cannot be found by mistake.
        scene = eng::RefPtr<hudtest::HudScene>(new hudtest::HudScene());
        scene->release();
        Json::Value config;
        ASSERT_TRUE(scene->initWithConfig(config));
        scene->onEnter();
        build();
        // The panel is needed too, since the test looks up its lose button in debugView.
        scene->addTestUI();
    }
    // Texts of the bitmap-font labels under a node.
    static std::vector<std::string> labels(eng::Node* parent) {
        // Looks at direct children only; a label nested deeper is not collected, so the caller
        // must pass the label's own parent.
        std::vector<std::string> texts;
        for (eng::Node* node : parent->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(node)) texts.push_back(label->getString());
        return texts;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(HudTextsTest, BannerRoundLabelAndPanelTitlesReadInBothLanguages) {
    struct Case {
        bool chinese;
        const char* dodgeBanner;
        const char* defenceBanner;
        const char* round;
        const char* lose;
    };
    const Case cases[] = {
        {false, "Dodge 4 throwing knives", "Defend only: hold out for 2 min, no attacks", "Round 3", "Lose"},
        {true, "躲避4个飞刀", "使用防守招式,坚持2分钟,不能进攻", "第3回合", "失败"},
    };
    player()->curBattleLevelIndex = 2;
    player()->levelsPerGameRound = 5;
    player()->curGameRound = 1;
    for (const Case& c : cases) {
        useLanguage(c.chinese);
        // Mode, count and language are all set before the rebuild, because the texts are read from
        // the display exactly as it was built.
        level.battleMode = "dodgeThrowingWeapon";
        level.needDodgeNum = 4;
        rebuild();
        EXPECT_TRUE(has(labels(scene->battleUIRoot), c.dodgeBanner)) << c.chinese;
        EXPECT_TRUE(has(labels(scene.get()), c.round)) << c.chinese;
        auto* lose = dynamic_cast<eng::ui::Button*>(scene->debugView->getChildByName("loseBtn"));
        ASSERT_NE(lose, nullptr);
        EXPECT_EQ(lose->getTitleText(), c.lose);

        // The second banner needs another battle mode, so the display is built once more in the
        // same language.
        level.battleMode = "timeLimited";
        level.displayMode = "time";
        level.timeLimit = 90;  // rounds up to 2 minutes
        rebuild();
        EXPECT_TRUE(has(labels(scene->battleUIRoot), c.defenceBanner)) << c.chinese;
    }
}

TEST(HudTextFormats, PlaceholdersAreFilledWithoutPrintfAndLongNamesCutAtACharacter) {
    EXPECT_EQ(hudtexts::fillNumber("Round %d", 3), "Round 3");
    // The other placeholders and the doubled percent sign come through unchanged, which shows that
    // the text is not run through printf: a real %n or %s would read an argument that was not
    // passed.
    EXPECT_EQ(hudtexts::fillNumber("%s and %n: %d%%", 7), "%s and %n: 7%%");  // only the first %d
    EXPECT_EQ(hudtexts::fillNumber("no number", 7), "no number");
    EXPECT_EQ(hudtexts::fillTwoTexts("%s《%s》", "需要先修炼", "长拳"), "需要先修炼《长拳》");
    // With a single placeholder the first text is used and the second is dropped.
    EXPECT_EQ(hudtexts::fillTwoTexts("%s only", "a", "b"), "a only");
    // The name takes 12 bytes and the limit is 7. Two characters fill 6 bytes and a third would
    // need 9, so the cut falls back to 6 rather than splitting a character.
    EXPECT_EQ(hudtexts::atMost("长拳长拳", 7), "长拳");  // 3 bytes a character
    EXPECT_EQ(hudtexts::atMost("short", 50), "short");
}

}  // namespace

namespace {

class HudAvatarTest : public hudtest::HudTest {};

TEST_F(HudAvatarTest, TheHerosAvatarIsDrawnWithRoundedCorners) {
    build();
    auto* avatar = dynamic_cast<eng::ui::ImageView*>(widget("leftBar", "avatar"));
    ASSERT_NE(avatar, nullptr);
    // The program belongs to the renderer inside the image widget, not to the widget, so that is
    // where the shader is looked up.
    ASSERT_NE(avatar->getVirtualRenderer(), nullptr);
    eng::GLProgram* program = avatar->getVirtualRenderer()->getGLProgram();
    ASSERT_NE(program, nullptr) << "the sample resources carry shader/roundCorner.fsh";
    EXPECT_EQ(program->getFragmentFile(), "shader/roundCorner.fsh");
}

}  // namespace
