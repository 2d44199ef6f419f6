// What every fuzz target runs in: a temporary writable folder, the built resource folder as
// the resource root, the desktop stand-ins, fixed clocks and a seeded random source, log
// lines swallowed. Made once per process; the targets reset what they touch per input.
// The targets that reach the game also install what the app installs before its first
// scene (the scene hooks, the result screens, the battle intro and pause view, the design
// frame and search paths) and run the director's loop at fixed 1/60 s frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class PlayerInfo;

namespace eng {
class Scene;
}

namespace fuzz {

class Environment {
  public:
    // What the frames of the current input reached.
    struct Reach {
        bool hubShown = false;
        bool battleStarted = false;
        std::size_t mostFighters = 0;
    };

    // What a battle's fighters are held to once its first frames have run. A fighter without
    // a style of the skill-book table, or without a skeleton that has bones, has nothing to
    // strike or be struck with: its battle can never end, which is a finding as much as a
    // crash. An input that may itself take the bones away (a skeleton, the table) asks for
    // less. Every input starts with the whole check.
    enum class FighterCheck { None, Style, StyleAndBones };

    static Environment& get();
    void checkFighters(FighterCheck check) { fighterCheck_ = check; }

    const std::string& writablePath() const { return writablePath_; }
    // Writes bytes to a file under the writable folder (folders are made as needed) and
    // returns its full path.
    std::string writeWritable(const std::string& name, std::string_view bytes) const;
    void removeWritable(const std::string& name) const;
    // Empties the writable folder (saves, settings, set-aside files).
    void clearWritable() const;
    // The stand-in cipher under the data-file key.
    std::string encipher(std::string_view plainText) const;
    // Loads every configuration document of the sample resources into the game manager.
    void loadSampleConfiguration();

    // The hooks, screens, design frame and search paths the app sets up at launch; once.
    void installGame();
    // Every input starts from the same random source and millisecond clock, so a crash
    // found by the fuzzer comes back when its input runs alone.
    void beginInput();
    // Frames of the director's loop; in a battle the hero fights by itself.
    void runFrames(int count);
    // Shows the scene and runs frames in it, then leaves it.
    void runScene(eng::Scene* scene, int frames);
    // An empty scene in place of the running one, and the frames that release the old one
    // (and the hub the game keeps) before the player record goes.
    void leaveScene();
    // The player record the game restores at launch from the save in the writable folder
    // (a new player when there is none or it cannot be read).
    PlayerInfo* restorePlayer();
    // The battle of the level as the host enters it, played for `frames` frames and left;
    // false when the player record has no such level or no stage for it.
    bool playBattle(const std::string& levelId, int frames);
    // The battle the player record fights next (its current level, else the furthest map
    // level it has opened), played for `frames` frames and left.
    bool playCurrentBattle(int frames);
    // Drops the player record (a fresh one takes its place, as after a relaunch).
    void forgetPlayer();
    const Reach& reached() const { return reach_; }

  private:
    Environment();
    // Removes the temporary folder when the run ends.
    ~Environment();
    bool playLevelScene(PlayerInfo* player, int frames);
    // Stops the run with a report when a fighter of the running battle fails the check.
    void checkBattleFighters(int battleFrame) const;
    // Stops the run with a report when the running battle has counted enemies that neither
    // stand on the stage nor wait in its queue, for longer than a boss takes to come in:
    // nothing would ever lower the count, and the battle could never end.
    void checkBattleEnemies(int battleFrame);
    std::string root_;
    std::string writablePath_;
    bool configurationLoaded_ = false;
    bool gameInstalled_ = false;
    Reach reach_;
    FighterCheck fighterCheck_ = FighterCheck::StyleAndBones;
    int battleFrames_ = 0;
    // The checked frames in a row in which the battle's counts had nothing to answer them.
    int unansweredEnemyFrames_ = 0;
};

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
