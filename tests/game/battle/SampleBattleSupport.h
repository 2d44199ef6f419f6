// Whole battles of the sample configuration, headless: the sample documents and the
// fighter skeleton built from the sample skills, a new player, a stage that places the
// soldiers of a wave the way the street scene does, and fixed 1/60 s frames with a
// seeded random source.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/DataTestSupport.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Random.h"
#include "fighter/FighterTestSupport.h"
#include "gm/GameTypes.h"
#include "screens/BattleWinView.h"
#include "tools/skelgen/FighterSkeleton.h"

namespace battletest {

// A stage that places each soldier of a wave beside the hero, on the side away from the
// hero's nearer screen edge, and notes the hand-overs.
class SampleStage : public GameScene {
  public:
    void makeCPUPlayer(BattleRoleInfo* role) override {
        VavareraraRodida* soldier = VavareraraRodida::createCPU(this, role, "");
        if (!soldier) return;
        const float heroX = mainRolePlayer ? mainRolePlayer->getPositionX() : GM::MainRoleStartPosX;
        const float side = (placed++ % 2 == 0) ? 1.0f : -1.0f;
        addOnePlayer(soldier,
                     eng::Vec2(heroX + side * (350 + 40 * static_cast<float>(placed)), GM::RolesPosY),
                     side < 0);
        soldier->delegate = this;
        soldier->prepareForFTG(false);
    }
    void showBattleLoseView() override {
        GameScene::showBattleLoseView();
        loseViewShown = true;
    }
    void showBattleWinView() override {
        GameScene::showBattleWinView();
        winViewShown = true;
    }
    int placed = 0;
    bool loseViewShown = false;
    bool winViewShown = false;
};

class SampleBattleTest : public fightertest::FighterTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        FighterTest::SetUp();
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(2048, 1152));
        director->setDesignResolutionSize(2048, 1152, eng::ResolutionPolicy::SHOW_ALL);
        writeShaders();
        for (const auto& [type, name] : datatest::configFiles())
            writeConfig("res/" + name, datatest::sampleConfig(type));
        const skelgen::FighterSkeleton skeleton = skelgen::buildFighterSkeleton(datatest::sampleConfig(0));
        writeConfig("totalAnimSL.json", parseJson(skeleton.skeletonJson));
        writeResource("common_tex.atlas", skeleton.atlasText);
        savedAtkMode = GM::AtkMode;
        GM::AtkMode = GM::HandleModeAuto;
        launch();
        BattleWinView::installBattleResultScreens();
    }
    void TearDown() override {
        stage = nullptr;
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        runFrames(2);
        GM::AtkMode = savedAtkMode;
        FighterTest::TearDown();
    }

    // The game as it starts: the configuration loaded and the player's record read from
    // its save (a new player the first time), with the battle tutorial behind it.
    void launch() {
        for (const auto& [type, name] : datatest::configFiles())
            gm()->loadConstData(type);
        makePlayer();
        player()->loadPlayerCustomJsonData();
        player()->curTutorialId.clear();
        eng::seedRandom(kSeed);
    }
    // Leaves the battle (its scene saves on the way out) and starts the game again.
    void relaunchFromSave() {
        stage = nullptr;
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        runFrames(2);
        relaunch();
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(2048, 1152));
        director->setDesignResolutionSize(2048, 1152, eng::ResolutionPolicy::SHOW_ALL);
        launch();
    }

    BattleLevelInfo* enter(const std::string& levelId, const std::string& data = "") {
        BattleLevelInfo* level = player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(levelId, data);
        EXPECT_NE(level, nullptr) << levelId;
        return level;
    }
    // The stage shown as the hub shows it; the battle starts after the transition.
    SampleStage* show() {
        stage = eng::RefPtr<SampleStage>(new SampleStage());
        stage->release();
        Json::Value config;
        EXPECT_TRUE(stage->initWithConfig(config));
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(stage.get());
        eng::Director::getInstance()->replaceScene(scene);
        runFrames(2);
        return stage.get();
    }

    // Frames until the battle has been handed over to its result view, at most `seconds`
    // of play. `script` runs before each frame (scripted blows).
    bool playUntilHandOver(float seconds, const std::function<void(float)>& script = {}) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (stage->winViewShown || stage->loseViewShown) return true;
            if (script) script(static_cast<float>(i) * kFrame);
            runFrames(1);
        }
        return stage->winViewShown || stage->loseViewShown;
    }

    // A finishing blow of the attacker on the target, applied as the frame step applies a
    // queued hit (applied at once: a queued hit reads the target's last hit record, which
    // the fighters' own hit tests may rewrite before the hit lands).
    void finishingBlow(VavareraraRodida* attacker, VavareraraRodida* target) {
        if (!attacker || !target || target->curHP <= 0) return;
        target->hitRoleMap.clear();  // no trade of blows
        target->lastHitInfo.damage = target->curHP + 1;
        target->lastHitInfo.hitPart = GM::HitPartBody;
        attacker->curAtkIndex = attacker->atkEventCount;  // the last attack event
        stage->cacheAttackAction(attacker, target, attacker->curSkillInfo, target->getPosition());
    }
    // Once the fight has gone on for `after` seconds, the hero's target takes a finishing
    // blow every `every` seconds.
    std::function<void(float)> heroFinishesAfter(float after, float every = 1.5f) {
        return [this, after, every, next = after](float t) mutable {
            if (t < next || !stage->battleStarted || stage->battleOver || stage->BossAppearInterval) return;
            next = t + every;
            VavareraraRodida* hero = stage->mainRolePlayer;
            if (!hero || hero->curHP <= 0) return;
            VavareraraRodida* target = hero->curTarget ? hero->curTarget : stage->getBestFTGPlayer(hero);
            finishingBlow(hero, target);
        };
    }
    // The hero fights by itself and takes no damage, so that the battle's own blows decide
    // it; a fight still going after `fallback` seconds is finished by scripted blows.
    std::function<void(float)> unharmedHero(float fallback = 150) {
        auto finish = heroFinishesAfter(fallback);
        return [this, finish](float t) mutable {
            if (VavareraraRodida* hero = stage->mainRolePlayer) hero->hpLocked = true;
            finish(t);
        };
    }

    // What a battle leaves in the player record, read again from the save after a relaunch.
    struct RecordSnapshot {
        int coins = 0;
        int gold = 0;
        std::int64_t exp = 0;
        int round = 0;
        int place = 0;
        int streak = 0;
        int loseTime = 0;
        int pkWins = 0;
        int pkLosses = 0;
        Json::Value record;
        std::size_t books = 0;
    };
    RecordSnapshot snapshot() {
        PlayerInfo* p = player();
        return {p->getCoin(),
                p->getGold(),
                p->curExp,
                p->curGameRound,
                p->curBattleLevelIndex,
                p->curWinningStreak,
                p->battleLoseTime,
                p->pkWinTimes,
                p->pkLossTimes,
                p->getRecordData(),
                p->skillBookInfoMap.size()};
    }
    void expectSaveHoldsTheRecord() {
        const RecordSnapshot before = snapshot();
        relaunchFromSave();
        const RecordSnapshot after = snapshot();
        EXPECT_EQ(after.coins, before.coins);
        EXPECT_EQ(after.gold, before.gold);
        EXPECT_EQ(after.exp, before.exp);
        EXPECT_EQ(after.round, before.round);
        EXPECT_EQ(after.place, before.place);
        EXPECT_EQ(after.streak, before.streak);
        EXPECT_EQ(after.loseTime, before.loseTime);
        EXPECT_EQ(after.pkWins, before.pkWins);
        EXPECT_EQ(after.pkLosses, before.pkLosses);
        for (const char* key : {"RD01", "RD02", "RD03", "RD04", "RD05", "RD06", "RD15", "RD16", "RD17"})
            EXPECT_EQ(jsonread::getInt64(after.record, key), jsonread::getInt64(before.record, key)) << key;
        EXPECT_EQ(after.books, before.books);
    }

    Json::Int64 counter(const char* key) {
        const Json::Value& value = player()->getRecordData()[key];
        return value.isIntegral() ? value.asInt64() : 0;
    }
    int enemiesOf(const GameScene* scene) const {
        int count = 0;
        for (VavareraraRodida* fighter : scene->PlayersArray)
            count += fighter->teamId != TeamIdPlayer;
        return count;
    }

    int savedAtkMode = 0;
    eng::RefPtr<SampleStage> stage;
};

}  // namespace battletest
