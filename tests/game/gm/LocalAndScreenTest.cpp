#include <string>

#include "gm/Local.h"
#include "gm/UI.h"
#include "support/GameTestSupport.h"

namespace {

class LocalTest : public gametest::GameTest {
  protected:
    void answerIsCN(bool isCN) {
        desktop::DesktopSettings settings;
        settings.isCN = isCN;
        installStandIns(settings);
    }
};

TEST_F(LocalTest, EnglishTableTranslatesKnownKeysAndShowsUnknownKeys) {
    answerIsCN(false);
    writeResource("enString.json", R"({"刚刚": "just now", "enRes": "res/en", "count": 3, "on": true})");
    writeResource("cnString.json", R"({"刚刚": "刚刚"})");
    EXPECT_TRUE(GM::Local::isEnglishVersion());
    EXPECT_EQ(GM::Local::localString("刚刚"), "just now");
    EXPECT_EQ(GM::Local::localString("enRes"), "res/en");
    // A key missing from the table is shown as it is, while numbers and truth values in the table
    // are returned as text.
    EXPECT_EQ(GM::Local::localString("未知"), "未知");
    EXPECT_EQ(GM::Local::localString("count"), "3");
    EXPECT_EQ(GM::Local::localString("on"), "true");
    EXPECT_EQ(GM::Local::localAsset("a.png"), "");
}

TEST_F(LocalTest, ChineseAnswerReadsTheChineseTable) {
    answerIsCN(true);
    writeResource("cnString.json", R"({"enRes": "res/cn"})");
    EXPECT_FALSE(GM::Local::isEnglishVersion());
    EXPECT_EQ(GM::Local::localString("enRes"), "res/cn");
}

TEST_F(LocalTest, UnusableEnglishTableFallsBackToTheKeys) {
    // An empty object parses well but is as unusable as broken text or a root of another type.
    const char* const tables[] = {"{}", "not json", "[\"a\"]", "\"text\""};
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        // Without this, the second table would never be read: the choice made for the first would
        // still stand.
        relaunch();
        answerIsCN(false);
        writeResource("enString.json", table);
        // The settings ask for English, yet the answer is false because no usable English table
        // was found.
        EXPECT_FALSE(GM::Local::isEnglishVersion());
        EXPECT_EQ(GM::Local::localString("enRes"), "enRes");
    }
    relaunch();
    EXPECT_EQ(GM::Local::localString("刚刚"), "刚刚");  // no table at all
}

TEST_F(LocalTest, LanguageIsChosenOncePerProcess) {
    answerIsCN(false);
    writeResource("enString.json", R"({"k": "first"})");
    EXPECT_EQ(GM::Local::localString("k"), "first");
    // Both the table and the platform's answer change after the first lookup, and neither has an
    // effect.
    writeResource("enString.json", R"({"k": "second"})");
    answerIsCN(true);
    EXPECT_TRUE(GM::Local::isEnglishVersion());
    EXPECT_EQ(GM::Local::localString("k"), "first");
}

class ScreenTest : public gametest::GameTest {};

TEST_F(ScreenTest, DesignHeightAndTallScreenFollowTheRatio) {
    // The height is 2048 times the ratio: 0.5625 gives 1152 and 0.46 gives 942.08. A ratio of 0.5
    // is not yet tall, 0.46 is.
    const struct {
        float ratio;
        float height;
        bool tall;
    } cases[] = {
        {0.5625f, 1152.0f, false}, {0.5f, 1024.0f, false}, {0.46f, 942.08f, true}, {0.75f, 1536.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        desktop::DesktopSettings settings;
        settings.screenRatio = c.ratio;
        // No relaunch is needed between the cases; the screen answers follow the newest settings,
        // unlike the language.
        installStandIns(settings);
        EXPECT_NEAR(GM::UI::getDeviceHeight(), c.height, 0.01);
        EXPECT_EQ(GM::UI::isPhoneX(), c.tall);
        EXPECT_TRUE(GM::UI::isPhone());
    }
}

}  // namespace
