// The battle's choice of the opponent nearest a fighter, and an index that makes it cheap.
//
// The rule: among the fighters of other teams that are not dead (nor about to die, unless
// the chooser is busy with a skill), the least score, which is the distance along x plus
// 10,000 off the chooser's ground; below 999,999 only; on a tie, the one met first in the
// scene's walk of its fighters. Walking them all for each fighter costs the frame the
// square of their number, so while the fighters make their decisions the scene opens an
// index: each team's fighters ordered by x, kept in order as they move (they tell the index
// of every move and death), and searched outward from the chooser. It answers exactly as
// the walk does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "fighter/FighterWatcher.h"

class VavareraraRodida;

namespace targeting {

constexpr float kNoScore = 999999;
// From this many fighters on, indexing them costs the frame less than walking them.
constexpr std::size_t kIndexedCrowd = 32;

struct Choice {
    VavareraraRodida* fighter = nullptr;
    float score = kNoScore;
};

// The walk's step: the next fighter met, offered to the choice so far (`x` is the chooser's).
void offer(Choice& best, VavareraraRodida* other, const VavareraraRodida* chooser, float x, bool busy);
// The rule by walking every fighter in the scene's order.
Choice nearestByWalk(const std::vector<VavareraraRodida*>& known, const VavareraraRodida* chooser, bool busy);
// How often a debug build found the index answering otherwise than the walk (and used the
// walk's answer); tests that play battles expect none.
std::size_t& disagreements();

class TargetIndex final : public FighterWatcher {
  public:
    TargetIndex() = default;
    ~TargetIndex();
    TargetIndex(const TargetIndex&) = delete;
    TargetIndex& operator=(const TargetIndex&) = delete;

    // Indexes the fighters, given in the scene's walk order, and watches them until close.
    void open(const std::vector<VavareraraRodida*>& known);
    void close();
    bool isOpen() const { return open_; }

    // The same choice as nearestByWalk over the fighters the index was opened with.
    Choice nearest(const VavareraraRodida* chooser, bool busy);

    void fighterChanged(VavareraraRodida* fighter) override;

  private:
    struct Slot {
        eng::RefPtr<VavareraraRodida> fighter;
        std::uint32_t order = 0;  // place in the walk
        std::uint32_t team = 0;   // index into teams_
        std::uint32_t rank = 0;   // place in its team's ranking, while listed
        float x = 0;
        bool listed = false;
        bool dirty = false;
    };
    struct Team {
        std::int32_t id = 0;
        std::vector<std::uint32_t> ranked;  // slots by (x, order)
    };

    bool before(std::uint32_t a, std::uint32_t b) const;
    void settle();
    void settleSlot(std::uint32_t slot);
    void rerank(Team& team, std::size_t from);
    void scanTeam(const Team& team, const VavareraraRodida* chooser, bool busy, Choice& best,
                  std::uint32_t& bestOrder) const;

    std::vector<Slot> slots_;
    std::vector<Team> teams_;
    std::vector<std::uint32_t> dirty_;
    bool open_ = false;
};

}  // namespace targeting
