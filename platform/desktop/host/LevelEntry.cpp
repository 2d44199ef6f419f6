/*
 * Takes the player from the launch into a chosen battle level. begin() prepares the player record,
 * then either puts the battle's scene on the director at once or puts the hub there and notes in
 * onHub_ what is still to be done. afterFrame() does that remaining part when the hub is the
 * running scene, and from then on only watches for the PvP map. The flags both leave behind let a
 * run without a battle be explained at its end.
 */
#include "LevelEntry.h"

#include <cstdio>

#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "screens/MainScene.h"
#include "screens/TaskAlertView.h"

namespace host {

namespace {

PlayerInfo* player() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    return manager ? manager->m_pPlayerInfo : nullptr;
}

// Stops at the first id the configuration lacks, and the styles before it stay learned: given a,
// x, b with no x, a is learned and b is not looked at.
bool learn(PlayerInfo& p, const std::vector<std::string>& styles, std::string& error) {
    for (const std::string& id : styles) {
        if (!p.getOneSkillBookConstInfoWithConstId(id)) {
            error = "--learn: no style " + id + " in the configuration";
            return false;
        }
        p.addOneSkillBookWithConstId(id, true);
        std::printf("learned style %s\n", id.c_str());
    }
    return true;
}

}  // namespace

bool LevelEntry::begin(const Request& request, int frame, std::string& error) {
    PlayerInfo* p = player();
    if (!p) {
        error = "no player record after the launch";
        return false;
    }
    // Comes before the entry check further down, as a style learned here can be what lets the
    // player into a duel or group fight.
    if (!learn(*p, request.learnedStyles, error)) return false;
    if (request.extraCoins > 0) {
        p->addCoin(request.extraCoins);
        std::printf("given %d coins (now %d)\n", request.extraCoins, p->getCoin());
    }
    BattleLevelInfo* level = p->getOneBattleLevelInfo(request.levelId);
    if (!level) {
        error = "no battle level " + request.levelId + " in the configuration";
        return false;
    }
    levelId_ = request.levelId;
    const std::string& mode = level->battleMode;
    if (mode == "pk") {
        if (!request.serverAnswers) {
            error = "the PvP level " + levelId_ +
                    " fights an opponent that the game server sends; there is no server here, so give "
                    "its answers with --server-answers FILE";
            return false;
        }
        // A player who meets the PvP map has played the first level: its hub guide, which
        // holds every other touch back, is not shown.
        p->getRecordData()["RD301"] = true;
        std::printf("frame %d: entering the PvP map for %s: tap an opponent by its uuid, then the challenge's okbtn\n", frame,
                    levelId_.c_str());
        onHub_ = OnHub::PvpMap;
        // Set only past the check for the server's answers, so a PvP level turned away there gets
        // no explanation from whyThePvpLevelFoughtNoBattle().
        pvp_ = true;
    } else if (mode == "duel" || mode == "groupFight") {
        // Empty means the player may enter; otherwise it is a key that Local looks up for the
        // message.
        const std::string refusal = level->checkIfCanEnter();
        if (!refusal.empty()) {
            error = "the level " + levelId_ + " refuses this player: " + GM::Local::localString(refusal) +
                    " (--learn STYLE_ID has the player learn a style first)";
            return false;
        }
        std::printf("frame %d: entering battle level %s (mode \"%s\") through its pick on the hub\n", frame,
                    levelId_.c_str(), mode.c_str());
        onHub_ = OnHub::Pick;
    } else {
        BattleLevelInfo* current = p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(levelId_, "");
        eng::Scene* stage = current ? p->getSceneWithBattleLevelInfo(current) : nullptr;
        if (!stage) {
            error = "the battle level " + levelId_ + " could not be made";
            return false;
        }
        std::printf("frame %d: entering battle level %s (%s, mode \"%s\")\n", frame, levelId_.c_str(),
                    current->sceneId.c_str(), current->battleMode.c_str());
        eng::Director::getInstance()->replaceScene(stage);
        return true;
    }
    // Duels, group fights and PvP levels come here; the ordinary level has already returned with
    // its own scene.
    eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
    return true;
}

// Meant to be called after each frame, even when the hub's part is done: onHub_ is back to Nothing
// before the ranking answer opens the map, so the map is looked for ahead of that early return.
// Once seen it stays noted, even if the map closes.
void LevelEntry::afterFrame(int frame) {
    // The ranking answer opens the map, or leaves the hub on the level map.
    if (pvp_ && MainScene::m_rankScene) pvpMapShown_ = true;
    if (onHub_ == OnHub::Nothing) return;
    MainScene* hub = MainScene::getCurrent();
    // Until the hub is the running scene onHub_ keeps its value, so the next frame tries again.
    if (!hub || hub->getScene() != eng::Director::getInstance()->getRunningScene()) return;
    if (onHub_ == OnHub::Pick) {
        std::printf("frame %d: the pick of %s is shown; with no tap it fills itself when its 30 s run out\n",
                    frame, levelId_.c_str());
        TaskAlertView::startLevel(levelId_, nullptr, nullptr, nullptr);
    } else {
        hub->enterRankMode();
    }
    // Cleared so that the pick or the PvP map is asked for once per entry, not on every later
    // frame.
    onHub_ = OnHub::Nothing;
}

// The checks follow the order of the steps, so the first that fails tells how far the player got:
// no map shown, then no opponent chosen, then no fight from the challenge.
std::optional<std::string> LevelEntry::whyThePvpLevelFoughtNoBattle() const {
    if (!pvp_) return std::nullopt;
    const std::string level = "the PvP level " + levelId_ + " fought no battle: ";
    if (!pvpMapShown_) return level + "the server's ranking list opened no PvP map to pick an opponent on";
    PlayerInfo* p = player();
    if (!p || p->pkOpponentId.empty()) return level + "no opponent on the PvP map was challenged";
    return level + "the challenge of " + p->pkOpponentId +
           " was not answered with an opponent record, so no fight began";
}

}  // namespace host
