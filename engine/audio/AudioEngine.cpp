/*
 * Keeps a model of a sound player in one process-wide state: a capped list of effects, one music
 * slot, an id counter and a call log. Calls that start, stop, pause or resume sound change that
 * state and add a log entry, failed ones included; queries only read it. Effects and music are
 * independent, so stopping all effects leaves the music alone.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

// An empty file name means that no music is set; the flags are then false.
struct Music {
    std::string file;
    bool loop = false;
    bool paused = false;
};

struct State {
    int nextId = 1;
    // The order matters: play2d takes the first unlooped entry as the oldest.
    std::vector<AudioEngine::Effect> playing;  // in start order
    Music music;
    std::vector<AudioEngine::Call> log;
};

// Built on first use. resetInstance assigns into the same object, so references to it stay valid.
State& state() {
    static State instance;
    return instance;
}

void record(std::string operation, std::string file = {}, int id = AudioEngine::INVALID_AUDIO_ID) {
    auto& calls = state().log;
    // Trimmed in batches so a long run neither grows without bound nor shifts on every call.
    if (calls.size() >= AudioEngine::kMaxLoggedCalls) {
        // At 10000 entries the oldest 1000 go, which leaves 9001 after the push below.
        calls.erase(calls.begin(),
                    calls.begin() + static_cast<std::ptrdiff_t>(AudioEngine::kMaxLoggedCalls / 10));
    }
    calls.push_back(AudioEngine::Call{std::move(operation), std::move(file), id});
}

bool fileFound(const std::string& file) {
    return !file.empty() && FileUtils::getInstance()->isFileExist(file);
}

}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float gain, float pitch, float pan) {
    auto& s = state();
    // Checked before making room, so a missing file neither ends a running effect nor uses up an
    // id.
    if (!fileFound(file)) {
        log("AudioEngine: cannot play %s: file not found", file.c_str());
        record("play2d", file);
        return INVALID_AUDIO_ID;
    }
    if (s.playing.size() >= kMaxEffects) {
        // Looped effects are never ended to make room. With 32 effects playing, the oldest
        // unlooped one goes; if all 32 loop, the new one is refused.
        auto oldest =
            std::find_if(s.playing.begin(), s.playing.end(), [](const Effect& e) { return !e.loop; });
        if (oldest == s.playing.end()) {
            log("AudioEngine: cannot play %s: %zu looped effects are playing", file.c_str(),
                s.playing.size());
            record("play2d", file);
            return INVALID_AUDIO_ID;
        }
        s.playing.erase(oldest);
    }
    int id = s.nextId++;
    s.playing.push_back(Effect{id, file, loop, gain, pitch, pan});
    record("play2d", file, id);
    return id;
}

void AudioEngine::stop(int audioId) {
    auto& s = state();
    std::string file;
    auto it =
        std::find_if(s.playing.begin(), s.playing.end(), [&](const Effect& e) { return e.id == audioId; });
    if (it != s.playing.end()) {
        // Copied before erase, which destroys the entry. An unknown or already ended id is still
        // logged, with an empty file.
        file = it->file;
        s.playing.erase(it);
    }
    record("stop", file, audioId);
}

void AudioEngine::stopAll() {
    state().playing.clear();
    record("stopAll");
}

bool AudioEngine::isPlaying(int audioId) {
    return getEffect(audioId).has_value();
}

// Returns a copy, so the result stays usable after the effect ends but does not follow later
// changes.
std::optional<AudioEngine::Effect> AudioEngine::getEffect(int audioId) {
    for (const auto& effect : state().playing) {
        if (effect.id == audioId) return effect;
    }
    return std::nullopt;
}

std::vector<AudioEngine::Effect> AudioEngine::getPlayingEffects() {
    return state().playing;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    auto& s = state();
    // Logged before the file check, so a failed request also appears.
    record("playBackgroundMusic", file);
    if (!fileFound(file)) {
        log("AudioEngine: cannot play music %s: file not found", file.c_str());
        s.music = Music{};
        return;
    }
    s.music = Music{file, loop, false};
}

void AudioEngine::stopBackgroundMusic() {
    auto& s = state();
    // The file name has to be logged before the slot is cleared.
    record("stopBackgroundMusic", s.music.file);
    s.music = Music{};
}

void AudioEngine::pauseBackgroundMusic() {
    auto& s = state();
    record("pauseBackgroundMusic", s.music.file);
    // With no music set, the flag stays false, so a pause cannot carry over to music started
    // later.
    if (!s.music.file.empty()) s.music.paused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    auto& s = state();
    record("resumeBackgroundMusic", s.music.file);
    s.music.paused = false;
}

std::string AudioEngine::getPlayingBackgroundMusic() {
    return state().music.file;
}
bool AudioEngine::isBackgroundMusicPaused() {
    return state().music.paused;
}
bool AudioEngine::isBackgroundMusicLooping() {
    return state().music.loop;
}

// A reference to the live log: later calls append to it and may move its entries, so copy it to
// keep a snapshot.
const std::vector<AudioEngine::Call>& AudioEngine::getCallLog() {
    return state().log;
}
void AudioEngine::clearCallLog() {
    state().log.clear();
}

void AudioEngine::resetInstance() {
    // Numbering restarts at 1, so an id kept from before the reset may match a new effect.
    state() = State{};
}

}  // namespace eng
