// The player record's save: the save table written into the save document, and the text
// of "playerInfo.json" written straight from the records for the four large sections
// (battle levels, skill books, owned items, training log), so that a save costs the game
// loop no rebuilt document tree.
#include <algorithm>
#include <array>
#include <string_view>

#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/NotificationCenter.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/JsonText.h"
#include "gm/Local.h"
#include "gm/OC.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {

// A save writes the small values into srcData, then produces the file's text by walking that
// document and taking these four sections from the live records instead. In srcData the sections
// are left as null placeholders, with their addresses in pendingSectionSlots and the text in
// savedTextOfPendingSections. The first getsrcData after that parses the text and fills the
// placeholders, so a save that nobody reads back never pays for the trees. The slots are matched
// to this array by index, so the two must keep the same order. If the text writer meets comments
// in the document, the save falls back to building the whole tree.
constexpr std::array<const char*, 4> kSectionsFromRecords = {"gameItemInfoMap", "skillBookInfoMap",
                                                             "skillTrainingDoc", "totalBattleLevelInfoMap"};

// Each record's saved half, as its getJsonData builds it, members in name order.
void writeLevel(GM::JsonTextWriter& out, const BattleLevelInfo& level) {
    // The keys are ordered by hand to match the sorted members JsonCpp writes, so both ways of
    // saving give the same order. A new member has to go in at its sorted place here and into
    // getJsonData too.
    out.beginObject();
    out.key("hasEarnedUnlockReward");
    out.boolean(level.hasEarnedUnlockReward);
    out.key("hasFinishedTutorial");
    out.boolean(level.hasFinishedTutorial);
    out.key("id");
    out.string(level.id);
    out.key("mainRoleUseSkillBookId");
    out.string(level.mainRoleUseSkillBookId);
    out.key("winTimes");
    out.integer(level.winTimes);
    out.endObject();
}

void writeItem(GM::JsonTextWriter& out, const GameItemInfo& item) {
    out.beginObject();
    out.key("id");
    out.string(item.id);
    out.key("isBeingUsed");
    out.boolean(item.isBeingUsed);
    out.key("isNew");
    out.boolean(item.isNew);
    out.key("itemStatus");
    out.integer(item.itemStatus);
    out.endObject();
}

void writeSkill(GM::JsonTextWriter& out, const SkillInfo& skill) {
    out.beginObject();
    out.key("learningStatus");
    out.integer(skill.learningStatus);
    out.key("manualCastCount");
    out.integer(skill.manualCastCount);
    // The skill's id is saved under "name".
    out.key("name");
    out.string(skill.skillId);
    out.endObject();
}

void writeUsage(GM::JsonTextWriter& out, const SkillUsageInfo& usage) {
    out.beginObject();
    out.key("enemyRelativePosX");
    out.real(usage.enemyRelativePosX);
    out.key("enemySkillId");
    out.string(usage.enemySkillId);
    out.key("resultScore");
    out.real(usage.resultScore);
    out.key("selfSkillId");
    out.string(usage.selfSkillId);
    out.endObject();
}

template <class Record, class WriteOne>
void writeList(GM::JsonTextWriter& out, const std::vector<Record*>& list, WriteOne writeOne) {
    out.beginArray();
    // Null entries are left out, so the array can be shorter than the list and later records move
    // up.
    for (const Record* record : list)
        if (record) writeOne(out, *record);
    out.endArray();
}

void writeBook(GM::JsonTextWriter& out, const SkillBookInfo& book) {
    out.beginObject();
    out.key("constId");
    out.string(book.constId);
    out.key("curLevel");
    out.integer(book.curLevel);
    out.key("curSkillUsageInfoIndex");
    out.integer(book.curSkillUsageInfoIndex);
    out.key("endTime");
    out.integer(book.endTime);
    out.key("learnedSkillInfoArray");
    writeList(out, book.learnedSkills, writeSkill);
    out.key("learningStatus");
    out.integer(book.learningStatus);
    out.key("skillUsageInfoArray");
    writeList(out, book.usageRing, writeUsage);
    out.key("upgradingEndTime");
    out.integer(book.upgradingEndTime);
    out.key("upgradingStatus");
    out.integer(book.upgradingStatus);
    out.endObject();
}

// A map of records as getJsonDataWithMap gives it: null while it holds no record.
template <class Record, class WriteOne>
void writeMap(GM::JsonTextWriter& out, const std::map<std::string, Record*>& map, WriteOne writeOne) {
    bool any = false;
    for (const auto& [id, record] : map) {
        if (!record) continue;
        // The object is opened only at the first real record, so a map holding nothing but null
        // pointers also comes out as null rather than as an empty object.
        if (!any) out.beginObject();
        any = true;
        out.key(id);
        writeOne(out, *record);
    }
    if (any)
        out.endObject();
    else
        out.null();
}

// The owned books, with the saved entries no record stands for put back in their places as
// they were read; null while there is neither. False when a kept entry carries comments.
bool writeBooks(GM::JsonTextWriter& out, const std::map<std::string, SkillBookInfo*>& books,
                const Json::Value& kept) {
    // With nothing kept there is nothing to merge, and the plain map writer also covers the null
    // case.
    if (!kept.isObject() || kept.empty()) {
        writeMap(out, books, writeBook);
        return true;
    }
    const SkillBookInfo* none = nullptr;
    // Sorts kept entries and live books into one name order without copying either; the pointers
    // reach into the caller's data, which must not change until the loop below is done.
    std::map<std::string, std::pair<const SkillBookInfo*, const Json::Value*>> merged;
    for (auto it = kept.begin(); it != kept.end(); ++it)
        merged[it.name()] = {none, &*it};
    // Runs after the kept entries so that a live book replaces a kept one of the same id: kept a
    // and c with live b and c writes a as it was read, then b and c from the records.
    for (const auto& [id, book] : books)
        if (book) merged[id] = {book, nullptr};
    out.beginObject();
    for (const auto& [id, entry] : merged) {
        out.key(id);
        if (entry.first)
            writeBook(out, *entry.first);
        else if (!out.value(*entry.second))
            return false;
    }
    out.endObject();
    return true;
}

}  // namespace

bool PlayerInfo::saveJsonData() {
    GameManager* manager = GameManager::sharedManager();
    if (saveHeldBack) {
        // The unreadable file has to be moved away first, or this save would overwrite it. On
        // failure saveHeldBack stays set, so the next save tries the move again.
        if (setAsideUnreadableFile(kSaveFileName) == SetAside::Failed) {
            eng::log("the game is not saved: the unreadable save is still in its place");
            noteSaveOutcome(false, "the unreadable save is still in its place");
            return false;
        }
        saveHeldBack = false;
    }
    if (uuid.empty()) uuid = GM::OC::getDeviceUUID();
    if (name.empty()) name = GM::OC::getDeviceUserName();
    if (!srcData.isObject()) {
        srcData = Json::Value(Json::objectValue);
        // The slots point into the tree just replaced and must not outlive it.
        pendingSectionSlots.clear();
    }
    // Has to come before the text is made, since the text takes these values from the document.
    writeSaveScalars(srcData);

    std::string text;
    pendingSectionSlots.clear();
    for (const char* section : kSectionsFromRecords) {
        // Indexing creates a missing member, which matters because writeSaveText only visits
        // members the document has.
        Json::Value& slot = srcData[section];
        // While the record is being restored the document's sections are left whole. The text
        // still takes them from the records.
        if (restoringFromSaveDocument) continue;
        // The last save's sections, not yet read back, need not be: they are written anew.
        slot = Json::Value();
        // The address stays good while other members are added, because JsonCpp keeps an object's
        // members in a std::map.
        pendingSectionSlots.push_back(&slot);
    }
    if (writeSaveText(srcData, text)) {
        // Copied before the text is moved into the file write below; without placeholders no copy
        // is needed.
        if (!pendingSectionSlots.empty()) savedTextOfPendingSections = text;
    } else {
        // A document carrying comments is written by JsonCpp, from the whole tree.
        pendingSectionSlots.clear();
        savedTextOfPendingSections.clear();
        // The sections were emptied above, so they must be put back before the tree is turned into
        // text.
        writeSaveSectionsIntoDocument(srcData);
        text = manager->getStringWithJsonData(srcData);
    }
    // The outcome, now or from the worker later, reaches noteSaveOutcome (which logs).
    listenToSaveWrites(eng::FileUtils::getInstance()->getWritablePath() + kSaveFileName);
    // True means that the write was accepted, not that the file is on disk, and the notification
    // follows that same meaning.
    if (!manager->saveJsonTextToFile(kSaveFileName, std::move(text))) return false;
    eng::NotificationCenter::getInstance()->postNotification("updatePlayerInfoNotif");
    return true;
}

void PlayerInfo::writeSaveScalars(Json::Value& doc) {
    doc["noviceGuide"] = noviceGuide;
    const bool english = GM::Local::isEnglishVersion();
    const std::string socialId = GM::Share::getSocialId();
    const std::string socialName = GM::Share::getSocialName();
    const std::string socialUrl = GM::Share::getSocialAvatarurl();
    // The social account goes under the fb members in the English version and under the wx members
    // otherwise; the other three are blanked, so a change of version leaves no old account behind.
    doc["fbid"] = english ? socialId : "";
    doc["fbname"] = english ? socialName : "";
    doc["fburl"] = english ? socialUrl : "";
    doc["wxid"] = english ? "" : socialId;
    doc["wxname"] = english ? "" : socialName;
    doc["wxurl"] = english ? "" : socialUrl;
    doc["hasShownSummonFellowHint"] = hasShownSummonFellowHint;
    doc["hasShownThrowWeaponHint"] = hasShownThrowWeaponHint;
    doc["battleLoseTime"] = battleLoseTime;
    doc["curGameRound"] = curGameRound;
    doc["curBattleLevelIndex"] = curBattleLevelIndex;
    doc["uuid"] = uuid;
    doc["coin"] = coin;
    doc["name"] = name;
    doc["gold"] = gold;
    // The cast picks JsonCpp's own 64-bit type, as std::int64_t can be a different type of the
    // same size on some platforms and make the assignment ambiguous.
    doc["curExp"] = static_cast<Json::Int64>(curExp);
    doc["recentAtkMode"] = recentAtkMode;
    // The run's duration is added only to the saved value, not to gameTime itself, so repeated
    // saves don't count it twice: 1000 with 60 gives 1060, and later with 90 gives 1090. Before
    // the game is entered the document keeps its earlier value.
    if (GameManager::sharedManager()->m_bGameEntered)
        doc["gameTime"] = static_cast<Json::Int64>(GM::addSaturated(gameTime, GM::SRE::getAppRunDuration()));
    doc["loginTime"] = static_cast<Json::Int64>(loginTime);
    doc["curWinningStreak"] = curWinningStreak.value();
    doc["pkWinTimes"] = pkWinTimes.value();
    doc["pkLossTimes"] = pkLossTimes.value();
    doc["bonusUsableSkillBookNum"] = bonusUsableSkillBookNum;
    doc["pkFullHpTime"] = static_cast<Json::Int64>(pkFullHpTime);
    doc["featureUnlockedCustomDataMap"] =
        GameManager::getJsonDataWithSimpleValueMap(featureUnlockedCustomDataMap);
    doc["trialUsedBookIdMap"] = GameManager::getJsonDataWithSimpleValueMap(trialUsedBookIdMap);
    doc["showSkillPanelForClick"] = showSkillPanelForClick;
    doc["hasFinishedBasicBattleTutorial"] = hasFinishedBasicBattleTutorial;
    // With no style in use the members of the last one stay in the document.
    if (usingSkillBookInfo) {
        doc["usingSkillBookConstId"] = usingSkillBookInfo->constId;
        doc["usingSkillBookLev"] = usingSkillBookInfo->curLevel;
    }
    doc["lastTestSkillIndex"] = lastTestSkillIndex;
    doc["curTrainSkillIndex"] = curTrainSkillIndex;
    doc["trainSkillTimes"] = trainSkillTimes;
    doc["trainSkillLoopTime"] = trainSkillLoopTime;
    doc["skinInfo"] = skinInfo.getJsonData();
    if (usingSkillBookInfo) {
        const std::string weapon = getCurUsingWeaponConstIdWithSkillBookInfo(usingSkillBookInfo);
        // An empty weapon id does not erase the one saved before.
        if (!weapon.empty()) doc["usingWeaponConstId"] = weapon;
    }
    doc["isDebugMode"] = isDebugMode;
}

void PlayerInfo::writeSaveSectionsIntoDocument(Json::Value& doc) {
    doc["totalBattleLevelInfoMap"] = GameManager::getJsonDataWithMap(totalBattleLevelInfoMap);
    Json::Value& books = doc["skillBookInfoMap"];
    books = GameManager::getJsonDataWithMap(skillBookInfoMap);
    if (keptSkillBookEntries.isObject()) {
        // A kept entry goes in only where no live book has its id, the same precedence writeBooks
        // applies. If the map gave null, the first entry put in turns it into an object.
        for (auto it = keptSkillBookEntries.begin(); it != keptSkillBookEntries.end(); ++it)
            if (!books.isMember(it.name())) books[it.name()] = *it;
    }
    doc["gameItemInfoMap"] = GameManager::getJsonDataWithMap(gameItemInfoMap);
    doc["skillTrainingDoc"] = skillTrainingDoc;
}

// Gives false as soon as a value can't be written, and sets text only at the very end, so a
// half-written document never reaches the caller.
bool PlayerInfo::writeSaveText(const Json::Value& doc, std::string& text) {
    GM::JsonTextWriter out;
    // Sized from the text still held from an earlier save, with room to grow: 100000 bytes reserve
    // 104096, and with none held it is 64 KB.
    out.reserve(std::max<std::size_t>(savedTextOfPendingSections.size() + 4096, 64 * 1024));
    out.beginObject();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const char* end = nullptr;
        // Reads the name in place, without making a string for each member.
        const char* begin = it.memberName(&end);
        const std::string_view name(begin, static_cast<std::size_t>(end - begin));
        out.key(name);
        if (name == "gameItemInfoMap")
            writeMap(out, gameItemInfoMap, writeItem);
        else if (name == "skillBookInfoMap") {
            if (!writeBooks(out, skillBookInfoMap, keptSkillBookEntries)) return false;
        }
        else if (name == "totalBattleLevelInfoMap")
            writeMap(out, totalBattleLevelInfoMap, writeLevel);
        else if (name == "skillTrainingDoc") {
            // The training log has no record type of its own; it is held as JSON and written as it
            // is.
            if (!out.value(skillTrainingDoc)) return false;
        } else if (!out.value(*it)) {
            return false;
        }
    }
    out.endObject();
    text = out.take();
    return true;
}

void PlayerInfo::bringSavedSectionsIntoDocument() {
    if (pendingSectionSlots.empty()) return;
    std::vector<const Json::Value*> slots;
    // Both are taken out of the members first, so whichever way this ends the work is not tried
    // again until another save leaves placeholders.
    slots.swap(pendingSectionSlots);
    std::string text;
    text.swap(savedTextOfPendingSections);
    // Only the placeholders the last save left are filled: a document replaced or
    // written since keeps what it holds.
    if (!srcData.isObject()) return;
    // Looks each section up afresh and drops the slot of one that now sits at another address or
    // already has a value.
    for (std::size_t i = 0; i < kSectionsFromRecords.size(); ++i) {
        const Json::Value* slot =
            srcData.find(kSectionsFromRecords[i],
                         kSectionsFromRecords[i] + std::string_view(kSectionsFromRecords[i]).size());
        if (slot != slots[i] || !slot->isNull()) slots[i] = nullptr;
    }
    Json::Value saved;
    if (!GameManager::sharedManager()->parseJsonText(text, &saved) || !saved.isObject()) {
        eng::log("the last save's text does not read back; its sections stay empty in the document");
        return;
    }
    // Swapping moves the parsed trees into the document without copying them.
    for (std::size_t i = 0; i < kSectionsFromRecords.size(); ++i)
        if (slots[i]) srcData[kSectionsFromRecords[i]].swap(saved[kSectionsFromRecords[i]]);
}

// Moves the training log out of a freshly read document instead of copying it, leaving a
// placeholder that savedText can fill later. So savedText must be the text this document was read
// from; an empty one selects the plain copy.
void PlayerInfo::takeTrainingLogFromDocument(std::string savedText) {
    constexpr const char* kTrainingLog = "skillTrainingDoc";
    // Placeholders of a save are already waiting for their text: the log is copied then.
    if (savedText.empty() || !pendingSectionSlots.empty() || !srcData.isObject() ||
        !srcData.isMember(kTrainingLog)) {
        skillTrainingDoc = jsonread::member(srcData, kTrainingLog);
        return;
    }
    Json::Value& slot = srcData[kTrainingLog];
    // Emptied before the swap, so that the document receives null. An old log swapped in would not
    // count as a placeholder and would stay there.
    skillTrainingDoc = Json::Value();
    skillTrainingDoc.swap(slot);
    const auto at =
        std::find_if(kSectionsFromRecords.begin(), kSectionsFromRecords.end(),
                     [&](const char* section) { return std::string_view(section) == kTrainingLog; });
    // Only the training log gets a slot; the other three stay null because their sections still
    // hold their values.
    pendingSectionSlots.assign(kSectionsFromRecords.size(), nullptr);
    pendingSectionSlots[static_cast<std::size_t>(at - kSectionsFromRecords.begin())] = &slot;
    savedTextOfPendingSections = std::move(savedText);
}

// The first call after a save parses that save's whole text; later ones return at once. The next
// save empties the sections again, so references into them must not be kept across it.
Json::Value& PlayerInfo::getsrcData() {
    bringSavedSectionsIntoDocument();
    return srcData;
}

std::string PlayerInfo::getJsonDataString() {
    return GameManager::sharedManager()->getStringWithJsonData(getsrcData());
}

// Turns the given value into text and does not touch the record's own document.
std::string PlayerInfo::getJsonDataString(Json::Value& value) {
    return GM::jsonText(value);
}
