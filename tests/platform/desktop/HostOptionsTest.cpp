// The desktop host's command line: the options a person needs to play a level from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The host is a program, not a library: its option parser is built into this test.
#include "platform/desktop/host/HostOptions.cpp"

namespace {

// Runs the host's parser on a made-up command line. The arguments are taken by value because the
// parser wants writable char pointers and a program name in front. These strings die on return, so
// the checks on the returned options also rely on the parser having kept its own copies.
std::optional<host::HostOptions> parse(std::vector<std::string> args, std::string& error) {
    // The program name has to go in before the pointers are collected, since inserting at the
    // front moves the strings.
    args.insert(args.begin(), "inkfist_host");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return host::parseHostOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(HostOptionsTest, PlayingALevelFromTheCommandLine) {
    std::string error;
    const auto options =
        parse({"--level", "mapLevel_0001", "--seed", "42", "--auto", "--tap", "200:pauseBtn", "--tap",
               "230:pauseView/bg/resume", "--tap", "240:1024,300", "--swipe", "260:900,500:1300,450:0.25"},
              error);
    // The ASSERT ends the test here when parsing fails, so the lines below may dereference the
    // options.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->levelId, "mapLevel_0001");
    ASSERT_TRUE(options->seed);
    EXPECT_EQ(*options->seed, 42u);
    EXPECT_TRUE(options->autoFight);
    ASSERT_EQ(options->taps.size(), 3u);
    EXPECT_EQ(options->taps[0].widgetPath, "pauseBtn");
    EXPECT_EQ(options->taps[1].widgetPath, "pauseView/bg/resume");
    // A tap splits at its colon into frame and target: "230:pauseView/bg/resume" gives frame 230
    // and a path that keeps its slashes.
    EXPECT_EQ(options->taps[1].frame, 230);
    // "240:1024,300" has a pair of numbers after the colon, so it is a point and the path stays
    // empty.
    EXPECT_TRUE(options->taps[2].widgetPath.empty());
    EXPECT_FLOAT_EQ(options->taps[2].x, 1024);
    ASSERT_EQ(options->swipes.size(), 1u);
    // "260:900,500:1300,450:0.25" is the frame, the start point, the end point and the seconds, so
    // y2 is the 450 of the second pair.
    const host::ScriptedSwipe& swipe = options->swipes[0];
    EXPECT_EQ(swipe.frame, 260);
    EXPECT_FLOAT_EQ(swipe.x1, 900);
    EXPECT_FLOAT_EQ(swipe.y2, 450);
    EXPECT_FLOAT_EQ(swipe.seconds, 0.25f);
}

TEST(HostOptionsTest, FrameTimesAreReportedOnlyWhenAskedFor) {
    std::string error;
    const auto plain = parse({"--frames", "10"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->frameTimes);
    // The flag takes no value of its own: "--frames" right after it must still be read as the next
    // option.
    const auto asked = parse({"--frame-times", "--frames", "10"}, error);
    ASSERT_TRUE(asked) << error;
    EXPECT_TRUE(asked->frameTimes);
    EXPECT_NE(std::string(host::hostUsage()).find("--frame-times"), std::string::npos);
}

TEST(HostOptionsTest, BadValuesAreRefusedWithAMessage) {
    // Several values sit just past a limit: 4294967296 is 2^32, one more than 32 unsigned bits
    // hold, and 4.01 and 0.09 are narrowly refused ratios. Others are almost well formed: "7x" has
    // a tail after the number, "10:1,2:3,4" lacks the seconds, and nan parses as a float but is no
    // coordinate. An option that needs a value is also refused when it comes last.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--level", "../save"},
                                               {"--level", ""},
                                               {"--seed", "-1"},
                                               {"--seed", "4294967296"},
                                               {"--seed", "7x"},
                                               {"--swipe", "10:1,2:3,4"},
                                               {"--swipe", "10:1,2:3,4:0"},
                                               {"--swipe", "0:1,2:3,4:0.1"},
                                               {"--swipe", "10:1,2:3,nan:0.1"},
                                               {"--tap", "10:"},
                                               {"--tap", "10:a b"},
                                               {"--tap", "10:/root"},
                                               {"--tap", "x:1,2"},
                                               {"--level"},
                                               {"--learn", "../book"},
                                               {"--coins", "-5"},
                                               {"--coins", "lots"},
                                               {"--server-answers"},
                                               {"--ratio", "4.01"},
                                               {"--ratio", "0.09"}}) {
        // A fresh string for each case, so a message left by an earlier refusal can't pass for
        // this one's.
        std::string error;
        // Some cases hold the option alone, hence the size check before args[1] is printed.
        EXPECT_FALSE(parse(args, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

TEST(HostOptionsTest, TheHelpTextNamesEveryOption) {
    const std::string usage = host::hostUsage();
    // Both forms of --tap are looked up with their argument text, because a search for "--tap"
    // alone would pass with one of them missing.
    for (const char* option :
         {"--level", "--seed", "--tap F:X,Y", "--tap F:PATH", "--swipe", "--auto", "--frames", "--learn",
          "--coins", "--server-answers", "--back-to-hub"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(HostOptionsTest, ThePlayerMadeReadyForALevelOfAnyKind) {
    std::string error;
    const auto options = parse({"--level", "pkLevel_0001", "--learn", "whole_book_0002", "--learn",
                                "whole_book_0003", "--coins", "1000", "--server-answers", "answers.json",
                                "--back-to-hub"},
                               error);
    ASSERT_TRUE(options) << error;
    // A repeated --learn adds to the list, in command line order, and doesn't replace the earlier
    // one.
    EXPECT_EQ(options->learnedStyles, (std::vector<std::string>{"whole_book_0002", "whole_book_0003"}));
    EXPECT_EQ(options->extraCoins, 1000);
    EXPECT_EQ(options->serverAnswers, "answers.json");
    EXPECT_TRUE(options->backToHub);
    // A second parse without these options must show the defaults: nothing carries over from the
    // call before.
    const auto plain = parse({"--level", "mapLevel_0001"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_TRUE(plain->learnedStyles.empty());
    EXPECT_EQ(plain->extraCoins, 0);
    EXPECT_FALSE(plain->backToHub);
}

// ---- window and snapshots ----
TEST(HostOptionsTest, AWindowAndSnapshotsFromTheCommandLine) {
    std::string error;
    auto options = parse({"--window", "--snapshot", "300:hub.png", "--snapshot", "900:battle.png"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->window);
    EXPECT_FALSE(options->framesGiven) << "the window then runs until it is closed";
    ASSERT_EQ(options->snapshots.size(), 2u);
    EXPECT_EQ(options->snapshots[1].frame, 900);
    EXPECT_EQ(options->snapshots[1].file, "battle.png");
    options = parse({"--window", "--frames", "120"}, error);
    ASSERT_TRUE(options) << error;
    // framesGiven tells a count the user typed from the default one, which the value of frames
    // alone can't do.
    EXPECT_TRUE(options->framesGiven);
    EXPECT_EQ(options->frames, 120);
    for (const char* option : {"--window", "--snapshot F:FILE.png"})
        EXPECT_NE(std::string(host::hostUsage()).find(option), std::string::npos) << option;
}

}  // namespace
