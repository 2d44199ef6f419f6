// The player's side of PvP matches: PvP health and its recovery, the start of a match
// through the game server, the report after it, the player's own opponent record and the
// developer's robot opponents.
#include <cmath>
#include <memory>

#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "data/RecordHooks.h"
#include "data/StageSceneHooks.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/scene/Scene.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"

using GM::GameManager;

namespace {

// A match runs from sendStartPkRequest, which notes the opponent's id and asks the server, through
// receiveResponseOfStartPkRequest, which loads the level and scene and takes the coins last, to
// sendBattleResultIfNeeded, which carries the hero's lost health over and reports under that same
// noted id. The rest builds opponent records as JSON: sendSelfPkInfo from the player's own save
// document and live records, generateRobotInfo from random draws. Both write
// "usingSkillBookConstId", the member by which an answer is recognised as an opponent, and both
// get their drops in the shape dropListOf builds.
constexpr int kRobotCount = 200;
// Goes into "prob" of each book, weapon and skin entry; the fixed test list uses 100 instead.
constexpr float kEquipmentDropChance = 10;

// Joins the part's id and its kind before the lookup: arm id "7" is looked up as "7_arm". An empty
// result is skipped by the drop list.
std::string skinItemId(const PlayerInfo& player, const std::string& partId, const char* part) {
    return player.getGameItemIdWithRealItemId(eng::formatString("%s_%s", partId.c_str(), part));
}

// The drop list of an opponent fighting with this book, weapon and skin.
Json::Value dropListOf(const PlayerInfo& player, const std::string& bookItemId, const std::string& weaponId,
                       const SkinInfo& skin) {
    Json::Value drops(Json::objectValue);
    Json::Value list(Json::arrayValue);
    // Empty ids add nothing, so the list holds five entries at most and stays an empty array when
    // no id is known.
    PlayerInfo::addOneItemDataToItemListIfNeeded(list, bookItemId, kEquipmentDropChance);
    PlayerInfo::addOneItemDataToItemListIfNeeded(list, weaponId, kEquipmentDropChance);
    PlayerInfo::addOneItemDataToItemListIfNeeded(list, skinItemId(player, skin.armId, "arm"),
                                                 kEquipmentDropChance);
    PlayerInfo::addOneItemDataToItemListIfNeeded(list, skinItemId(player, skin.bodyId, "body"),
                                                 kEquipmentDropChance);
    PlayerInfo::addOneItemDataToItemListIfNeeded(list, skinItemId(player, skin.legId, "leg"),
                                                 kEquipmentDropChance);
    drops["itemList"] = list;
    drops["maxDropNum"] = 2;
    return drops;
}

// An opponent record names the style its fighter fights with; a server's error text does not.
bool isPkOpponentRecord(const std::string& answer) {
    Json::Value record;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Text that is not JSON, such as a plain error sentence, fails here, before any member is
    // read.
    if (!reader->parse(answer.data(), answer.data() + answer.size(), &record, &errors)) return false;
    return !jsonread::getString(record, "usingSkillBookConstId").empty();
}

}  // namespace

void PlayerInfo::updatePkStatusData() {
    // Without a main role the last known maximum stays in force.
    if (mainRole) pkMaxHp = roleNumbersOf(mainRole.get()).maxHP;
    restorePkHealth();
}

// Fills the health at once. The remaining seconds and the time of full health are set with it, so
// that the three values agree: nothing left to wait for, full as of now.
void PlayerInfo::restorePkHp() {
    pkHp = pkMaxHp;
    pkRecoverSeconds = 0;
    pkFullHpTime = GameManager::sharedManager()->getCurrentTime();
}

void PlayerInfo::sendStartPkRequest(const std::string& opponentId) {
    // Noted before the request goes out, because both result reports name the opponent by this
    // member.
    pkOpponentId = opponentId;
    const RecordViewHooks& views = recordViewHooks();
    if (recordHookInstalled(views.showLoadingView != nullptr, "loading view")) views.showLoadingView();
    // The callback holds a bare this, so it also carries a weak token that expires with the
    // record.
    std::weak_ptr<const bool> alive = aliveToken;
    // The number handed over with the answer is ignored; whether a fight starts depends on the
    // answer's text alone.
    GM::Server::pvpRankBegin(opponentId, [this, alive](int, const std::string& answer) {
        const RecordViewHooks& shown = recordViewHooks();
        if (recordHookInstalled(shown.dismissLoadingView != nullptr, "loading view"))
            shown.dismissLoadingView();
        // The loading view is dismissed before this check, since it does not depend on the record
        // and would otherwise stay up. Members may be touched only after it.
        if (alive.expired()) {
            eng::log("the PvP start answer came for a player record that is gone; it is dropped");
            return;
        }
        receiveResponseOfStartPkRequest(answer);
    });
}

void PlayerInfo::receiveResponseOfStartPkRequest(const std::string& answer) {
    // An error answer carries no opponent: the fight is not entered and costs nothing, so the
    // 500 coins are never taken for a battle that has no one to fight.
    if (!isPkOpponentRecord(answer)) {
        eng::log("the PvP start answer holds no opponent; the player stays on the hub and keeps the coins");
        return;
    }
    // The answer goes in with the level id, so the level is loaded together with the opponent it
    // describes.
    BattleLevelInfo* level = loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("pkLevel_0001", answer);
    if (!level) return;
    eng::Scene* scene = getSceneWithBattleLevelInfo(level);
    if (!scene) {
        eng::log("the PvP battle scene could not be made; the player keeps the coins");
        return;
    }
    // The coins are taken only once the scene has been handed to the director; each earlier return
    // leaves them untouched.
    eng::Director::getInstance()->replaceScene(eng::TransitionMoveInR::create(0.5f, scene));
    spendCoin(500);
}

void PlayerInfo::sendBattleResultIfNeeded() {
    if (!curBattleLevelInfo || curBattleLevelInfo->battleMode != "pk") return;
    // With no hero in the scene the health values stay as they were, but the result is still
    // reported.
    if (VavareraraRodida* hero = battleHeroOf(curGameScene)) {
        const RoleNumbers numbers = roleNumbersOf(hero);
        pkMaxHp = numbers.maxHP;
        const double lost = static_cast<double>(pkMaxHp) - static_cast<double>(numbers.curHP);
        // Only 70 percent of the lost health is carried out of the match: with a maximum of 1000
        // and 400 left, 600 were lost and pkHp becomes 1000 - 420 = 580.
        pkHp = static_cast<float>(pkMaxHp - 0.7 * lost);
        // The missing health divided by the rate, cut to whole seconds: 420 missing at a rate of 2
        // gives 210, and pkFullHpTime lies that far ahead of now.
        pkRecoverSeconds = static_cast<std::int64_t>((pkMaxHp - pkHp) / pkRecoverRate);
        pkFullHpTime = GameManager::sharedManager()->getCurrentTime() + pkRecoverSeconds;
    }
    // Only a battleResult of 1 counts as a win; any other value is reported as a loss.
    GM::Server::pvpRankFinished(uuid, pkOpponentId, curBattleLevelInfo->battleResult == 1);
}

// Reports an outcome the caller already knows, with no look at the battle mode and no change to
// the PvP health.
void PlayerInfo::sendPkResult(bool won) {
    GM::Server::pvpRankFinished(uuid, pkOpponentId, won);
}

std::string PlayerInfo::sendSelfPkInfo() {
    using jsonread::member;
    // Read through getsrcData, because after a save the book and training sections of srcData are
    // null until that call fills them.
    const Json::Value& doc = getsrcData();
    Json::Value record(Json::objectValue);
    for (const char* key : {"uuid", "id", "curExp", "name", "usingSkillBookConstId",
                            "featureUnlockedCustomDataMap", "skinInfo"})
        record[key] = member(doc, key);
    const std::string bookId = jsonread::getString(doc, "usingSkillBookConstId");
    record["skillBookInfoMap"] = Json::Value(Json::objectValue);
    // Of all the books only the one in use is sent, still keyed by its id as in the save.
    record["skillBookInfoMap"][bookId] = member(member(doc, "skillBookInfoMap"), bookId);
    // Weapon and drops come from the live records, while the copied members are as the document
    // last received them.
    record["usingWeaponConstId"] = getCurUsingWeaponConstIdWithSkillBookInfo(usingSkillBookInfo);
    record["skillTrainingDoc"] = member(doc, "skillTrainingDoc");
    record["possibleDropItemsJsonData"] = getCurEquippedGameItemsJsonData();
    return GameManager::sharedManager()->getStringWithJsonData(record);
}

Json::Value PlayerInfo::getCurEquippedGameItemsJsonData() const {
    const std::string bookItem =
        usingSkillBookInfo ? getGameItemIdWithRealItemId(usingSkillBookInfo->constId) : "";
    return dropListOf(*this, bookItem, getCurUsingWeaponConstIdWithSkillBookInfo(usingSkillBookInfo),
                      skinInfo);
}

// Has the same shape as dropListOf gives, but with five fixed items at a "prob" of 100.
Json::Value PlayerInfo::getTestEquippedGameItemsJsonData() {
    Json::Value drops(Json::objectValue);
    Json::Value list(Json::arrayValue);
    for (const char* id :
         {"item_skill_book_ds", "item_dao_0005", "item_skin_0016_1", "item_skin_0016_2", "item_skin_0016_3"})
        addOneItemDataToItemListIfNeeded(list, id, 100);
    drops["itemList"] = list;
    drops["maxDropNum"] = 2;
    return drops;
}

void PlayerInfo::addOneItemDataToItemListIfNeeded(Json::Value& list, const std::string& itemId, float prob) {
    // Callers pass lookup results unchecked and rely on this to leave out what was not found.
    // Duplicates are not looked for.
    if (itemId.empty()) return;
    Json::Value entry(Json::objectValue);
    entry["itemId"] = itemId;
    entry["prob"] = prob;
    list.append(entry);
}

void PlayerInfo::generateRobotInfoFiles() {
    GameManager* manager = GameManager::sharedManager();
    // The files are numbered from robotPlayer0.json to robotPlayer199.json.
    for (int i = 0; i < kRobotCount; ++i) {
        Json::Value robot = generateRobotInfo();
        manager->saveJsonDataToFile(eng::formatString("robotPlayer%d.json", i), robot);
    }
}

Json::Value PlayerInfo::generateRobotInfo() {
    GameManager* manager = GameManager::sharedManager();
    // This one draw from 0 to 29 sets the robot's strength: its experience, its coins and its book
    // level all follow from it.
    const int c = static_cast<int>(eng::random() % 30);

    float experience = 0;
    // Sums the needs of levels 2 to c + 2, cut to a whole number at each step: c = 0 takes level 2
    // alone, c = 3 takes levels 2 to 5.
    for (int level = 2; level <= c + 2; ++level)
        experience = std::trunc(experience + manager->getLevelUpExpNeededForRoleLevel(level));

    float coinBase = 1000;
    for (const auto& [id, level] : totalBattleLevelInfoMap) {
        // The first ordinary level of difficulty 1 meant for role level c + 1 sets the coins: a
        // reward of 300 gives a base of 1800. Without a match the base stays 1000.
        if (level && level->expectedMainRoleLevel == c + 1 && level->diffLevel == 1 && !level->isTrial) {
            coinBase = 6.0f * static_cast<float>(level->coinReward);
            break;
        }
    }

    std::string bookId;
    // The check for an empty array also keeps the remainder from dividing by zero.
    if (!wholeBookIdArray.empty()) bookId = wholeBookIdArray[eng::random() % wholeBookIdArray.size()];

    SkinInfo skin;
    auto drawPart = [] { return 1 + static_cast<int>(eng::random() % 25); };
    const bool oneSet = eng::random() % 100 < 30;
    const int shared = oneSet ? drawPart() : 0;
    // The order must follow the last number of the skin item ids: 1 is the body, 2 the leg, 3 the
    // arm.
    std::string* parts[] = {&skin.bodyId, &skin.legId, &skin.armId};
    for (int i = 1; i <= 3; ++i) {
        const int n = oneSet ? shared : drawPart();
        // For n = 7 and i = 2 the item is "item_skin_0007_2" and legId becomes "7". A part missing
        // from the table keeps its default id.
        if (getOneGameItemInfoFromTotalMap(eng::formatString("item_skin_%04d_%d", n, i)))
            *parts[i - 1] = std::to_string(n);
    }

    // The robot's book is a copy: the table of all books keeps its own level.
    Json::Value book(Json::objectValue);
    std::string weaponId;
    if (SkillBookInfo* configured = getOneSkillBookConstInfoWithConstId(bookId)) {
        book = configured->getJsonData();
        // Every four steps of c raise the book one level: 0 to 3 give level 1, and 29 gives level
        // 8.
        book["curLevel"] = c / 4 + 1;
        if (const GameItemInfo* bookWeapon = getOneOwnedGameItemInfoWithId(configured->defaultWeaponItemId)) {
            // The weapon is drawn among those of the same type as the book's default one. When
            // none is found the id stays empty and the drop list leaves it out.
            const std::vector<GameItemInfo*> weapons =
                getTotalItemInfoArrayOfCategoryAndType("weapon", bookWeapon->type);
            if (!weapons.empty()) weaponId = weapons[eng::random() % weapons.size()]->id;
        }
    }

    Json::Value robot(Json::objectValue);
    // Every robot carries this player's own uuid, id and name. They are not among the sections a
    // save empties, so srcData can be read directly.
    robot["uuid"] = jsonread::member(srcData, "uuid");
    robot["id"] = jsonread::member(srcData, "id");
    robot["name"] = jsonread::member(srcData, "name");
    robot["curExp"] = static_cast<Json::Int64>(experience);
    const std::uint32_t r = eng::random() % 100;
    // The factor runs from 0.6 to about 1.49: a base of 1000 with r = 0 gives 600 coins.
    robot["coin"] = static_cast<int>(coinBase * (0.6 + 0.9 * static_cast<double>(r) / 100));
    robot["usingSkillBookConstId"] = bookId;
    robot["skinInfo"] = skin.getJsonData();
    robot["skillBookInfoMap"] = Json::Value(Json::objectValue);
    robot["skillBookInfoMap"][bookId] = book;
    robot["usingWeaponConstId"] = weaponId;
    robot["possibleDropItemsJsonData"] = dropListOf(*this, bookId, weaponId, skin);
    return robot;
}
