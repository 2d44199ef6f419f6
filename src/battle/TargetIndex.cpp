#include "battle/TargetIndex.h"

#include <algorithm>
#include <cmath>

#include "fighter/VavareraraRodida.h"

namespace targeting {

namespace {

constexpr float kOffGroundPenalty = 10000;

bool eligible(const VavareraraRodida* other, const VavareraraRodida* chooser, bool busy) {
    if (other->getDead() || other->teamId == chooser->teamId) return false;
    return !(other->getToBeDead() && !busy);
}

// Computed exactly as the walk computes it: the index compares the same floats.
float scoreOf(const VavareraraRodida* other, const VavareraraRodida* chooser, float x) {
    float score = std::fabs(other->getPositionX() - x);
    if (!chooser->checkIfIsOnTheSameGroundWithRole(const_cast<VavareraraRodida*>(other)))
        score += kOffGroundPenalty;
    return score;
}

// A fighter at a place that is not a number, or is infinite, can never score below the
// bound: it stays out of the ordering, where it would break the order's rules.
bool placeable(float x) { return std::isfinite(x); }

}  // namespace

void offer(Choice& best, VavareraraRodida* other, const VavareraraRodida* chooser, float x, bool busy) {
    if (!eligible(other, chooser, busy)) return;
    const float score = scoreOf(other, chooser, x);
    if (score < best.score) best = {other, score};
}

Choice nearestByWalk(const std::vector<VavareraraRodida*>& known, const VavareraraRodida* chooser, bool busy) {
    Choice best;
    if (!chooser) return best;
    const float x = chooser->getPositionX();
    for (VavareraraRodida* other : known)
        offer(best, other, chooser, x, busy);
    return best;
}

std::size_t& disagreements() {
    static std::size_t count = 0;
    return count;
}

TargetIndex::~TargetIndex() { close(); }

void TargetIndex::open(const std::vector<VavareraraRodida*>& known) {
    close();
    open_ = true;
    slots_.reserve(known.size());
    for (VavareraraRodida* fighter : known) {
        // A fighter listed twice is met first at its first place; the second meeting can
        // never win a tie against the first.
        if (!fighter || fighter->getWatcher() == this) continue;
        const auto slot = static_cast<std::uint32_t>(slots_.size());
        auto team = std::find_if(teams_.begin(), teams_.end(), [&](const Team& t) { return t.id == fighter->teamId; });
        if (team == teams_.end()) team = teams_.insert(teams_.end(), Team{fighter->teamId, {}});
        Slot entry;
        entry.fighter = fighter;
        entry.order = slot;
        entry.team = static_cast<std::uint32_t>(team - teams_.begin());
        entry.x = fighter->getPositionX();
        entry.listed = !fighter->getDead() && placeable(entry.x);
        slots_.push_back(std::move(entry));
        if (slots_.back().listed) team->ranked.push_back(slot);
        fighter->setWatcher(this, slot);
    }
    for (Team& team : teams_) {
        std::sort(team.ranked.begin(), team.ranked.end(), [this](std::uint32_t a, std::uint32_t b) { return before(a, b); });
        rerank(team, 0);
    }
}

void TargetIndex::close() {
    for (Slot& slot : slots_) {
        if (slot.fighter && slot.fighter->getWatcher() == this) slot.fighter->setWatcher(nullptr);
    }
    slots_.clear();
    teams_.clear();
    dirty_.clear();
    open_ = false;
}

void TargetIndex::fighterChanged(VavareraraRodida* fighter) {
    const std::size_t token = fighter->getWatcherToken();
    if (token >= slots_.size() || slots_[token].fighter.get() != fighter) return;
    Slot& slot = slots_[token];
    if (slot.dirty) return;
    slot.dirty = true;
    dirty_.push_back(static_cast<std::uint32_t>(token));
}

bool TargetIndex::before(std::uint32_t a, std::uint32_t b) const {
    const Slot& sa = slots_[a];
    const Slot& sb = slots_[b];
    if (sa.x != sb.x) return sa.x < sb.x;
    return sa.order < sb.order;
}

void TargetIndex::rerank(Team& team, std::size_t from) {
    for (std::size_t i = from; i < team.ranked.size(); ++i)
        slots_[team.ranked[i]].rank = static_cast<std::uint32_t>(i);
}

void TargetIndex::settle() {
    for (std::uint32_t slot : dirty_)
        settleSlot(slot);
    dirty_.clear();
}

void TargetIndex::settleSlot(std::uint32_t id) {
    Slot& slot = slots_[id];
    slot.dirty = false;
    Team& team = teams_[slot.team];
    const float x = slot.fighter->getPositionX();
    // A death leaves the fighter in the ordering (the search passes over the dead); a
    // fighter back on its feet, or back at a real place, joins it again.
    const bool wanted = placeable(x) && (slot.listed || !slot.fighter->getDead());
    if (!wanted) {
        if (slot.listed) {
            team.ranked.erase(team.ranked.begin() + slot.rank);
            rerank(team, slot.rank);
            slot.listed = false;
        }
        slot.x = x;
        return;
    }
    if (!slot.listed) {
        slot.x = x;
        const auto at = std::upper_bound(team.ranked.begin(), team.ranked.end(), id,
                                         [this](std::uint32_t a, std::uint32_t b) { return before(a, b); });
        const auto rank = static_cast<std::size_t>(at - team.ranked.begin());
        team.ranked.insert(at, id);
        rerank(team, rank);
        slot.listed = true;
        return;
    }
    if (x == slot.x) return;
    slot.x = x;
    // Fighters move a little each frame: the slot steps past the few it overtook.
    std::size_t rank = slot.rank;
    while (rank > 0 && before(id, team.ranked[rank - 1])) {
        team.ranked[rank] = team.ranked[rank - 1];
        slots_[team.ranked[rank]].rank = static_cast<std::uint32_t>(rank);
        --rank;
    }
    while (rank + 1 < team.ranked.size() && before(team.ranked[rank + 1], id)) {
        team.ranked[rank] = team.ranked[rank + 1];
        slots_[team.ranked[rank]].rank = static_cast<std::uint32_t>(rank);
        ++rank;
    }
    team.ranked[rank] = id;
    slot.rank = static_cast<std::uint32_t>(rank);
}

Choice TargetIndex::nearest(const VavareraraRodida* chooser, bool busy) {
    Choice best;
    if (!chooser) return best;
    settle();
    std::uint32_t bestOrder = 0;
    for (const Team& team : teams_) {
        if (team.id != chooser->teamId) scanTeam(team, chooser, busy, best, bestOrder);
    }
    return best;
}

void TargetIndex::scanTeam(const Team& team, const VavareraraRodida* chooser, bool busy, Choice& best,
                           std::uint32_t& bestOrder) const {
    const float x = chooser->getPositionX();
    if (!placeable(x)) return;  // every score is infinite or not a number
    const auto consider = [&](const Slot& slot) {
        const VavareraraRodida* other = slot.fighter.get();
        if (!eligible(other, chooser, busy)) return;
        const float score = scoreOf(other, chooser, x);
        const bool better = score < best.score || (best.fighter && score == best.score && slot.order < bestOrder);
        if (!better) return;
        best = {slot.fighter.get(), score};
        bestOrder = slot.order;
    };
    // Outward on each side: the distance never shrinks and a score is never below its
    // distance, so a side ends at the first fighter farther than the best score.
    const auto first = std::lower_bound(team.ranked.begin(), team.ranked.end(), x,
                                        [this](std::uint32_t s, float at) { return slots_[s].x < at; });
    for (auto it = first; it != team.ranked.end(); ++it) {
        const Slot& slot = slots_[*it];
        if (std::fabs(slot.x - x) > best.score) break;
        consider(slot);
    }
    for (auto it = first; it != team.ranked.begin();) {
        --it;
        const Slot& slot = slots_[*it];
        if (std::fabs(slot.x - x) > best.score) break;
        consider(slot);
    }
}

}  // namespace targeting
