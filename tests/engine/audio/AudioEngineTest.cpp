/*
 * Checks the audio engine through its own records: ids, the state of playing effects, the log of
 * calls and the name of the current music. No sound is listened to. The engine and the file
 * service are process-wide, so the fixture resets both around a test and points the file service
 * at a temporary folder with a few small files.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include "engine/services/FileUtils.h"
#include "tests/engine/services/Sandbox.h"

namespace {

using eng::AudioEngine;
using inkfist_test::LogCapture;
using inkfist_test::TempDir;

class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioEngine::resetInstance();
        eng::FileUtils::resetInstance();
        eng::FileUtils::getInstance()->setResourceRoot(resources.path());
        // The files hold just four bytes, the music ones too; for these tests it matters that they
        // exist, not that they decode.
        for (const char* name : {"sound/hit.wav", "sound/bgm1.mp3", "sound/bgm2.mp3"})
            resources.write(name, "RIFF");
    }
    // The shared instances are dropped here, before the temporary folder they point at is
    // destroyed with the fixture.
    void TearDown() override {
        AudioEngine::resetInstance();
        eng::FileUtils::resetInstance();
    }

    TempDir resources;
};

TEST_F(AudioEngineTest, EffectsGetUniqueIdsAndStopOneOrAll) {
    int a = AudioEngine::play2d("sound/hit.wav");
    // The optional arguments are loop, gain, pitch and pan, in that order, as the record read back
    // below shows.
    int b = AudioEngine::play2d("sound/hit.wav", true, 0.5f, 1.2f, -0.3f);
    EXPECT_GE(a, 1);  // 0 reads as "nothing played" to the game
    EXPECT_NE(a, b);
    auto effect = AudioEngine::getEffect(b);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->file, "sound/hit.wav");
    EXPECT_TRUE(effect->loop);
    EXPECT_EQ(effect->gain, 0.5f);
    EXPECT_EQ(effect->pitch, 1.2f);
    EXPECT_EQ(effect->pan, -0.3f);

    AudioEngine::stop(a);
    EXPECT_FALSE(AudioEngine::isPlaying(a));
    EXPECT_TRUE(AudioEngine::isPlaying(b));
    AudioEngine::stopAll();
    EXPECT_FALSE(AudioEngine::isPlaying(b));
    int c = AudioEngine::play2d("sound/hit.wav");
    EXPECT_GT(c, b);  // ids are never reused

    // The call log keeps calls in order, and stopping one effect is told apart from stopping them
    // all.
    std::vector<std::string> ops;
    for (const auto& call : AudioEngine::getCallLog())
        ops.push_back(call.operation);
    EXPECT_EQ(ops, (std::vector<std::string>{"play2d", "play2d", "stop", "stopAll", "play2d"}));
}

TEST_F(AudioEngineTest, AMissingFileIsAFailedPlay) {
    LogCapture log;
    EXPECT_EQ(AudioEngine::play2d("sound/none.wav"), AudioEngine::INVALID_AUDIO_ID);
    // An empty path fails in the same way as a missing file, and both attempts still enter the
    // call log.
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(AudioEngine::getPlayingEffects().empty());
    EXPECT_TRUE(log.contains("sound/none.wav"));
    ASSERT_EQ(AudioEngine::getCallLog().size(), 2u);
    EXPECT_EQ(AudioEngine::getCallLog()[0].audioId, AudioEngine::INVALID_AUDIO_ID);
}

// The looped effect is the oldest of all, yet it must survive: when room is needed, the oldest
// effect that does not loop gives way.
TEST_F(AudioEngineTest, TheOldestUnloopedEffectEndsWhenTooManyPlay) {
    int looped = AudioEngine::play2d("sound/hit.wav", true);
    int firstShort = AudioEngine::play2d("sound/hit.wav");
    // Counting from 2 allows for the two effects above, so after the loop the engine is exactly
    // full and the next play goes one over.
    for (std::size_t i = 2; i < AudioEngine::kMaxEffects; ++i)
        AudioEngine::play2d("sound/hit.wav");
    int newest = AudioEngine::play2d("sound/hit.wav");
    EXPECT_EQ(AudioEngine::getPlayingEffects().size(), AudioEngine::kMaxEffects);
    EXPECT_TRUE(AudioEngine::isPlaying(looped));
    EXPECT_FALSE(AudioEngine::isPlaying(firstShort));
    EXPECT_TRUE(AudioEngine::isPlaying(newest));
}

TEST_F(AudioEngineTest, BackgroundMusicPlaysPausesResumesAndStops) {
    AudioEngine::playBackgroundMusic("sound/bgm1.mp3", true);
    // Started without a stop in between, since one piece of music simply takes the other's place.
    AudioEngine::playBackgroundMusic("sound/bgm2.mp3", true);
    EXPECT_EQ(AudioEngine::getPlayingBackgroundMusic(), "sound/bgm2.mp3");
    EXPECT_TRUE(AudioEngine::isBackgroundMusicLooping());
    AudioEngine::pauseBackgroundMusic();
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPaused());
    // Paused music still counts as the one playing, so its name stays.
    EXPECT_EQ(AudioEngine::getPlayingBackgroundMusic(), "sound/bgm2.mp3");
    AudioEngine::resumeBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPaused());
    AudioEngine::stopBackgroundMusic();
    EXPECT_EQ(AudioEngine::getPlayingBackgroundMusic(), "");
    AudioEngine::pauseBackgroundMusic();  // nothing to pause
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPaused());

    AudioEngine::playBackgroundMusic("sound/bgm1.mp3", true);
    LogCapture log;
    // A failed start also ends the music before it: the name is empty afterwards and not the first
    // file.
    AudioEngine::playBackgroundMusic("sound/missing.mp3", true);
    EXPECT_EQ(AudioEngine::getPlayingBackgroundMusic(), "");
    EXPECT_TRUE(log.contains("sound/missing.mp3"));
}

}  // namespace
