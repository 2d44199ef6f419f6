/*
 * Plays the game's sound effects and background music through one shared object, made on first
 * use. Its constructor reads the effect and music switches from the settings and fills the map
 * from event ids to sound files. The effect methods differ in how they choose a file, but all end
 * in playEffectFile, which checks the effect switch. The music methods check their own switch and
 * go straight to the audio engine.
 */
#include "audio/SoundManager.h"

#include "audio/SoundTables.h"
#include "engine/audio/AudioEngine.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"

SoundManager* SoundManager::_sm_ = nullptr;

namespace {

const std::string kSoundFolder = "sound/";

// The list must not be empty, since its size is the divisor.
std::string pick(const std::vector<std::string>& files) {
    return files[eng::random() % files.size()];
}

}  // namespace

SoundManager* SoundManager::sharedManager() {
    if (!_sm_) _sm_ = new SoundManager();
    return _sm_;
}

// A later sharedManager call builds a new object, which reads the settings afresh.
void SoundManager::destroyManager() {
    delete _sm_;
    _sm_ = nullptr;
}

SoundManager::SoundManager() {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    m_effectEnable = settings->getBoolForKey("__GameSoundEffect__", true);
    m_bgmEnable = settings->getBoolForKey("__GameBackgroundMusic__", true);
    initSoundConfig();
}

void SoundManager::initSoundConfig() {
    for (const sound_tables::EventEffectRow& row : sound_tables::eventEffectRows()) {
        // Each id in a row gets the row's whole file list; if an id occurs in two rows, the later
        // one replaces the earlier.
        for (const std::string& id : row.ids)
            m_eventEffectMap[id] = row.files;
    }
}

// Returns 0 both when effects are off and when the engine could not start the sound.
unsigned SoundManager::playEffectFile(const std::string& path) {
    if (!m_effectEnable) return 0;
    const int id = eng::AudioEngine::play2d(path, false, 1.0f, 1.0f, 0.0f);
    return id == eng::AudioEngine::INVALID_AUDIO_ID ? 0 : static_cast<unsigned>(id);
}

// The index counts from the first interface sound, not from the start of the file table; one out
// of range plays nothing.
void SoundManager::play(int index) {
    if (index < 0 || index >= sound_tables::kUISoundCount) return;
    playEffectFile(kSoundFolder +
                   std::string(sound_tables::soundFileTable[sound_tables::kFirstUISound + index]));
}

void SoundManager::play(const std::string& name) {
    playEffectFile(kSoundFolder + name);
}

void SoundManager::play(const std::vector<std::string>& names) {
    if (names.empty()) return;
    playEffectFile(kSoundFolder + pick(names));
}

// The path is used as given, without the sound folder that the other effect methods put in front.
unsigned SoundManager::playSound(const std::string& path) {
    return playEffectFile(path);
}

unsigned SoundManager::playEventEffect(const std::string& id) {
    auto found = m_eventEffectMap.find(id);
    if (found == m_eventEffectMap.end()) return 0;
    return playEffectFile(kSoundFolder + pick(found->second));
}

unsigned SoundManager::playEventEffectWithFileName(const std::string& file) {
    return playEffectFile(kSoundFolder + file);
}

// Returns a bare file name, chosen at random on each call. To play the very file named, pass it to
// playEventEffectWithFileName, as playEventEffect would choose again.
std::string SoundManager::getEventEffectSoundFileName(const std::string& id) {
    auto found = m_eventEffectMap.find(id);
    return found == m_eventEffectMap.end() ? std::string() : pick(found->second);
}

// The table holds three pairs in a row: group 2 with bit 1 is entry 2 * 2 + 1 = 5 after
// kFirstPair. A negative bit picks either half at random.
void SoundManager::playRandom(int group, int bit) {
    if (group < 0 || group > 2) return;
    if (bit < 0) bit = static_cast<int>(eng::random() & 1u);
    if (bit > 1) return;
    playEffectFile(kSoundFolder +
                   std::string(sound_tables::soundFileTable[sound_tables::kFirstPair + 2 * group + bit]));
}

void SoundManager::playEffectAtIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_effectArrays.size() ||
        m_effectArrays[index].empty()) {
        return;
    }
    playEffectFile(kSoundFolder + pick(m_effectArrays[index]));
}

void SoundManager::stopSound(unsigned effectId) {
    eng::AudioEngine::stop(static_cast<int>(effectId));
}

void SoundManager::playBGM() {
    if (!m_bgmEnable) return;
    // The mask leaves 0 to 3, so one of four consecutive tracks is chosen.
    const std::string track(sound_tables::soundFileTable[sound_tables::kFirstTrack + (eng::random() & 3u)]);
    eng::AudioEngine::playBackgroundMusic(track, true);
}

// Does nothing while the music switch is off, so music has to be stopped before the switch is
// cleared.
void SoundManager::stopBGM() {
    if (m_bgmEnable) eng::AudioEngine::stopBackgroundMusic();
}

void SoundManager::pauseBGM() {
    if (m_bgmEnable) eng::AudioEngine::pauseBackgroundMusic();
}

void SoundManager::resumeBGM() {
    if (m_bgmEnable) eng::AudioEngine::resumeBackgroundMusic();
}

namespace {

void playNumberedVariant(SoundManager& sounds, int which) {
    const sound_tables::NumberedVariant& variant = sound_tables::kNumberedVariants[which];
    // Files are numbered from 1: with a count of 3, a random 7 gives 7 % 3 + 1 = 2.
    const unsigned number = eng::random() % static_cast<unsigned>(variant.count) + 1;
    sounds.play(std::string(variant.stem) + std::to_string(number) + std::string(variant.extension));
}

}  // namespace

// This and the three methods below name rows 0 to 3 of kNumberedVariants by position, so the
// table's order must be kept.
void SoundManager::playTableChairSound() {
    playNumberedVariant(*this, 0);
}
void SoundManager::playVaseSound() {
    playNumberedVariant(*this, 1);
}
void SoundManager::playBlowPaintingSound() {
    playNumberedVariant(*this, 2);
}
void SoundManager::playVSSound() {
    playNumberedVariant(*this, 3);
}
