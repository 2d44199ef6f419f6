// Role data and the fighter factories: how a role record is read and scaled by level,
// health with its death sound and kill count, team colours, battle power, the walking
// pause, and one factory per kind of fighter.
#include <algorithm>

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/GameItemBase.h"
#include "gm/GameManager.h"
#include "gm/OC.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {
using current::player;

// Turns role records into fighters and keeps the values derived from them, such as health, colours
// and battle power. The battle factories settle a BattleRoleInfo and its skill book, then hand it
// to initWithBattleRoleInfo; the data and book factories set the record on the fighter and load
// the role data themselves. Values meant to stand over the loaded ones are written after that.
// Once allocated, a fighter leaves through finish. The level returned here is null without a
// player record or a running level.
BattleLevelInfo* currentBattleLevel() {
    PlayerInfo* p = player();
    return p ? p->curBattleLevelInfo : nullptr;
}

// Hands back a fighter that an initialisation built, or drops it.
VavareraraRodida* finish(VavareraraRodida* fighter, bool built) {
    // A failed fighter is released here, so the factory must not touch it afterwards. A finished
    // one comes back autoreleased: a caller that wants to keep it must take its own reference.
    if (!built) {
        fighter->release();
        return nullptr;
    }
    return eng::autoreleased(fighter);
}

// Holds a freshly made record; the factory's own reference goes when it returns.
template <class T>
eng::RefPtr<T> adopt(T* fresh) {
    // The holder takes its reference before the first one is released; the other way round the
    // count would reach zero and the object would be gone.
    eng::RefPtr<T> held(fresh);
    fresh->release();
    return held;
}

// Regeneration is a tenth of the maximum, 26 of 260. Callers run this after initialisation so that
// the values stand over what it set.
void setHeavyGauge(VavareraraRodida* fighter) {
    fighter->knockDownGauge = 260;
    fighter->knockDownGaugeMax = 260;
    fighter->knockDownGaugeRegen = 26;
}
}  // namespace

// ---- role data ----

void VavareraraRodida::initRoleDataWithRoleConstId(const std::string& roleId) {
    // Loads the role's record and derives its values for the fighter's level. The level field must
    // be set before the call, as createPlayerForData does, because the growth terms below read it.
    roleConfig = GameManager::sharedManager()->getConstRoleInfo(roleId);
    roleConstId = roleId;
    const Json::Value& r = roleConfig;
    GameManager::mySetStringValueWithJsonData(roleSkillBookConstId, r, "skillBookConstId");
    GameManager::mySetStringValueWithJsonData(roleName, r, "roleName");
    GameManager::mySetStringValueWithJsonData(roleAvatar, r, "roleAvatar");
    GameManager::mySetFloatValueWithJsonData(roleAtkFactor, r, "roleAtkFactor");
    GameManager::mySetFloatValueWithJsonData(roleAtkFactorGrowth, r, "roleAtkFactorGrowth");
    GameManager::mySetFloatValueWithJsonData(roleScale, r, "roleScale");
    // Starts from the current baseHP, which therefore stands if the record sets no health.
    float hp = baseHP;
    GameManager::mySetFloatValueWithJsonData(hp, r, "hp");
    GameManager::mySetFloatValueWithJsonData(attackCD, r, "attackCD");
    GameManager::mySetFloatValueWithJsonData(skillPrecision, r, "skillPrecision");
    GameManager::mySetFloatValueWithJsonData(useDefensiveSkillProb, r, "useDefensiveSkillProb");
    GameManager::mySetFloatValueWithJsonData(useCounterSkillProb, r, "useCounterSkillProb");
    GameManager::mySetFloatValueWithJsonData(reactionTime, r, "reactionTime");
    GameManager::mySetFloatValueWithJsonData(hpGrowth, r, "hpGrowth");
    GameManager::mySetFloatValueWithJsonData(attackCDGrowth, r, "attackCDGrowth");
    GameManager::mySetFloatValueWithJsonData(skillPrecisionGrowth, r, "skillPrecisionGrowth");
    GameManager::mySetFloatValueWithJsonData(useDefensiveSkillProbGrowth, r, "useDefensiveSkillProbGrowth");
    GameManager::mySetFloatValueWithJsonData(useCounterSkillProbGrowth, r, "useCounterSkillProbGrowth");
    GameManager::mySetStringArrayWithJsonData(roleAttachments, r, "roleAttachmentArray");

    // Level 1 is the base and gets no growth. Widening to 64 bits keeps the subtraction from
    // overflowing for the lowest int.
    const auto n = static_cast<float>(std::int64_t{level} - 1);
    scale = GM::RoleScaleVar * 0.8f * roleScale;
    // With 100 health, a growth of 20 and level 5 this gives 100 + 20 * 4 = 180.
    baseHP = hp + hpGrowth * n;
    setMaxHP(baseHP);
    // If the result is zero or less, setCurHP takes its death branch already here, while the
    // fighter is being built.
    setCurHP(baseHP);
    attackFactor = roleAtkFactor + roleAtkFactorGrowth * n;
    // Growth may be negative, so the cooldown is held at 0: 3 with -0.5 per level would be -1 at
    // level 9.
    setCDTime(std::max(attackCD + attackCDGrowth * n, 0.0f));
    // Precision is capped at 1: 0.6 with 0.05 per level would reach 1.1 at level 11.
    skillPrecision = std::min(skillPrecision + skillPrecisionGrowth * n, 1.0f);
    // These fields are raised in place, as skillPrecision is, whereas attackFactor leaves
    // roleAtkFactor at its level 1 value. Calculations that need the base factor, such as
    // calculateCurBattlePower, depend on that.
    useCounterSkillProb += useCounterSkillProbGrowth * n;
    useDefensiveSkillProb += useDefensiveSkillProbGrowth * n;
}

// Returns null for an unknown id and adds no entry to the map, so callers must check the result.
SkillInfo* VavareraraRodida::getOneSkillInfoWithSkillId(const std::string& skillId) const {
    auto it = skillMap.find(skillId);
    return it == skillMap.end() ? nullptr : it->second;
}

// Stores the health as given, below zero too, and handles death on the way. The two flags see to
// it that the sound and the kill count each happen at most once while they stay cleared, however
// often health is set to zero again.
void VavareraraRodida::setCurHP(float hp) {
    curHP = hp;
    if (hp > 0) return;
    if (deathSoundPending) {
        SoundManager::sharedManager()->playEventEffect(isMainRole || isBoss ? "sound_0018" : "sound_0017");
        deathSoundPending = false;
    }
    // The main role and the player's team never count as kills, and killNotCounted stays as it was
    // for them.
    if (isMainRole || !killNotCounted || teamId == TeamIdPlayer) return;
    // Cleared before the delegate check, so a fighter that reached zero without a battle is not
    // counted if health is set again later.
    killNotCounted = false;
    // Only a fighter in a battle counts against the battle's enemies: a fighter made for
    // its data (or for a menu stage) at zero health must leave the running level alone.
    if (!delegate) return;
    BattleLevelInfo* battle = currentBattleLevel();
    // Leaves the count alone once it is at zero, so it cannot go negative, and then sends no kill
    // notice either.
    if (!battle || battle->enemiesOnFieldNum < 1) return;
    // Lowered before the delegate is told, so the count is already up to date when
    // hasKilledOneEnemy runs.
    --battle->enemiesOnFieldNum;
    delegate->hasKilledOneEnemy();
}

void VavareraraRodida::setColorAccordingToTeamId() {
    PlayerInfo* p = player();
    SkinInfo skin;
    const bool custom = theRoleInfo && theRoleInfo->hasCustomSkin;
    // A custom skin goes before the team colours. Without one, the main role takes the player's
    // skin and others a random one.
    if (custom) {
        skin = theRoleInfo->skin;
    } else if (p) {
        skin = isMainRole ? p->getSkinInfo() : p->getRandomSkinInfo();
    }
    // Enemies and the player's companions get a fixed start colour over their drawn skin. A main
    // role on the player's team keeps its own.
    if (!custom) {
        if (teamId != TeamIdPlayer) {
            skin.startColor = {140.0f / 255, 58.0f / 255, 4.0f / 255};
        } else if (!isMainRole) {
            skin.startColor = {79.0f / 255, 79.0f / 255, 220.0f / 255};
        }
    }
    // Applies to custom skins too. The skin is a local copy, so the role record keeps its original
    // ids.
    for (std::string* part : {&skin.bodyId, &skin.armId, &skin.legId}) {
        if (*part == "common_tex") *part = "1";
    }
    setSkin(skin, true);
}

// Multiplies attack by health and stores the product in battlePower. Call it again after the
// level, book, weapon or maximum health changes, since the stored value does not follow by itself.
float VavareraraRodida::calculateCurBattlePower() {
    float attack = 0;
    // An attack override of 0 counts as a real value and gives a power of 0; only a negative one
    // means none. The health override below must be above 0 to count.
    if (theRoleInfo && theRoleInfo->atkOverride >= 0) {
        attack = theRoleInfo->atkOverride;
    } else {
        // Without a skill book the damage factor is 1, which adds nothing to the sum below.
        const float damage =
            theSkillBookInfo ? SkillBookInfo::getDamageFactor(theSkillBookInfo->curLevel) : 1;
        float weapon = 1;
        if (equippedWeapon) weapon = 1 + equippedWeapon->basicAtkFactor + equippedWeapon->bonusAtkFactor;
        // The book's share is added and the weapon multiplies: damage 1.5, factor 1, growth 0.1,
        // level 6 and weapon 1.2 give (0.5 + 1 + 0.5) * 1.2 = 2.4. With 500 health the power is
        // 1200.
        attack = (damage - 1 + roleAtkFactor + roleAtkFactorGrowth * static_cast<float>(level - 1)) * weapon;
    }
    const float health = theRoleInfo && theRoleInfo->hpOverride > 0 ? theRoleInfo->hpOverride : getMaxHP();
    battlePower = attack * health;
    return battlePower;
}

void VavareraraRodida::setNewMoveCD() {
    const std::uint32_t r = eng::random();
    // The remainder runs from 0 to 99, so the pause lies between 1 and 2.98.
    moveCD = 1 + 2 * static_cast<float>(r % 100) / 100;
}

// ---- factories ----

VavareraraRodida* VavareraraRodida::create() {
    auto* fighter = new VavareraraRodida(false);
    return finish(fighter, fighter->init(false));
}

VavareraraRodida* VavareraraRodida::createRoleWithBattleRoleInfo(BattleRoleInfo* role,
                                                                 PlayerDelegate* delegate) {
    if (!role) return nullptr;
    auto* fighter = new VavareraraRodida(role->isCPU);
    return finish(fighter, fighter->initWithBattleRoleInfo(role, delegate, 1));
}

// Builds a fresh record from the arguments, gives it a book and starts the fighter from it. A book
// named by the caller goes before the one in the role's record.
VavareraraRodida* VavareraraRodida::createRoleWithConfig(PlayerDelegate* delegate, bool cpu,
                                                         const std::string& skillBookId,
                                                         const std::string& roleId, int forLevel, int team,
                                                         bool boss, bool mainRole) {
    eng::RefPtr<BattleRoleInfo> role = adopt(new BattleRoleInfo(roleId));
    role->roleId = roleId;
    role->isCPU = cpu;
    role->level = forLevel;
    role->teamId = team;
    role->isBoss = boss;
    role->isMainRole = mainRole;

    std::string bookId;
    GameManager::mySetStringValueWithJsonData(bookId, role->roleConfig, "skillBookConstId");
    if (!skillBookId.empty()) bookId = skillBookId;
    PlayerInfo* p = player();
    SkillBookInfo* book = nullptr;
    if (p) {
        // The main role looks among the player's own books, others among the constant ones. An id
        // not found there falls back to one standard book, and without a player record the book
        // stays null.
        book =
            mainRole ? p->getOneSkillBookWithConstId(bookId) : p->getOneSkillBookConstInfoWithConstId(bookId);
        if (!book) book = p->getOneSkillBookConstInfoWithConstId("whole_book_0001");
    }
    role->setUsingSkillBookInfo(book);
    auto* fighter = new VavareraraRodida(cpu);
    return finish(fighter, fighter->initWithBattleRoleInfo(role, delegate, 1));
}

VavareraraRodida* VavareraraRodida::createWithRoleId(const std::string& roleId, bool cpu,
                                                     PlayerDelegate* delegate, int forLevel) {
    // The empty book id leaves the choice to the role's record, and the fighter joins the enemy
    // team as neither boss nor main role.
    return createRoleWithConfig(delegate, cpu, "", roleId, forLevel, TeamIdEnemy, false, false);
}

// Builds the player's own fighter and needs a player record. The book is chosen in order: the one
// asked for, one lent by the battle, one the battle requires, then the one in use. Weapon, stamina
// and power follow from that choice.
VavareraraRodida* VavareraraRodida::createMainRole(PlayerDelegate* delegate, const std::string& skillBookId,
                                                   const std::string& roleId) {
    PlayerInfo* p = player();
    if (!p) return nullptr;
    eng::RefPtr<BattleRoleInfo> role = adopt(new BattleRoleInfo());
    BattleLevelInfo* battle = p->curBattleLevelInfo;

    SkillBookInfo* book = nullptr;
    if (!skillBookId.empty()) {
        book = p->getOneSkillBookWithConstId(skillBookId);
        // Asking for a book the player does not have is no error; the one in use takes its place.
        if (!book) book = p->usingSkillBookInfo;
    } else if (battle && !battle->mainRoleUseSkillBookId.empty()) {
        // The lent book carries the battle's level, not the player's progress. The holder ends
        // with this branch while book, a plain pointer, is used further down, so another owner has
        // to take hold of it here.
        eng::RefPtr<SkillBookInfo> lent = adopt(new SkillBookInfo());
        lent->updateWithJsonConstDataId(styleIdOfTheTable(battle->mainRoleUseSkillBookId, roleId));
        lent->curLevel = battle->mainRoleUseSkillBookLevel;
        role->setUsingSkillBookInfo(lent);  // the record keeps it
        book = lent;
    } else if (battle && !battle->requireMainRoleSkillBookId.empty()) {
        book = p->getOneSkillBookWithConstId(battle->requireMainRoleSkillBookId);
        if (!book) book = p->usingSkillBookInfo;
    } else {
        book = p->usingSkillBookInfo;
    }

    role->setUsingSkillBookInfo(book);
    role->roleId = roleId;
    role->isCPU = false;
    role->level = p->getLevel();
    role->teamId = TeamIdPlayer;
    role->isMainRole = true;
    role->isBoss = false;
    // The weapon depends on the book, so this has to wait until the book is settled.
    role->equippedWeaponId = p->getCurUsingWeaponConstIdWithSkillBookInfo(book);
    // This points into the player record, which must outlive the role.
    role->skillTrainingDoc = &p->skillTrainingDoc;
    role->setStaminaData();

    auto* fighter = new VavareraraRodida(false);
    if (!fighter->initWithBattleRoleInfo(role, delegate, 1)) return finish(fighter, false);
    // These settings come after initialisation, so they stand over whatever it wrote to the same
    // fields.
    fighter->keepBodyAfterDeath = true;
    fighter->usesSkillPreference = true;
    fighter->skillPrecision = 1;
    fighter->useCounterSkillProb = 0.3f;
    const int saved = p->lastTestSkillIndex;
    // A saved index that no longer fits goes back to 0: 12 with only 8 attack skills starts at the
    // first.
    fighter->curPracticeSkillIndex =
        saved >= 0 && static_cast<std::size_t>(saved) < fighter->attackSkillIds.size() ? saved : 0;
    fighter->testSkillIndex = fighter->curPracticeSkillIndex;
    // The first practice skill is preferred, then the first attack skill. With neither the pointer
    // is null, so its users must check it.
    if (!fighter->practiceSkills.empty()) {
        fighter->curPracticeSkill = fighter->practiceSkills.front();
    } else if (!fighter->attackSkillIds.empty()) {
        fighter->curPracticeSkill = fighter->getOneSkillInfoWithSkillId(fighter->attackSkillIds.front());
    } else {
        fighter->curPracticeSkill = nullptr;
    }
    setHeavyGauge(fighter);
    fighter->calculateCurBattlePower();
    return finish(fighter, true);
}

// Uses the given record, or asks the running battle for a new soldier. It returns null when there
// is neither, when the role's book is unknown, or when initialisation fails.
VavareraraRodida* VavareraraRodida::createCPU(PlayerDelegate* delegate, BattleRoleInfo* given,
                                              const std::string&) {
    PlayerInfo* p = player();
    BattleLevelInfo* battle = currentBattleLevel();
    eng::RefPtr<BattleRoleInfo> role(given);
    if (!role && battle) role = battle->getOneNewSoldierRoleInfo();
    if (!role) return nullptr;

    int forLevel = role->level;
    // Level 0 means the level is left to the battle. A soldier level of 12 with a bonus of 3 gives
    // 15, and a special battle leaves out the bonus. Practice mode replaces the result with the
    // player's own level. Without a battle it stays 0.
    if (forLevel == 0 && battle) {
        forLevel = battle->soldierLevel;
        if (!battle->isSpecial && p) forLevel += p->getCurBattleEnemyBonusRoleLevel();
        if (battle->battleMode == "practice" && p) forLevel = p->getLevel();
    }

    std::string bookId;
    GameManager::mySetStringValueWithJsonData(bookId, role->roleConfig, "skillBookConstId");
    SkillBookInfo* book = p ? p->getOneSkillBookConstInfoWithConstId(bookId) : nullptr;
    // There is no standard book to fall back on here, unlike in createRoleWithConfig. A missing
    // player record ends here too.
    if (!book) {
        GM::OC::showAssertAlert("error", eng::formatString("createCPU,tmpSkillBookInfo==nullptr, role id%s",
                                                           role->roleId.c_str()));
        return nullptr;
    }
    role->setUsingSkillBookInfo(book);
    // The record that was passed in is changed itself. If it is used for another fighter, its
    // level is no longer 0 and the battle's level is not looked up again.
    role->level = forLevel;
    role->teamId = TeamIdEnemy;
    role->isCPU = true;
    auto* fighter = new VavareraraRodida(true);
    if (!fighter->initWithBattleRoleInfo(role, delegate, 1)) return finish(fighter, false);
    fighter->mayFlee = true;
    fighter->calculateCurBattlePower();
    return finish(fighter, true);
}

// The id argument is unnamed and has no effect: the boss always comes from the running level's
// record, and without one the result is null.
VavareraraRodida* VavareraraRodida::createBoss(const std::string&, PlayerDelegate* delegate) {
    BattleLevelInfo* battle = currentBattleLevel();
    BattleRoleInfo* role = battle ? battle->bossRoleInfo.get() : nullptr;
    if (!role) return nullptr;
    auto* fighter = new VavareraraRodida(role->isCPU);
    if (!fighter->initWithBattleRoleInfo(role, delegate, 1)) return finish(fighter, false);
    fighter->keepBodyAfterDeath = true;
    setHeavyGauge(fighter);
    fighter->calculateCurBattlePower();
    return finish(fighter, true);
}

// Takes team and control from the record as it stands, and shares the full precision and heavy
// gauge of the main role.
VavareraraRodida* VavareraraRodida::createPkRole(BattleRoleInfo* role, PlayerDelegate* delegate) {
    if (!role) return nullptr;
    auto* fighter = new VavareraraRodida(role->isCPU);
    if (!fighter->initWithBattleRoleInfo(role, delegate, 1)) return finish(fighter, false);
    fighter->keepBodyAfterDeath = true;
    fighter->usesSkillPreference = true;
    fighter->skillPrecision = 1;
    setHeavyGauge(fighter);
    fighter->calculateCurBattlePower();
    return finish(fighter, true);
}

// Builds a fighter around a skill book alone, always with the main role's data. It skips
// initWithBattleRoleInfo and does the steps itself, so their order matters.
VavareraraRodida* VavareraraRodida::createWithBookId(const std::string& skillBookId, int forLevel,
                                                     PlayerDelegate* delegate) {
    std::string bookId = skillBookId;
    const Json::Value& config = GameManager::sharedManager()->getSkillBookConstInfo(skillBookId);
    // A book that names a parent is replaced by that parent; otherwise the given id is used.
    if (config.isObject() && config.isMember("parentBookId"))
        GameManager::mySetStringValueWithJsonData(bookId, config, "parentBookId");
    eng::RefPtr<SkillBookInfo> book = adopt(new SkillBookInfo(styleIdOfTheTable(bookId, "role_main_0001")));
    book->curLevel = forLevel;

    auto* fighter = new VavareraraRodida(false);
    fighter->setDelegate(delegate);
    eng::RefPtr<BattleRoleInfo> role = adopt(new BattleRoleInfo("role_main_0001"));
    role->level = forLevel;
    role->setStaminaData();
    fighter->theRoleInfo = role;
    fighter->initRoleDataWithRoleConstId("role_main_0001");
    fighter->initWithSkillBookInfo(book);
    // Has to follow initRoleDataWithRoleConstId, which computes attackFactor from the record and
    // would overwrite the 3.
    fighter->attackFactor = 3;
    return finish(fighter, true);
}

VavareraraRodida* VavareraraRodida::createSkillItemWithRoleId(const std::string& roleId, float roleScaleArg) {
    auto* fighter = new VavareraraRodida(true);
    // Set before init, so the fighter already counts as a show actor while it is being
    // initialised.
    fighter->isShowActor = true;
    return finish(fighter, fighter->init(false, roleId, roleScaleArg));
}

VavareraraRodida* VavareraraRodida::createPlayerForData(const std::string& roleId, int forLevel) {
    auto* fighter = new VavareraraRodida(false);
    if (!fighter->init()) return finish(fighter, false);
    // Set ahead of initRoleDataWithRoleConstId, which scales by this field: level 10 adds nine
    // steps of growth. The record gets the same level so that the two agree.
    fighter->level = forLevel;
    eng::RefPtr<BattleRoleInfo> role = adopt(new BattleRoleInfo(roleId));
    role->level = forLevel;
    fighter->theRoleInfo = role;
    fighter->initRoleDataWithRoleConstId(roleId);
    role->setStaminaData();
    return finish(fighter, true);
}
