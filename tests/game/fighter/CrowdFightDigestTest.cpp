// A seeded crowd fight on the bamboo forest (the hero and eight soldiers, fixed frames)
// summed up by a digest of every skill the fighters chose and started and every hit that
// landed, in order. The frame step and the attack choice are tuned for speed; the fight
// they give must stay the same blow for blow. The recorded digest is the fight's; a
// deliberate change of the fighting rules or the built data changes it, and then it is
// recorded again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "fighter/CrowdBattle.h"

namespace {

constexpr int kSoldiers = 8;
constexpr int kFrames = 1200;
constexpr std::uint64_t kRecordedDigest = 13502098066634387952ull;

// FNV-1a over the event texts.
class Digest {
  public:
    void add(const std::string& text) {
        for (unsigned char c : text) {
            value_ ^= c;
            value_ *= 1099511628211ull;
        }
        value_ ^= 0xff;
        value_ *= 1099511628211ull;
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 14695981039346656037ull;
};

struct Seen {
    explicit Seen(VavareraraRodida* f = nullptr) : fighter(f) {}
    VavareraraRodida* fighter = nullptr;
    std::string chosen;
    std::string playing;
    bool started = false;
    int combo = 0;
};

TEST(CrowdFightDigestTest, TheSeededFightChoosesAndLandsTheRecordedBlows) {
    crowdbattle::CrowdBattle world;
    GameScene* battle = world.open(kSoldiers);
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->getPlayersArray().size(), static_cast<std::size_t>(kSoldiers + 1));

    Digest digest;
    std::vector<Seen> seen;
    int choices = 0;
    int starts = 0;
    int hits = 0;
    eng::Director* director = eng::Director::getInstance();
    for (int frame = 0; frame < kFrames; ++frame) {
        director->mainLoop(crowdbattle::CrowdBattle::kFrame);
        const auto fighters = battle->getPlayersArray();
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            VavareraraRodida* fighter = fighters.at(i);
            if (i >= seen.size()) seen.emplace_back(fighter);
            Seen& was = seen[i];
            const std::string at = std::to_string(frame) + " " + std::to_string(i) + " ";
            if (was.fighter != fighter) {
                was = Seen(fighter);
                digest.add(at + "replaced");
            }
            const std::string chosen = fighter->nextSkillInfo ? fighter->nextSkillInfo->skillId : "";
            if (chosen != was.chosen) {
                was.chosen = chosen;
                digest.add(at + "chose " + chosen);
                ++choices;
            }
            const SkillInfo* playing = fighter->curSkillInfo;
            const std::string id = playing ? playing->skillId : "";
            const bool started = playing && playing->isStarted;
            if (id != was.playing || started != was.started) {
                was.playing = id;
                was.started = started;
                digest.add(at + (started ? "started " : "plays ") + id);
                starts += started;
            }
            if (fighter->comboCount != was.combo) {
                hits += fighter->comboCount > was.combo ? fighter->comboCount - was.combo : 0;
                was.combo = fighter->comboCount;
                digest.add(at + "combo " + std::to_string(was.combo));
            }
        }
    }
    // Where everyone ends up, to the nearest point.
    for (VavareraraRodida* fighter : battle->getPlayersArray())
        digest.add("at " + std::to_string(std::lround(fighter->getPositionX())) + " " +
                   std::to_string(std::lround(fighter->getPositionY())));
    world.close();

    // A fight, not a stand-off: the digest covers many choices, starts and hits.
    EXPECT_GT(choices, 50);
    EXPECT_GT(starts, 50);
    EXPECT_GT(hits, 10);
    EXPECT_EQ(digest.value(), kRecordedDigest)
        << "choices " << choices << ", starts " << starts << ", hits " << hits;
}

}  // namespace
