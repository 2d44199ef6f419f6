// The one object through which the game plays sound: UI sounds by index, fighters' event
// sounds by id, files by name, random variants and the background music, all under the
// effect and music switches.
#pragma once

#include <map>
#include <string>
#include <vector>

// Indices of the UI sounds (see SoundTables.h for their files).
enum UISoundIndex {
    UISoundMenuBtn = 0,
    UISoundSceneSelect = 1,
    UISoundSceneUnlock1 = 2,
    UISoundCoins = 3,
    UISoundGolds = 4,
    UISoundSoltsFull = 5,
    UISoundOpenBox = 6,
    UISoundBookSelect = 7,
    UISoundBookHasGot = 8,
    UISoundSkillLevelup = 9,
    UISoundBtnSwitcher = 10,
    UISoundBossComein = 11,
    UISoundBoxDropdown = 12,
    UISoundLevelup = 13,
    UISoundStartGame = 14,
    UISoundWin = 15,
    UISoundLose = 16,
    UISoundBlast = 17,
    UISoundFlower = 18,
    UISoundTrash = 19,
    UISoundFruit = 20,
    UISoundMetaltablechair = 21,
    UISoundPlayerLevelUP = 22,
    UISoundVsEffect = 23,
    UISoundDrum = 24,
    UISoundCutdown = 25,
    UISoundCutdownzero = 26,
    UISoundClicklantern = 27,
    UISoundLanternstart = 28,
};

using EventEffectId = std::string;

// The one instance lives to the end of the process; final, so its switch accessors may be
// virtual without a virtual destructor.
class SoundManager final {
  public:
    static SoundManager* sharedManager();
    // Forgets the instance so the next sharedManager reads the settings again (tests).
    static void destroyManager();

    void initSoundConfig();

    void play(int index);
    void play(const std::string& name);
    void play(const std::vector<std::string>& names);
    unsigned playSound(const std::string& path);
    unsigned playEventEffect(const std::string& id);
    unsigned playEventEffectWithFileName(const std::string& file);
    std::string getEventEffectSoundFileName(const std::string& id);
    void playRandom(int group, int bit);
    void playEffectAtIndex(int index);
    void stopSound(unsigned effectId);

    void playBGM();
    void stopBGM();
    void pauseBGM();
    void resumeBGM();

    void playTableChairSound();
    void playVaseSound();
    void playBlowPaintingSound();
    void playVSSound();

    // The switches hold for the running process; the settings store is read only at creation.
    virtual bool getEffectEnable() const { return m_effectEnable; }
    virtual void setEffectEnable(bool enable) { m_effectEnable = enable; }
    virtual bool getBGMEnable() const { return m_bgmEnable; }
    virtual void setBGMEnable(bool enable) { m_bgmEnable = enable; }

    static SoundManager* _sm_;

  private:
    SoundManager();
    ~SoundManager() = default;
    unsigned playEffectFile(const std::string& path);

    bool m_effectEnable = true;
    bool m_bgmEnable = true;
    std::vector<std::vector<std::string>> m_effectArrays;
    std::map<EventEffectId, std::vector<std::string>> m_eventEffectMap;
};
