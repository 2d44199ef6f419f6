/*
 * Drives the shared sound manager against a scratch resource folder filled with stub files, and
 * judges it by the engine's call log, the returned effect ids and the state of the music. The list
 * of playable names is built from the game's own sound tables; it feeds both the stubs and the
 * final check of the real build folder. Reading the log also empties it, so an expectation covers
 * the effects started since the previous reading. The switches are read from the stored settings
 * when a manager is created, which is why tests that store them relaunch the game afterwards.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "audio/SoundTables.h"
#include "engine/audio/AudioEngine.h"
#include "engine/services/UserDefault.h"
#include "support/GameTestSupport.h"

namespace {

// Every file name the sound manager can play, relative to "sound/".
std::set<std::string> allSoundNames() {
    // A set, because the same file may be listed by more than one table.
    std::set<std::string> names;
    for (std::size_t i = 0; i < sound_tables::soundFileTable.size(); ++i) {
        std::string name(sound_tables::soundFileTable[i]);
        // Entries before kFirstPair carry the "sound/" prefix and the later ones are bare names,
        // so the prefix is cut here to give both the same form.
        if (i < sound_tables::kFirstPair) name = name.substr(std::string("sound/").size());
        names.insert(name);
    }
    for (const auto& row : sound_tables::eventEffectRows())
        names.insert(row.files.begin(), row.files.end());
    for (const auto& variant : sound_tables::kNumberedVariants) {
        // Variants are numbered from 1 up to and including the count: a count of 5 gives the stem
        // followed by 1 to 5, with no file numbered 0.
        for (int n = 1; n <= variant.count; ++n) {
            names.insert(std::string(variant.stem) + std::to_string(n) + std::string(variant.extension));
        }
    }
    return names;
}

class SoundManagerTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The content does not matter, but the file must exist: playing a missing one returns id
        // 0, which the tests would take for a refused effect.
        for (const std::string& name : allSoundNames())
            writeResource("sound/" + name, "RIFF");
    }

    // Looked up again on each use, so that after relaunch() a test talks to the current manager
    // instead of a pointer it kept.
    SoundManager* sounds() { return SoundManager::sharedManager(); }

    // Files of the effects started since the last call.
    std::vector<std::string> playedEffects() {
        std::vector<std::string> files;
        for (const auto& call : eng::AudioEngine::getCallLog()) {
            // Music calls and other operations are left out. A play2d call is listed even when its
            // file was missing, since the log records the request.
            if (call.operation == "play2d") files.push_back(call.file);
        }
        // Empties the whole log, not just the effects, so a second reading straight after this one
        // returns an empty list.
        eng::AudioEngine::clearCallLog();
        return files;
    }

    void storeSwitches(bool effects, bool music) {
        eng::UserDefault::getInstance()->setBoolForKey("__GameSoundEffect__", effects);
        eng::UserDefault::getInstance()->setBoolForKey("__GameBackgroundMusic__", music);
        eng::UserDefault::getInstance()->flush();
        // The manager reads its switches at creation, so the values are flushed first and then
        // picked up by the relaunch.
        relaunch();
    }
};

using Files = std::vector<std::string>;

TEST_F(SoundManagerTest, UISoundsByIndex) {
    sounds()->play(UISoundMenuBtn);
    sounds()->play(UISoundPlayerLevelUP);
    sounds()->play(UISoundLanternstart);
    // 29 and -1 have no sound: five calls leave three files in the log, and nothing fails.
    sounds()->play(29);
    sounds()->play(-1);
    EXPECT_EQ(playedEffects(),
              (Files{"sound/MenuBtn.wav", "sound/playerLevelUP.wav", "sound/lanternstart.wav"}));
}

TEST_F(SoundManagerTest, EffectsPlayOnceWithoutLoopAtNeutralSettings) {
    // The returned id is the handle for later queries and for stopSound; 0 means that nothing was
    // started.
    const unsigned id = sounds()->playEventEffect("sound_0023");
    ASSERT_NE(id, 0u);
    const auto effect = eng::AudioEngine::getEffect(static_cast<int>(id));
    ASSERT_TRUE(effect.has_value());
    EXPECT_EQ(effect->file, "sound/staffHitFloor.wav");
    EXPECT_FALSE(effect->loop);
    EXPECT_EQ(effect->gain, 1.0f);
    EXPECT_EQ(effect->pitch, 1.0f);
    EXPECT_EQ(effect->pan, 0.0f);
    sounds()->stopSound(id);
    EXPECT_FALSE(eng::AudioEngine::isPlaying(static_cast<int>(id)));
}

TEST_F(SoundManagerTest, EventSoundsPickAmongTheirFilesAndUnusedIdsPlayNothing) {
    int ids = 0;
    for (int n = 1; n <= 46; ++n) {
        // Pads to four digits: 7 becomes "sound_0007" and 12 becomes "sound_0012".
        const std::string id = "sound_00" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        const bool unused = n == 14 || n == 29 || n == 35;
        SCOPED_TRACE(id);
        EXPECT_EQ(sounds()->getEventEffectSoundFileName(id).empty(), unused);
        // The empty file name and the id 0 must agree, so an unused id is refused by both calls.
        EXPECT_EQ(sounds()->playEventEffect(id) == 0, unused);
        ids += unused ? 0 : 1;
    }
    // 46 ids less the three unused ones.
    EXPECT_EQ(ids, 43);

    // The pick is random, so it is repeated until a missing file is practically ruled out: with
    // even odds, one of five files stays unpicked through 200 rounds with a chance of about 4 in
    // 10^20.
    std::set<std::string> picked;
    for (int i = 0; i < 200; ++i)
        picked.insert(sounds()->getEventEffectSoundFileName("sound_0012"));
    EXPECT_EQ(picked, (std::set<std::string>{"Falldown1.wav", "Falldown2.wav", "Falldown3.wav",
                                             "Falldown4.wav", "Falldown5.wav"}));
    EXPECT_EQ(sounds()->playEventEffect("sound_9999"), 0u);
}

// Ids of one row pick among the same files; each keeps a list of its own.
TEST_F(SoundManagerTest, IdsOfOneRowShareTheirFiles) {
    const struct {
        std::vector<std::string> ids;
        std::set<std::string> files;
    } rows[] = {
        {{"sound_0028", "sound_0036"}, {"daoHit1.wav", "daoHit2.wav"}},
        {{"sound_0001", "sound_0002"}, {"Run1.mp3", "Run2.mp3"}},
        {{"sound_0038"}, {"dao4.wav"}},
        {{"sound_0040"}, {"Atk2.mp3"}},
    };
    for (const auto& row : rows) {
        for (const std::string& id : row.ids) {
            SCOPED_TRACE(id);
            std::set<std::string> picked;
            for (int i = 0; i < 100; ++i)
                picked.insert(sounds()->getEventEffectSoundFileName(id));
            // Comparing whole sets catches a file that is missing from an id's list as well as one
            // that does not belong there.
            EXPECT_EQ(picked, row.files);
        }
    }
    EXPECT_EQ(playedEffects(), Files{});  // naming a file plays nothing
}

TEST_F(SoundManagerTest, FilesNamedByTheCaller) {
    sounds()->play("BoxReward.wav");
    sounds()->play(Files{"vs1.wav"});
    // An empty list is accepted and leaves no entry in the log.
    sounds()->play(Files{});
    EXPECT_NE(sounds()->playSound("sound/vs2.wav"), 0u);
    EXPECT_NE(sounds()->playEventEffectWithFileName("dao8.wav"), 0u);
    // The request still reaches the engine, so the file appears in the log below although the id
    // is 0.
    EXPECT_EQ(sounds()->playSound("sound/missing.wav"), 0u);
    EXPECT_EQ(playedEffects(), (Files{"sound/BoxReward.wav", "sound/vs1.wav", "sound/vs2.wav",
                                      "sound/dao8.wav", "sound/missing.wav"}));
}

TEST_F(SoundManagerTest, RandomPairsAndNumberedVariants) {
    // Pair 2 gives the same file for index 0, index 1 and a random pick (-1). Pair 1 with index 1
    // gives Hit2.mp3, while pairs 3 and -1 do not exist, so six calls log four files.
    sounds()->playRandom(2, 0);
    sounds()->playRandom(2, 1);
    sounds()->playRandom(2, -1);
    sounds()->playRandom(1, 1);
    sounds()->playRandom(3, 0);
    sounds()->playRandom(-1, 0);
    EXPECT_EQ(playedEffects(), (Files{"sound/StartGame2.wav", "sound/StartGame2.wav", "sound/StartGame2.wav",
                                      "sound/Hit2.mp3"}));

    std::set<std::string> variants;
    for (int i = 0; i < 300; ++i) {
        sounds()->playRandom(0, -1);
        sounds()->playTableChairSound();
        sounds()->playVaseSound();
        sounds()->playBlowPaintingSound();
        sounds()->playVSSound();
    }
    for (const std::string& file : playedEffects())
        variants.insert(file);
    // One term for each call in the loop, in the same order: 20 different files in total. The set
    // drops repeats, so both a missing variant and an extra one change the size.
    EXPECT_EQ(variants.size(), 2u + 5u + 7u + 3u + 3u);
    EXPECT_TRUE(variants.count("sound/tablechair5.wav"));
    EXPECT_TRUE(variants.count("sound/vase7.wav"));
    EXPECT_TRUE(variants.count("sound/painting3.mp3"));
    EXPECT_FALSE(variants.count("sound/vs0.wav"));
}

TEST_F(SoundManagerTest, EffectSwitchOffSilencesEveryEffectButStillStops) {
    const unsigned playing = sounds()->playEventEffect("sound_0001");
    // This reading also drains the log, so the empty list expected further down covers just the
    // calls made after the switch-off.
    ASSERT_EQ(playedEffects().size(), 1u);
    sounds()->setEffectEnable(false);
    sounds()->play(0);
    sounds()->play("BoxReward.wav");
    sounds()->playRandom(2, 0);
    sounds()->playVSSound();
    EXPECT_EQ(sounds()->playEventEffect("sound_0001"), 0u);
    EXPECT_EQ(sounds()->playSound("sound/vs1.wav"), 0u);
    EXPECT_EQ(sounds()->playEventEffectWithFileName("dao8.wav"), 0u);
    EXPECT_EQ(playedEffects(), Files{});
    // Stopping must ignore the switch, or an effect begun before the switch-off could no longer be
    // ended through the manager.
    sounds()->stopSound(playing);
    EXPECT_FALSE(eng::AudioEngine::isPlaying(static_cast<int>(playing)));
}

TEST_F(SoundManagerTest, MusicPlaysOneOfFourTracksUnderItsSwitch) {
    std::set<std::string> tracks;
    // The track is drawn at random, so it takes many starts to see the four of them; looping is
    // checked on each start.
    for (int i = 0; i < 100; ++i) {
        sounds()->playBGM();
        tracks.insert(eng::AudioEngine::getPlayingBackgroundMusic());
        EXPECT_TRUE(eng::AudioEngine::isBackgroundMusicLooping());
    }
    EXPECT_EQ(tracks, (std::set<std::string>{"sound/bgm1.wav", "sound/bgm2.wav", "sound/bgm3.mp3",
                                             "sound/bgm4.wav"}));
    sounds()->pauseBGM();
    EXPECT_TRUE(eng::AudioEngine::isBackgroundMusicPaused());
    sounds()->resumeBGM();
    EXPECT_FALSE(eng::AudioEngine::isBackgroundMusicPaused());

    // Switched off, nothing touches the music: what plays keeps playing.
    sounds()->setBGMEnable(false);
    const std::string current = eng::AudioEngine::getPlayingBackgroundMusic();
    sounds()->pauseBGM();
    sounds()->stopBGM();
    sounds()->playBGM();
    EXPECT_EQ(eng::AudioEngine::getPlayingBackgroundMusic(), current);
    EXPECT_FALSE(eng::AudioEngine::isBackgroundMusicPaused());

    // stopBGM obeys the switch too, so music has to be enabled again before it can be stopped.
    sounds()->setBGMEnable(true);
    sounds()->stopBGM();
    EXPECT_EQ(eng::AudioEngine::getPlayingBackgroundMusic(), "");
}

TEST_F(SoundManagerTest, SwitchesComeFromTheSettingsAtCreationOnly) {
    EXPECT_TRUE(sounds()->getEffectEnable());
    EXPECT_TRUE(sounds()->getBGMEnable());
    sounds()->setEffectEnable(false);
    sounds()->setBGMEnable(false);
    // The setters changed the running manager but stored nothing, so the new one is back at the
    // defaults.
    relaunch();
    EXPECT_TRUE(sounds()->getEffectEnable());
    EXPECT_TRUE(sounds()->getBGMEnable());

    // Different values for the two switches show that each is read from its own key.
    storeSwitches(false, true);
    EXPECT_FALSE(sounds()->getEffectEnable());
    EXPECT_TRUE(sounds()->getBGMEnable());
    sounds()->playBGM();
    EXPECT_NE(eng::AudioEngine::getPlayingBackgroundMusic(), "");
    sounds()->play(0);
    EXPECT_EQ(playedEffects(), Files{});
}

// Uses no fixture on purpose: SoundManagerTest would write stubs, whereas this looks at the folder
// the build produced.
TEST(SoundResources, BuildMakesAPlaceholderForEverySoundTheGamePlays) {
    const std::filesystem::path folder = std::filesystem::path(INKFIST_RES_DIR) / "sound";
    for (const std::string& name : allSoundNames())
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    // Callers name this file themselves, so it is checked by name, whatever the tables contain.
    EXPECT_TRUE(std::filesystem::exists(folder / "BoxReward.wav"));
}

}  // namespace
