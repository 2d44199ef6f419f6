// The audio player. Nothing is heard: it keeps what is playing and a log of every call,
// so tests can check what the player would hear.
//
// Effects have no length here; one that is not looped plays until it is stopped or
// until kMaxEffects newer effects have started (the oldest unlooped one then ends), so
// a long run never piles up effects. Called on the game loop only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class AudioEngine {
  public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr std::size_t kMaxEffects = 32;
    static constexpr std::size_t kMaxLoggedCalls = 10000;

    struct Effect {
        int id;
        std::string file;
        bool loop;
        float gain;
        float pitch;
        float pan;
    };

    // The most recent calls (at most kMaxLoggedCalls), one entry per call, in call order. `audioId` is the
    // effect's id where the call has one (INVALID_AUDIO_ID for a failed play), else INVALID_AUDIO_ID.
    struct Call {
        std::string operation;  // "play2d", "stop", "stopAll", "playBackgroundMusic", ...
        std::string file;
        int audioId;
    };

    // A unique id (ids start at 1 and are never reused), or INVALID_AUDIO_ID when the file
    // is not found through the file utilities.
    static int play2d(const std::string& file, bool loop = false, float gain = 1.f, float pitch = 1.f,
                      float pan = 0.f);
    static void stop(int audioId);
    static void stopAll();
    static bool isPlaying(int audioId);
    static std::optional<Effect> getEffect(int audioId);
    static std::vector<Effect> getPlayingEffects();

    // Replaces the current music; a missing file stops the music and plays nothing.
    static void playBackgroundMusic(const std::string& file, bool loop = true);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    // The file of the current music (paused or not); empty when none.
    static std::string getPlayingBackgroundMusic();
    static bool isBackgroundMusicPaused();
    static bool isBackgroundMusicLooping();

    static const std::vector<Call>& getCallLog();
    static void clearCallLog();

    // Forgets everything, the id counter included (tests).
    static void resetInstance();
};

}  // namespace eng
