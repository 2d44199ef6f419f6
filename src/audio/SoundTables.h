// The fixed sound tables: the file of every UI sound, the random-pair and music files,
// and the files of every fighter event sound. Names are relative to "sound/" except the
// music tracks, which are full resource paths.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sound_tables {

inline constexpr std::array<std::string_view, 39> soundFileTable = {
    // 0-3: background tracks
    "sound/bgm1.wav", "sound/bgm2.wav", "sound/bgm3.mp3", "sound/bgm4.wav",
    // 4-9: playRandom pairs (attack, hit, game start)
    "Atk1.wav", "Atk2.wav", "Hit1.wav", "Hit2.mp3", "StartGame2.wav", "StartGame2.wav",
    // 10-38: UI sounds by UISoundIndex
    "MenuBtn.wav", "SceneSelect.wav", "SceneUnlock1.wav", "Coins.wav", "Golds.wav", "SoltsFull.wav",
    "OpenBox.wav", "BookSelect.wav", "BookHasGot.wav", "SkillLevelup.wav", "BtnSwitcher.wav",
    "BossComein.wav", "BoxDropdown.wav", "Levelup.wav", "StartGame.wav", "Win.wav", "Lose.wav", "blast.wav",
    "flower.wav", "trash.wav", "fruit.mp3", "metaltablechair.wav", "playerLevelUP.wav", "vsEffect.wav",
    "drum.wav", "cutdown.wav", "cutdownzero.wav", "clicklantern.wav", "lanternstart.wav"};

inline constexpr int kFirstTrack = 0;
inline constexpr int kFirstPair = 4;
inline constexpr int kFirstUISound = 10;
inline constexpr int kUISoundCount = 29;

// One row: ids that hold equal lists (each id gets its own copy), and the list.
struct EventEffectRow {
    std::vector<std::string> ids;
    std::vector<std::string> files;
};

// The rows in table order.
const std::vector<EventEffectRow>& eventEffectRows();

// Numbered variants: "sound/" + stem + (1..count) + extension.
struct NumberedVariant {
    std::string_view stem;
    int count;
    std::string_view extension;
};

inline constexpr std::array<NumberedVariant, 4> kNumberedVariants = {{
    {"tablechair", 5, ".wav"},
    {"vase", 7, ".wav"},
    {"painting", 3, ".mp3"},
    {"vs", 3, ".wav"},
}};

}  // namespace sound_tables
