// What the fighter tests share: a battle scene stand-in that records what fighters ask and
// tell it, small skeletons written as the game's data files, placeholder pictures, and a
// player record over configuration documents the tests write.
#pragma once

#include <json/json.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/PlayerInfo.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/TextureCache.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "battle/GameItem.h"
#include "fighter/GroundInfo.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace fightertest {

// A battle scene as far as a fighter sees it: answers from tables the test fills, and a
// count of every call.
class FakeDelegate : public eng::Node, public PlayerDelegate {
  public:
    // The private constructor makes this the only way to get one. The result is autoreleased, so a
    // test that needs it longer has to hold a reference.
    static FakeDelegate* create() {
        auto* scene = new FakeDelegate();
        scene->init();
        return eng::autoreleased(scene);
    }

    void hasKilledOneEnemy() override { ++calls["hasKilledOneEnemy"]; }
    // Notes the id even when no such ground exists and then answers null. The pointer leads into
    // the grounds map, whose entries stay in place when others are added, so it holds until that
    // entry is erased.
    GroundInfo* getGroundInfo(std::string groundId) override {
        ++calls["getGroundInfo"];
        askedGrounds.push_back(groundId);
        auto it = grounds.find(groundId);
        return it == grounds.end() ? nullptr : &it->second;
    }
    GameItemBase* getNearestPillar() override { return nullptr; }
    // A skill counts as served only if its id is in usableItemSkills; a null skill is answered
    // with "not found". Just the found flag is set here.
    UsableItemInfo getUsableItemInfoForSkill(VavareraraRodida*, SkillInfo* skill) override {
        UsableItemInfo info;
        info.found = skill && usableItemSkills.count(skill->skillId) > 0;
        return info;
    }
    bool positionXIsInTheCameraRange(float) override { return true; }
    GameItemBase* addGameItemWithJsonData(Json::Value itemRecord) override {
        ++calls["addGameItemWithJsonData"];
        // The record is kept before makeItems is looked at, so a test can check what was asked for
        // even when the scene refuses. addedItemRecords may thus be longer than addedItems.
        addedItemRecords.push_back(itemRecord);
        if (!makeItems) return nullptr;
        GameItemBase* item = GameItem::createWithJsonData(itemRecord);
        // addChild takes a reference of its own, so the creator's can be released right after. The
        // order matters: releasing first would destroy the item. addedItems holds plain pointers,
        // valid as long as the item stays in the scene.
        addChild(item);  // the scene keeps its items
        item->release();
        addedItems.push_back(item);
        return item;
    }
    void printfDebugText(std::string) override {}
    void onPlayerAttackBegin(VavareraraRodida* attacker) override {
        ++calls["onPlayerAttackBegin"];
        attackers.push_back(attacker);
    }
    // The records are written before onReachBody runs, so the callback already sees this strike
    // counted. Attacker, defender and skill are passed on; the position of the hit is not kept.
    void playerAttackDidReachBody(VavareraraRodida* attacker, VavareraraRodida* defender, SkillInfo* skill,
                                  eng::Vec2) override {
        ++calls["playerAttackDidReachBody"];
        reachedBodies.push_back(defender);
        if (onReachBody) onReachBody(attacker, defender, skill);
    }
    // Keeps the value of each call in order, but not which fighter it came from.
    void currentRoundCompleted(VavareraraRodida*, int value) override {
        ++calls["currentRoundCompleted"];
        roundValues.push_back(value);
    }
    void currentHPDidChanged(VavareraraRodida*) override { ++calls["currentHPDidChanged"]; }
    void playerWillDeaded(VavareraraRodida*) override { ++calls["playerWillDeaded"]; }
    void playerDidDeaded(VavareraraRodida*) override { ++calls["playerDidDeaded"]; }
    void playerWillBeKnockedOut(VavareraraRodida*) override {}
    VavareraraRodida* getOtherPlayer(VavareraraRodida*) override { return nullptr; }
    std::vector<VavareraraRodida*> getNearbyPlayers(VavareraraRodida*) override { return {}; }
    // The return type is a reference, so the list has to be a member; a local one would be gone on
    // return. Whichever fighter asks gets the same opponents, so the test must fill in the right
    // ones.
    const std::vector<VavareraraRodida*>& getPlayersOfDifferentTeam(VavareraraRodida*) override {
        return opponents;
    }
    std::vector<GameItemBase*> getNearbyGameItems(VavareraraRodida*) override { return {}; }
    void playerComboAtkStepFinished(VavareraraRodida*) override {}
    // Stores a call as six numbers: the recorded flag as 1 or 0, then duration, step, rate, first
    // and second. The completion callback is dropped and never runs, so a test cannot wait for it.
    void beginSlowMotion(bool recorded, float duration, float step, float rate, float first, float second,
                         std::function<void()>) override {
        ++calls["beginSlowMotion"];
        slowMotions.push_back({recorded ? 1.0f : 0.0f, duration, step, rate, first, second});
    }
    // The answer is threatSeconds whatever the range; the range is only noted, for tests that
    // check how far the fighter looks.
    float checkIfThereIsThrowingWeaponThreat(VavareraraRodida*, float range) override {
        ++calls["checkIfThereIsThrowingWeaponThreat"];
        threatRanges.push_back(range);
        return threatSeconds;
    }
    void stopSlowMotion() override {}
    void showKORoleEffect(float, std::function<void()>) override {}
    void showBattleWinView() override {}
    void showBattleLoseView() override {}
    void setCameraCenterType(CameraCenterType) override {}
    bool checkIfThereIsValidTargetWithinRangeOfRole(VavareraraRodida*, float) override { return false; }
    // Without a replacement the same fighter comes back, as if the change had been made on it. A
    // test that wants to see a swap sets replacement first.
    VavareraraRodida* changeRoleSkillBook(VavareraraRodida* fighter, std::string bookId, bool) override {
        ++calls["changeRoleSkillBook"];
        changedBooks.push_back(bookId);
        return replacement ? replacement : fighter;
    }
    void showUseItemHintAtPos(GameItemBase*, eng::Vec2) override {}
    void removeRole(VavareraraRodida*, bool) override { ++calls["removeRole"]; }
    void showAndUseCurPracticeSkill() override { ++calls["showAndUseCurPracticeSkill"]; }

    // The name must be spelled exactly as in the method's increment. Methods that do not increment
    // calls, such as stopSlowMotion or getOtherPlayer, give 0 however often they run, just like a
    // misspelt name.
    int count(const std::string& operation) const {
        auto it = calls.find(operation);
        return it == calls.end() ? 0 : it->second;
    }

    std::map<std::string, int> calls;
    std::map<std::string, GroundInfo> grounds;
    std::vector<std::string> askedGrounds;
    std::vector<Json::Value> addedItemRecords;
    // Not owned here: the items live as children of the scene.
    std::vector<GameItemBase*> addedItems;
    bool makeItems = true;
    std::vector<int> roundValues;
    std::vector<VavareraraRodida*> reachedBodies;
    std::vector<VavareraraRodida*> attackers;  // of every attack begun
    std::vector<std::vector<float>> slowMotions;
    std::vector<float> threatRanges;
    float threatSeconds = 0;
    std::vector<std::string> changedBooks;
    VavareraraRodida* replacement = nullptr;
    std::vector<VavareraraRodida*> opponents;  // not owned
    std::set<std::string> usableItemSkills;    // skills a scene item serves
    // What the battle does with a strike that reached a body (by default nothing).
    std::function<void(VavareraraRodida*, VavareraraRodida*, SkillInfo*)> onReachBody;

  private:
    FakeDelegate() = default;
};

// Every bone the default hit-circle set names, plus the root bones, a head-top bone and a
// weapon bone; `without` leaves bones out.
inline Json::Value skeletonDocument(const std::vector<std::string>& without = {}) {
    // A parent stands before its children throughout. The loop below needs this, because a
    // left-out bone must be in standIn before its children are reached; keep the order when adding
    // bones.
    const std::vector<std::pair<std::string, std::string>> bones = {{"root", ""},
                                                                    {"role", "root"},
                                                                    {"roleRoot", "role"},
                                                                    {"hips", "role"},
                                                                    {"body1", "hips"},
                                                                    {"body2", "body1"},
                                                                    {"body3", "body2"},
                                                                    {"body4", "body3"},
                                                                    {"body5", "body4"},
                                                                    {"body6", "body5"},
                                                                    {"body7", "body6"},
                                                                    {"body8", "body7"},
                                                                    {"head2", "body8"},
                                                                    {"head", "head2"},
                                                                    {"Leftshangbi", "body8"},
                                                                    {"xiaobi", "Leftshangbi"},
                                                                    {"lefthand", "xiaobi"},
                                                                    {"Rightshangbi1", "body8"},
                                                                    {"xiaobi1", "Rightshangbi1"},
                                                                    {"righthand", "xiaobi1"},
                                                                    {"dao1", "righthand"},
                                                                    {"Leftdatui", "hips"},
                                                                    {"xiaotui", "Leftdatui"},
                                                                    {"jiao", "xiaotui"},
                                                                    {"Rightdatui", "hips"},
                                                                    {"xiaotui1", "Rightdatui"},
                                                                    {"jiao1", "xiaotui1"}};
    Json::Value document(Json::objectValue);
    Json::Value& list = document["bones"] = Json::Value(Json::arrayValue);
    // The first bone written sits at 0 and each later one 10 above its parent. A left-out bone
    // uses up no step, so its child is still 10 away from the bone it now hangs from.
    float y = 0;
    std::map<std::string, std::string> standIn;  // a left-out bone's children hang from its parent
    for (const auto& [name, listedParent] : bones) {
        std::string parent = listedParent;
        // One lookup is enough even for a chain. Without body7 and body8, body7 maps to body6,
        // then body8 finds body6 as its parent and maps to it too, so head2 hangs from body6.
        if (standIn.count(parent)) parent = standIn[parent];
        bool skipped = false;
        for (const std::string& gone : without)
            skipped = skipped || gone == name;
        if (skipped) {
            standIn[name] = parent;
            continue;
        }
        Json::Value bone(Json::objectValue);
        bone["name"] = name;
        // The root has no parent, and the key is then left out, not written as an empty name.
        if (!parent.empty()) bone["parent"] = parent;
        bone["y"] = y;
        y = 10;
        list.append(bone);
    }
    // The slot names no attachment, so the hat is hidden until a fighter shows it.
    document["slots"] = gametest::GameTest::parseJson(R"([{"name": "hat", "bone": "head"}])");
    // The keys nest as skin, slot, attachment. The attachment is called "hat" like its slot, and
    // like the region in atlasText, from which it takes its picture; the three names have to
    // change together.
    document["skins"] = gametest::GameTest::parseJson(
        R"({"default": {"hat": {"hat": {"type": "region", "width": 8, "height": 8}}}})");
    document["animations"] = gametest::GameTest::parseJson(
        R"({"stand": {"bones": {"role": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}}}})");
    return document;
}

// One animation of a test skeleton: its length and the times of its event keys.
struct TestAnimation {
    // In seconds, and counted from the start of the clip, as are the event times.
    float duration = 1;
    std::vector<float> eventTimes;
};

// The default bones with the given animations; each animation turns the "role" bone over
// its length and fires the event "e" at its times.
inline Json::Value animatedSkeleton(const std::map<std::string, TestAnimation>& animations) {
    // Starts from the full set of bones, but the animation table is replaced below, so "stand"
    // exists only if the caller lists it.
    Json::Value document = skeletonDocument();
    // The event is declared for the whole skeleton, since the clips' event keys refer to it by
    // name.
    document["events"]["e"] = Json::Value(Json::objectValue);
    Json::Value& list = document["animations"] = Json::Value(Json::objectValue);
    for (const auto& [name, animation] : animations) {
        Json::Value& clip = list[name];
        Json::Value& rotate = clip["bones"]["role"]["rotate"] = Json::Value(Json::arrayValue);
        Json::Value first(Json::objectValue);
        first["time"] = 0;
        first["angle"] = 0;
        rotate.append(first);
        // The second key gives the clip its length: with a duration of 0.3 the turn from 0 to 10
        // degrees ends at 0.3. The turn itself is only there to have something to time.
        Json::Value last(Json::objectValue);
        last["time"] = animation.duration;
        last["angle"] = 10;
        rotate.append(last);
        // A clip without event times gets no "events" key at all.
        if (!animation.eventTimes.empty()) {
            Json::Value& events = clip["events"] = Json::Value(Json::arrayValue);
            // The keys are written in the order given and are not sorted, so list the times in
            // ascending order.
            for (float time : animation.eventTimes) {
                Json::Value key(Json::objectValue);
                key["time"] = time;
                key["name"] = "e";
                events.append(key);
            }
        }
    }
    return document;
}

// A single page of 64 by 64 with the one region "hat", as large as the 8 by 8 attachment in the
// skeleton.
inline const char* atlasText() {
    return "fighter.png\nsize: 64, 64\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n"
           "hat\n  xy: 0, 0\n  size: 8, 8\n";
}

class FighterTest : public gametest::GameTest {
  protected:
    // The caches are shared by the whole process and keyed by file name. Tests reuse names with
    // other contents, so without the reset a test could get a picture or program loaded by the one
    // before.
    void SetUp() override {
        GameTest::SetUp();
        eng::TextureCache::resetInstance();
        eng::GLProgramCache::resetInstance();
        eng::GLProgramStateCache::resetInstance();
    }
    // The caches are emptied before the base class tears down, the reverse of SetUp, so what they
    // hold is let go while the rest of the test world still stands.
    void TearDown() override {
        eng::TextureCache::resetInstance();
        eng::GLProgramCache::resetInstance();
        eng::GLProgramStateCache::resetInstance();
        GameTest::TearDown();
    }

    GM::GameManager* gm() { return GM::GameManager::sharedManager(); }
    // Read from the manager on each call and not stored, so it follows when makePlayer sets up a
    // record.
    PlayerInfo* player() { return gm()->m_pPlayerInfo; }

    // A skeleton pair under the given names (the skeleton enciphered as a data file).
    void writeSkeleton(const std::string& skeletonFile, const std::string& atlasFile,
                       const Json::Value& document = skeletonDocument()) {
        writeConfig(skeletonFile, document);
        writeResource(atlasFile, atlasText());
    }
    // A test that needs other bones or clips passes its own document, for example
    // animatedSkeleton(...), and keeps the default file names. Call it before creating the fighter
    // that should use it.
    void writeDefaultSkeleton(const Json::Value& document = skeletonDocument()) {
        writeSkeleton("totalAnimSL.json", "common_tex.atlas", document);
    }
    // Only the size matters to the tests: the width is what the weaponTexWidth uniform is checked
    // against.
    void writePicture(const std::string& name, int width = 4, int height = 4) {
        const std::vector<std::uint8_t> bytes = eng::makePlaceholderPng(width, height);
        // Built from the byte range and not from a C string, because a PNG contains zero bytes
        // that would cut the text short.
        writeResource(name, std::string(bytes.begin(), bytes.end()));
    }
    // The sources are empty programs; the skin tests look at file names and uniforms, not at what
    // is drawn.
    void writeShaders() {
        writeResource("shader/normal.vsh", "void main() {}\n");
        writeResource("shader/mix.fsh", "void main() {}\n");
    }
    // The file has to be written before the load reads it. The caller gives the name without
    // "res/", and must pair it with the type that loads this file, as nothing here checks that.
    void setConfig(int type, const std::string& file, const Json::Value& document) {
        writeConfig("res/" + file, document);
        gm()->loadConstData(type);
    }
    // A player record over the configuration written so far, with every table built.
    PlayerInfo* makePlayer() {
        // The record has to be set up first, as player() reads the manager's pointer.
        // Configuration written after this call does not reach the tables built here, so write it
        // beforehand.
        gm()->initPlayerInfo(nullptr);
        player()->loadConstJsonData();
        return player();
    }
};

}  // namespace fightertest
