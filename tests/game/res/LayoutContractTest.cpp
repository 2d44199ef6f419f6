// The sample layouts in the runtime resource folder: each one the game loads holds the
// widgets the screens look up, under the paths and with the kinds the screens use, and
// every picture, particle file and font a layout names is there.
#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/ImageHeader.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The kind a screen treats a widget as. `Node` asks only that the node exists.
enum class K { Node, Panel, Sprite, Image, Button, Text, BMFont, Atlas, Bar, Scroll, List, Particle };

// Gives the name used in failure messages. The enumerator's value is the index into the table, so
// the two lists must keep the same order and length: K::Node is 0 and reads "Node", K::Panel is 1
// and reads "Layout", K::Particle is 11 and reads "Particle". A kind added to K without a name at
// the same position would shift the names or read beyond the array.
const char* kindName(K kind) {
    static const char* names[] = {"Node",       "Layout",     "Sprite",     "ImageView",
                                  "Button",     "Text",       "TextBMFont", "TextAtlas",
                                  "LoadingBar", "ScrollView", "ListView",   "Particle"};
    return names[static_cast<int>(kind)];
}

// Tests the built node's real type with dynamic_cast, so a subclass passes for its base class.
// Where that would be too generous, as with panels and scroll views, the case also rejects the
// more specific type. The caller checks for null first, since a null node fails the other kinds
// but passes as K::Node.
bool isKind(eng::Node* node, K kind) {
    using namespace eng::ui;
    switch (kind) {
        case K::Node:
            return true;
        // A scroll view that is also a Layout would pass the first cast alone. The second cast
        // turns it away, so a contract asking for a plain panel fails if the layout has a scroll
        // view in its place.
        case K::Panel:
            return dynamic_cast<Layout*>(node) && !dynamic_cast<ScrollView*>(node);
        case K::Sprite:
            return dynamic_cast<eng::Sprite*>(node) != nullptr;
        case K::Image:
            return dynamic_cast<ImageView*>(node) != nullptr;
        case K::Button:
            return dynamic_cast<Button*>(node) != nullptr;
        case K::Text:
            return dynamic_cast<Text*>(node) != nullptr;
        case K::BMFont:
            return dynamic_cast<TextBMFont*>(node) != nullptr;
        case K::Atlas:
            return dynamic_cast<TextAtlas*>(node) != nullptr;
        case K::Bar:
            return dynamic_cast<LoadingBar*>(node) != nullptr;
        // The same narrowing one step further on: a list view is reported as K::List and not as
        // K::Scroll, so a contract has to name which of the two the screen expects.
        case K::Scroll:
            return dynamic_cast<ScrollView*>(node) && !dynamic_cast<ListView*>(node);
        case K::List:
            return dynamic_cast<ListView*>(node) != nullptr;
        case K::Particle:
            return dynamic_cast<eng::ParticleSystem*>(node) != nullptr;
    }
    // Reached only with a value outside the enumerators, as each listed kind returns from its own
    // case.
    return false;
}

// Children by name, one path segment at a time ("leftBar/power/bar"); scroll and list
// views answer for their inner container.
eng::Node* findPath(eng::Node* root, const std::string& path) {
    // The walk starts at the root and goes one level down for each segment, so "leftBar/power/bar"
    // takes three lookups. A widget with the right name at another depth isn't found. An empty
    // path yields the root itself, and a null root yields null.
    eng::Node* node = root;
    std::stringstream segments(path);
    std::string name;
    // The null test stands before the read, so the walk ends at the first missing segment: for
    // "hp/bar" without an "hp", the first lookup gives null and "bar" is never looked up.
    while (node && std::getline(segments, name, '/'))
        node = node->getChildByName(name);
    return node;
}

// One expectation: a path as findPath() reads it, relative to the layout's root, and the kind
// isKind() checks there. The name can stand beside eng::ui::Widget because the using directive for
// eng::ui is confined to the body of isKind().
struct Widget {
    const char* path;
    K kind;
};

// A layout file, named relative to the resource root, with its expectations. The table of these
// drives two tests, the widget lookup and the check of named files, so a new entry is covered by
// both. Parents have entries of their own beside their children, as with "hp" and "hp/bar", so a
// failure shows at which level the path breaks.
struct LayoutContract {
    const char* file;
    std::vector<Widget> widgets;
};

// clang-format off
const std::vector<LayoutContract> kContracts = {
    {"GameUI.csb",
     {{"debug", K::Button}, {"value", K::Node}, {"value/icon", K::Image}, {"value/txt", K::BMFont}, {"time", K::Node}, {"time/icon", K::Image}, {"time/txt", K::BMFont}, {"time/fade", K::BMFont}, {"follower", K::Image}, {"follower/hpbarbg", K::Image}, {"follower/hpbarbg/hpbar", K::Bar}, {"follower/power", K::Image}, {"follower/power/bar", K::Bar}, {"pauseBtn", K::Button}, {"leftBar", K::Node}, {"leftBar/avatar", K::Image}, {"leftBar/hpBarColor", K::Bar}, {"leftBar/hpBar", K::Bar}, {"leftBar/hpBar/par", K::Particle}, {"leftBar/power", K::Image}, {"leftBar/power/bar", K::Bar}, {"leftBar/power/bar/seg", K::Sprite}, {"leftBar/power/bar/seg2", K::Sprite}, {"leftBar/power/bar/icon", K::Image}, {"leftBar/power/bar/par", K::Particle}, {"leftBar/power/bar/par2", K::Particle}, {"leftBar/power/bar/par3", K::Particle}, {"leftBar/lev", K::BMFont}, {"leftBar/expbarbg", K::Image}, {"leftBar/expbarbg/par", K::Particle}, {"leftBar/expbar", K::Bar}, {"rightBar", K::Node}, {"rightBar/avatar", K::Image}, {"rightBar/hpBarColor", K::Bar}, {"rightBar/hpBar", K::Bar}, {"rightBar/hpBar/par", K::Particle}, {"rightBar/power", K::Image}, {"rightBar/power/bar", K::Bar}, {"rightBar/power/bar/seg", K::Sprite}, {"rightBar/power/bar/seg2", K::Sprite}, {"rightBar/power/bar/icon", K::Image}, {"rightBar/power/bar/par", K::Particle}, {"rightBar/power/bar/par2", K::Particle}, {"rightBar/power/bar/par3", K::Particle}, {"controlModeBtn", K::Button}, {"summonFellowBtn", K::Button}, {"summonFellowBtn/amountLabel", K::Text}, {"throwWeaponBtn", K::Button}, {"throwWeaponBtn/amountLabel", K::Text}, {"showPracticeEgBtn", K::Button}, {"clickHitView", K::Node}, {"clickHitView/clickBtn1", K::Button}, {"clickHitView/clickBtn2", K::Button}, {"clickHitView/clickBtn3", K::Button}}},
    {"MainScene.csb",
     {{"bg", K::Sprite}, {"mapLayout", K::Scroll}, {"rankLayout", K::Scroll}, {"scrollbg", K::Sprite}, {"scroll", K::Node}, {"icon", K::Node}, {"icon/avatar", K::Image}, {"icon/expbarbg", K::Sprite}, {"icon/expbarbg/par", K::Particle}, {"icon/expbar", K::Bar}, {"icon/lev", K::BMFont}, {"icon/bubble", K::Sprite}, {"gold", K::Node}, {"gold/txt", K::BMFont}, {"coin", K::Node}, {"coin/txt", K::BMFont}, {"hp", K::Node}, {"hp/bar", K::Bar}, {"hp/txt", K::BMFont}, {"hp/add", K::Button}, {"hp/time", K::BMFont}, {"btn_shop", K::Button}, {"btn_shop/txt", K::BMFont}, {"btn_shop/bubble", K::Sprite}, {"btn_kungfu", K::Button}, {"btn_kungfu/txt", K::BMFont}, {"btn_kungfu/bubble", K::Sprite}, {"btn_setting", K::Button}, {"btn_setting/txt", K::BMFont}, {"btn_setting/bubble", K::Sprite}, {"btn_banner", K::Button}, {"btn_banner/txt", K::BMFont}, {"btn_banner/bubble", K::Sprite}, {"btn_back", K::Button}, {"btn_back/txt", K::BMFont}, {"btn_back/bubble", K::Sprite}, {"btn_msg", K::Button}, {"btn_msg/txt", K::BMFont}, {"btn_msg/bubble", K::Sprite}}},
    {"MapLayer.csb",
     {{"level", K::Panel}, {"level/img", K::Image}, {"level/icon", K::Image}, {"level/light", K::Image}}},
    {"debugView.csb",
     {{"Btn0", K::Button}, {"Btn1", K::Button}, {"Btn2", K::Button}, {"Btn3", K::Button}, {"Btn4", K::Button}, {"Btn5", K::Button}, {"Btn6", K::Button}, {"Btn7", K::Button}, {"Btn8", K::Button}, {"Btn9", K::Button}, {"Btn10", K::Button}, {"Btn11", K::Button}}},
    {"mainscene/RecoverHP.csb",
     {{"txt", K::BMFont}, {"des", K::BMFont}, {"leftbtn", K::Button}, {"leftbtn/txt", K::BMFont}, {"leftbtn/icon", K::Image}, {"leftbtn/gold", K::BMFont}, {"rightbtn", K::Button}, {"rightbtn/txt", K::BMFont}, {"closebtn", K::Button}}},
    {"rate/View.csb",
     {{"bg", K::Sprite}, {"okBtn", K::Button}, {"okBtn/txt", K::BMFont}, {"colseBtn", K::Button}}},
    {"ui/battleUI/DebugUI.csb",
     {{"debugView", K::Panel}, {"debugView/candidateSkillLabel", K::Text}, {"debugView/testModeBtn", K::Button}, {"debugView/winBtn", K::Button}, {"debugView/nextSkillBtn", K::Button}, {"debugView/resetSkillBtn", K::Button}, {"debugView/speedBtn1", K::Button}, {"debugView/speedBtn2", K::Button}, {"debugView/speedBtn3", K::Button}, {"debugView/speedBtn4", K::Button}, {"debugView/addRoleBtn", K::Button}, {"debugView/roleAISwitchBtn", K::Button}, {"debugView/weaponSwitchBtn", K::Button}, {"debugView/addSkillPrecisionBtn", K::Button}, {"debugView/subSkillPrecisionBtn", K::Button}, {"debugView/speedLabel", K::Text}, {"debugView/curTestSkillLabel", K::Text}, {"debugView/curSoldierSkillPrecisionLabel", K::Text}}},
    {"ui/train/TrainMenuView.csb",
     {{"list", K::List}, {"list/pan", K::Panel}, {"list/pan/normal", K::Image}, {"list/pan/selected", K::Image}, {"list/pan/icon", K::Image}, {"list/pan/idx", K::BMFont}}},
    {"ver20ui/battlelose/View.csb",
     {{"title", K::Node}, {"title/lose", K::Sprite}, {"title/cloud", K::Node}, {"title/cloud/cloud1", K::Sprite}, {"title/cloud/cloud2", K::Sprite}, {"title/cloud/cloud3", K::Sprite}, {"title/cloud/cloud4", K::Sprite}, {"title/fan", K::Sprite}, {"bg", K::Node}, {"bg/adBtn", K::Button}, {"bg/adBtn/txt", K::BMFont}, {"bg/adBtn/time", K::BMFont}, {"bg/goldBtn", K::Button}, {"bg/goldBtn/txt", K::BMFont}, {"bg/goldBtn/time", K::BMFont}, {"bg/goldBtn/price", K::BMFont}, {"bg/homeBtn", K::Button}, {"bg/homeBtn/txt", K::BMFont}, {"bg/learnBtn", K::Button}, {"bg/learnBtn/txt", K::BMFont}, {"bg/restartBtn", K::Button}, {"bg/restartBtn/txt", K::BMFont}}},
    {"ver20ui/battlepause/View.csb",
     {{"bg", K::Node}, {"bg/resume", K::Button}, {"bg/resume/txt", K::BMFont}, {"bg/new", K::Button}, {"bg/new/txt", K::BMFont}, {"bg/exit", K::Button}, {"bg/exit/txt", K::BMFont}, {"bg/edge", K::Image}, {"title", K::Node}, {"title/pause", K::Sprite}, {"title/cloud", K::Node}, {"title/cloud/cloud1", K::Sprite}, {"title/cloud/cloud2", K::Sprite}, {"title/cloud/cloud3", K::Sprite}, {"title/fan", K::Sprite}}},
    {"ver20ui/battlewin/View.csb",
     {{"bg", K::Node}, {"bg/scroll", K::Scroll}, {"title", K::Node}, {"title/ko", K::Sprite}, {"title/cloud", K::Node}, {"title/cloud/cloud1", K::Sprite}, {"title/cloud/cloud2", K::Sprite}, {"title/cloud/cloud3", K::Sprite}, {"title/cloud/cloud4", K::Sprite}, {"title/fan", K::Sprite}, {"videocover", K::Panel}, {"videocover/bg", K::Sprite}, {"videocover/ok", K::Button}, {"videocover/ok/txt", K::BMFont}, {"videocover/ytbBtn", K::Button}, {"videocover/insBtn", K::Button}, {"videocover/twBtn", K::Button}, {"videocover/fbBtn", K::Button}, {"videobg", K::Panel}, {"ad", K::Button}, {"ad/txt", K::BMFont}, {"close", K::Button}, {"close/txt", K::BMFont}}},
    {"ver20ui/follower/View.csb",
     {{"bg", K::Sprite}, {"time", K::BMFont}, {"boss", K::Node}, {"boss/icon", K::Sprite}, {"panel", K::Node}, {"panel/item", K::Image}, {"panel/item/border", K::Sprite}, {"desTxt", K::BMFont}, {"okBtn", K::Button}, {"okBtn/txt", K::BMFont}, {"closeBtn", K::Button}}},
    {"ver20ui/kungfu/Upgrade.csb",
     {{"titleimg", K::Sprite}, {"stage", K::Panel}, {"levLab", K::BMFont}, {"levTxt", K::BMFont}, {"atkLab", K::BMFont}, {"atkTxt", K::BMFont}, {"defLab", K::BMFont}, {"defTxt", K::BMFont}, {"atkTxtVar", K::BMFont}, {"defTxtVar", K::BMFont}, {"coinbg", K::Image}, {"coinbg/icon", K::Image}, {"coinbg/coin", K::BMFont}, {"btnOK", K::Button}, {"btnOK/title", K::BMFont}, {"btnOK/time", K::BMFont}, {"btnclose", K::Button}}},
    {"ver20ui/kungfu/View.csb",
     {{"title", K::Sprite}, {"scroll", K::Scroll}, {"scroll/stage", K::Panel}, {"scroll/stage/guide", K::BMFont}, {"scroll/kungfu", K::Panel}, {"scroll/kungfu/book", K::Image}, {"scroll/kungfu/lineH", K::Sprite}, {"scroll/kungfu/nametxt", K::BMFont}, {"scroll/kungfu/border", K::Sprite}, {"scroll/kungfu/border2", K::Sprite}, {"scroll/kungfu/levbg", K::Image}, {"scroll/kungfu/levbg/txt", K::BMFont}, {"scroll/kungfu/time", K::Image}, {"scroll/kungfu/time/txt", K::BMFont}, {"scroll/kungfu/btn", K::Button}, {"scroll/kungfu/btn/coin", K::Image}, {"scroll/kungfu/btn/coin/txt", K::BMFont}, {"scroll/kungfu/btn/fast", K::Image}, {"scroll/kungfu/btn/fast/destxt", K::BMFont}, {"scroll/kungfu/btn/fast/iconad", K::Image}, {"scroll/kungfu/btn/fast/icongold", K::Image}, {"scroll/kungfu/btn/fast/price", K::BMFont}, {"scroll/kungfu/btn/destxt", K::BMFont}, {"scroll/kungfu/btn/locktxt", K::BMFont}, {"btnclose", K::Button}}},
    {"ver20ui/kungfuGuide/View.csb",
     {{"close", K::Button}, {"close/txt", K::BMFont}, {"model", K::Panel}, {"model/icon", K::Image}, {"model/new", K::Sprite}, {"model/border", K::Sprite}, {"indexLab", K::BMFont}, {"skillList", K::Scroll}, {"kungfuBtn", K::Button}, {"kungfuBtn/icon", K::Image}, {"girdLayer", K::Node}, {"kungfuPage", K::Node}, {"kungfuTitle", K::Node}, {"kungfuTitle/txt", K::BMFont}}},
    {"ver20ui/levelup/View.csb",
     {{"bg", K::Node}, {"bg/videobg", K::Node}, {"bg/videobg/txt", K::BMFont}, {"bg/videobg/videoEdge", K::Panel}, {"bg/list1", K::List}, {"bg/list1/mode", K::Panel}, {"bg/list1/mode/lab", K::BMFont}, {"bg/list1/mode/txt", K::BMFont}, {"lev", K::Node}, {"lev/txt", K::Atlas}, {"okBtn", K::Button}, {"okBtn/txt", K::BMFont}, {"title", K::Node}, {"title/fan", K::Sprite}, {"title/icon", K::Sprite}, {"title/line1", K::Sprite}, {"title/line2", K::Sprite}, {"title/ribbon", K::Sprite}}},
    {"ver20ui/profile/View.csb",
     {{"tipbg", K::Image}, {"tipbg/txt", K::BMFont}, {"title", K::Sprite}, {"stage", K::Node}, {"shareMenu", K::Node}, {"colorMenu", K::Node}, {"colorMenu/btnColor", K::Button}, {"colorMenu/btnRandom", K::Button}, {"weaponIcon", K::Image}, {"close", K::Button}, {"btnweapon", K::Button}, {"btnweapon/txt", K::BMFont}, {"btnweapon/bubble", K::Sprite}, {"btninfo", K::Button}, {"btninfo/txt", K::BMFont}, {"btnskin", K::Button}, {"btnskin/txt", K::BMFont}, {"btndata", K::Button}, {"btndata/txt", K::BMFont}, {"info", K::Node}, {"info/hpTxt", K::BMFont}, {"info/levTxt", K::BMFont}, {"info/expTxt", K::BMFont}, {"info/atkTxt", K::BMFont}, {"info/powerTxt", K::BMFont}, {"info/nameTxt", K::Text}, {"info/kungfuList", K::Scroll}, {"info/kungfuList/model", K::Panel}, {"info/kungfuList/model/icon", K::Image}, {"info/kungfuList/model/name", K::BMFont}, {"info/kungfuList/model/border", K::Sprite}, {"info/kungfuList/model/lineH", K::Sprite}, {"info/kungfuList/model/lineV", K::Sprite}, {"skin", K::Node}, {"skin/list", K::List}, {"skin/list/item", K::Panel}, {"skin/list/item/name", K::Text}, {"skin/list/item/bg", K::Image}, {"skin/list/item/body", K::Image}, {"skin/list/item/body/icon", K::Image}, {"skin/list/item/body/bg", K::Sprite}, {"skin/list/item/leg", K::Image}, {"skin/list/item/leg/icon", K::Image}, {"skin/list/item/leg/bg", K::Sprite}, {"skin/list/item/arm", K::Image}, {"skin/list/item/arm/icon", K::Image}, {"skin/list/item/arm/bg", K::Sprite}, {"color", K::Node}, {"color/list", K::Scroll}, {"color/list/item", K::Image}, {"color/list/item/icon", K::Sprite}, {"color/list/item/border", K::Sprite}, {"weapon", K::Node}, {"weapon/btnGlove", K::Button}, {"weapon/btnGlove/txt", K::BMFont}, {"weapon/btnGlove/bubble", K::Sprite}, {"weapon/btnDao", K::Button}, {"weapon/btnDao/txt", K::BMFont}, {"weapon/btnDao/bubble", K::Sprite}, {"weapon/btnSword", K::Button}, {"weapon/btnSword/txt", K::BMFont}, {"weapon/btnSword/bubble", K::Sprite}, {"weapon/btnSpear", K::Button}, {"weapon/btnSpear/txt", K::BMFont}, {"weapon/btnSpear/bubble", K::Sprite}, {"weapon/btnCudgel", K::Button}, {"weapon/btnCudgel/txt", K::BMFont}, {"weapon/btnCudgel/bubble", K::Sprite}, {"weapon/btnDart", K::Button}, {"weapon/btnDart/txt", K::BMFont}, {"weapon/btnDart/bubble", K::Sprite}, {"weapon/list", K::Scroll}, {"weapon/list/one", K::Image}, {"weapon/list/one/icon", K::Image}, {"weapon/list/one/new", K::Sprite}, {"weapon/list/one/bg", K::Sprite}, {"weapon/list/one/txt", K::BMFont}, {"weapon/list/one/dmglab", K::Text}, {"weapon/list/one/durlab", K::Text}, {"weapon/list/one/dmgtxt", K::BMFont}, {"weapon/list/one/durtxt", K::BMFont}, {"weapon/list/gloves", K::Image}, {"weapon/list/gloves/icon", K::Image}, {"weapon/list/gloves/new", K::Sprite}, {"weapon/list/gloves/bg", K::Sprite}, {"weapon/list/gloves/txt", K::BMFont}, {"weapon/list/gloves/dmglab", K::Text}, {"weapon/list/gloves/durlab", K::Text}, {"weapon/list/gloves/dmgtxt", K::BMFont}, {"weapon/list/gloves/durtxt", K::BMFont}, {"weapon/list/throwingWeapon", K::Image}, {"weapon/list/throwingWeapon/icon", K::Image}, {"weapon/list/throwingWeapon/new", K::Sprite}, {"weapon/list/throwingWeapon/bg", K::Sprite}, {"weapon/list/throwingWeapon/txt", K::BMFont}, {"weapon/list/throwingWeapon/dmglab", K::Text}, {"weapon/list/throwingWeapon/durlab", K::Text}, {"weapon/list/throwingWeapon/dmgtxt", K::BMFont}, {"weapon/list/throwingWeapon/durtxt", K::BMFont}, {"data", K::Node}, {"data/lab_0", K::BMFont}, {"data/lab_1", K::BMFont}, {"data/lab_2", K::BMFont}, {"data/lab_3", K::BMFont}, {"data/lab_4", K::BMFont}, {"data/lab_5", K::BMFont}, {"data/lab_6", K::BMFont}, {"data/lab_7", K::BMFont}, {"data/lab_8", K::BMFont}, {"data/lab_9", K::BMFont}, {"data/lab_10", K::BMFont}, {"data/txt_0", K::BMFont}, {"data/txt_1", K::BMFont}, {"data/txt_2", K::BMFont}, {"data/txt_3", K::BMFont}, {"data/txt_4", K::BMFont}, {"data/txt_5", K::BMFont}, {"data/txt_6", K::BMFont}, {"data/txt_7", K::BMFont}, {"data/txt_8", K::BMFont}, {"data/txt_9", K::BMFont}, {"data/txt_10", K::BMFont}}},
    {"ver20ui/rank/Alert.csb",
     {{"reward", K::BMFont}, {"namebg", K::Image}, {"name", K::BMFont}, {"icon", K::Image}, {"okbtn", K::Button}, {"okbtn/txt", K::BMFont}, {"okbtn/coin", K::BMFont}}},
    {"ver20ui/rank/RankLayer.csb",
     {{"bg", K::Sprite}, {"item", K::Button}, {"item/icon", K::Image}, {"item/lev", K::BMFont}, {"item/name", K::Text}, {"page", K::Node}, {"page/list", K::List}, {"page/list/title", K::Panel}, {"page/list/title/txt", K::BMFont}, {"page/list/model", K::Panel}, {"page/list/model/head", K::Node}, {"page/list/model/head/icon", K::Image}, {"page/list/model/name", K::Text}, {"page/list/model/atk", K::Button}, {"page/list/model/time", K::BMFont}}},
    {"ver20ui/ready/View.csb",
     {{"bg", K::Sprite}, {"time", K::BMFont}, {"list", K::Node}, {"list/item", K::Image}, {"list/item/icon", K::Image}, {"list/item/bubble", K::Sprite}, {"list/item/bubble/txt", K::BMFont}, {"list/item/light", K::Sprite}, {"list/item/border", K::Sprite}, {"desTxt", K::BMFont}, {"okBtn", K::Button}, {"okBtn/txt", K::BMFont}, {"closeBtn", K::Button}, {"leftimg1", K::Sprite}, {"leftimg2", K::Sprite}, {"leftimg3", K::Sprite}, {"leftimg4", K::Sprite}}},
    {"ver20ui/round/View.csb",
     {{"light", K::Sprite}, {"l1", K::Sprite}, {"l2", K::Sprite}, {"p1", K::Sprite}, {"p2", K::Sprite}, {"s", K::Sprite}, {"v", K::Sprite}}},
    {"ver20ui/seting/View.csb",
     {{"title", K::Sprite}, {"bgmItem", K::Panel}, {"bgmItem/bar", K::Sprite}, {"bgmItem/dot", K::Sprite}, {"bgmItem/txt", K::BMFont}, {"effectItem", K::Panel}, {"effectItem/bar", K::Sprite}, {"effectItem/dot", K::Sprite}, {"effectItem/txt", K::BMFont}, {"keyboardItem", K::Panel}, {"keyboardItem/bar", K::Sprite}, {"keyboardItem/dot", K::Sprite}, {"keyboardItem/txt", K::BMFont}, {"desTxt2", K::BMFont}, {"desTxt3", K::BMFont}, {"menu1", K::Panel}, {"menu1/txt", K::BMFont}, {"menu2", K::Panel}, {"menu2/txt", K::BMFont}, {"menu2/bubble", K::Sprite}, {"menu3", K::Panel}, {"menu3/txt", K::BMFont}, {"btnclose", K::Button}, {"fbTxt", K::BMFont}, {"btnfb", K::Button}, {"fbicon", K::Sprite}, {"btn1", K::Button}, {"btn2", K::Button}, {"btn3", K::Button}}},
    {"ver20ui/shop/shop.csb",
     {{"title", K::Sprite}, {"menu", K::Node}, {"menu/tab1", K::Button}, {"menu/tab1/txt", K::BMFont}, {"menu/tab3", K::Button}, {"menu/tab3/txt", K::BMFont}, {"menu/tab4", K::Button}, {"menu/tab4/txt", K::BMFont}, {"menu/tab5", K::Button}, {"menu/tab5/txt", K::BMFont}, {"close", K::Button}, {"scroll_1", K::Scroll}, {"scroll_1/coinmodel", K::Image}, {"scroll_1/coinmodel/buy", K::Button}, {"scroll_1/coinmodel/buy/icon", K::Image}, {"scroll_3", K::Scroll}, {"scroll_3/model", K::Image}, {"scroll_3/model/icon", K::Image}, {"scroll_3/model/name", K::BMFont}, {"scroll_3/model/buy", K::Button}, {"scroll_3/model/buy/txt", K::BMFont}, {"scroll_3/model/flag", K::Image}, {"scroll_4", K::Scroll}, {"scroll_4/model1", K::Image}, {"scroll_4/model1/icon", K::Image}, {"scroll_4/model1/flag", K::Image}, {"scroll_4/model1/buy", K::Button}, {"scroll_4/model1/buy/txt", K::BMFont}, {"scroll_4/model1/buy_coin", K::Button}, {"scroll_4/model1/buy_coin/txt", K::BMFont}, {"scroll_4/model2", K::Image}, {"scroll_4/model2/icon", K::Image}, {"scroll_4/model2/flag", K::Image}, {"scroll_4/model2/buy", K::Button}, {"scroll_4/model2/buy/txt", K::BMFont}, {"scroll_4/model2/buy_coin", K::Button}, {"scroll_4/model2/buy_coin/txt", K::BMFont}, {"scroll_5", K::Scroll}, {"scroll_5/model", K::Image}, {"scroll_5/model/body", K::Image}, {"scroll_5/model/leg", K::Image}, {"scroll_5/model/buy", K::Button}, {"scroll_5/model/flag", K::Image}}},
    {"ver20ui/task/View.csb",
     {{"bg", K::Sprite}, {"title", K::BMFont}, {"btn1", K::Panel}, {"btn1/bg", K::Button}, {"btn2", K::Panel}, {"btn2/bg", K::Button}, {"btn3", K::Panel}, {"btn3/bg", K::Button}, {"star_1", K::Node}, {"star_1/star", K::Image}, {"star_2", K::Node}, {"star_2/star", K::Image}, {"star_3", K::Node}, {"star_3/star", K::Image}, {"desLab", K::BMFont}, {"panel", K::Node}, {"panel/shadow", K::Sprite}, {"panel/icon", K::Image}, {"okbtn", K::Button}, {"okbtn/txt", K::BMFont}}},
};
// clang-format on

class SampleLayoutTest : public gametest::GameTest {
  protected:
    // The resource root is set after the base class has finished its own set-up, so it is the one
    // in force when the test body starts. The loader and the file lookups below take names
    // relative to it.
    void SetUp() override {
        GameTest::SetUp();
        eng::FileUtils::getInstance()->setResourceRoot(INKFIST_RES_DIR);
    }

    // Reads the layout as plain JSON, past the loader. The tests compare this declared form with
    // the nodes the loader builds, which shows differences that the nodes alone couldn't reveal,
    // such as the name of a picture.
    static Json::Value layoutDocument(const std::string& file) {
        std::ifstream in(fs::path(INKFIST_RES_DIR) / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return parseJson(text.str());
    }

    // Takes the size from the picture's own bytes. The result is empty in two cases: the name
    // can't be resolved, which is tested first so that no read is tried, or the bytes have no
    // readable image header. Callers treat both as a failure, so a damaged picture counts the same
    // as a missing one.
    static std::optional<eng::PixelSize> pictureSize(const std::string& name) {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        if (files->fullPathForFilename(name).empty()) return std::nullopt;
        return eng::readImageSize(files->getDataFromFile(name));
    }
};

// Builds each layout through the real loader and walks to the listed paths. The checks on single
// widgets are EXPECT, so one run reports the misses of a whole layout; only a layout that can't be
// built at all ends the test. The loader's log lines are turned into failures at the end, because
// a skipped picture or font need not leave a widget missing.
TEST_F(SampleLayoutTest, EveryLayoutHoldsTheWidgetsTheScreensLookUp) {
    for (const LayoutContract& contract : kContracts) {
        SCOPED_TRACE(contract.file);
        // The pool belongs to one pass of the loop and is opened before the layout is built, so
        // the nodes autoreleased during this pass go at its end and don't pile up over the table.
        eng::AutoreleasePool pool;
        eng::Node* root = eng::ui::LayoutLoader::createNode(contract.file);
        ASSERT_NE(root, nullptr);
        for (const Widget& widget : contract.widgets) {
            eng::Node* node = findPath(root, widget.path);
            EXPECT_NE(node, nullptr) << widget.path;
            // The guard lets the loop go on after a missing widget and keeps null away from
            // isKind(), which would accept it for K::Node.
            if (node) {
                EXPECT_TRUE(isKind(node, widget.kind))
                    << widget.path << " is not a " << kindName(widget.kind);
            }
        }
    }
    // The loader logs every picture, font, sheet or element type it cannot make.
    for (const std::string& line : logLines())
        ADD_FAILURE() << line;
}

// The scene records name their stage layouts; each needs the six background tiles, and
// every tile shows a picture of the stage's own folder.
TEST_F(SampleLayoutTest, EveryStageLayoutOfTheSceneRecordsHasItsSixTiles) {
    // The scene records are read from the source tree, while the layouts they name are loaded from
    // the resource folder, so the test ties the two together.
    std::ifstream in(fs::path(INKFIST_SOURCE_DIR) / "res/config/levelConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    const Json::Value levels = parseJson(text.str());
    ASSERT_TRUE(levels.isObject());
    int stages = 0;
    // An iterator is used in place of a range loop because the record's key, it.name(), is needed
    // for the trace.
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        // The record holds the layout's name without its extension.
        const std::string file = (*it)["csb_file_name"].asString() + ".csb";
        // The closing slash makes the later prefix test exact: "stage1/" doesn't match a picture
        // in "stage10/", whereas "stage1" would.
        const std::string folder = (*it)["dir"].asString() + "/";
        SCOPED_TRACE(it.name() + ": " + file);
        eng::AutoreleasePool pool;
        eng::Node* stage = eng::ui::LayoutLoader::createNode(file);
        ASSERT_NE(stage, nullptr);
        // The built nodes answer for type and width; the picture names are taken from the
        // document. Only the root's direct children are read.
        const Json::Value tiles = layoutDocument(file)["root"]["children"];
        // The tiles are looked up as "b0" to "b5". A missing one ends the test, since the checks
        // after it use the node.
        for (int i = 0; i < 6; ++i) {
            std::string name = "b";
            name += std::to_string(i);
            eng::Node* tile = stage->getChildByName(name);
            ASSERT_NE(tile, nullptr) << name;
            EXPECT_NE(dynamic_cast<eng::Sprite*>(tile), nullptr) << name;
            EXPECT_EQ(tile->getContentSize().width, 2048) << name;
        }
        // This loop covers the root's direct children, not just the six named tiles. A child
        // without an "image" gives an empty string, which doesn't begin with the folder, so adding
        // a child without a picture to a stage layout fails here.
        for (const Json::Value& tile : tiles) {
            const std::string image = tile["image"].asString();
            // Searching backwards from position 0 can match only at the very start, so the result
            // is 0 when the name begins with the folder and npos otherwise.
            EXPECT_EQ(image.rfind(folder, 0), 0u) << image;
            // Each call gives an empty optional for a picture that is missing or has no readable
            // header, and the condition needs a size from all three.
            EXPECT_TRUE(pictureSize(folder + "bg_0.png") && pictureSize(folder + "bg_1.png") &&
                        pictureSize(folder + "bg_2.png"));
        }
        ++stages;
    }
    // The exact count keeps an empty or shortened record file from passing with nothing checked.
    // It has to change together with the number of records.
    EXPECT_EQ(stages, 10);
}

// Checks two properties that the widget contracts don't cover: whether a widget starts out
// visible, and in which order two siblings stand. A screen can find its widgets under the right
// names and still open wrongly if either one changes.
TEST_F(SampleLayoutTest, StartingVisibilityAndOrderTheScreensRelyOn) {
    // The path has the same form as in the contracts, and visible is the flag expected right after
    // loading, before a screen has touched the node.
    struct Case {
        const char* file;
        const char* path;
        bool visible;
    };
    // The hub never hides its PvP buttons itself; the PvP page opens hidden; the
    // fellow-bar template and the tap buttons are shown only by the battle.
    const Case cases[] = {
        {"MainScene.csb", "btn_back", false}, {"MainScene.csb", "btn_msg", false},
        {"MainScene.csb", "btn_shop", true},  {"ver20ui/rank/RankLayer.csb", "page", false},
        {"GameUI.csb", "follower", false},    {"GameUI.csb", "clickHitView", false},
        {"GameUI.csb", "leftBar", true},      {"ver20ui/profile/View.csb", "info", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.path);
        eng::AutoreleasePool pool;
        // The loader's result goes straight into findPath(), which passes a null root through as
        // null, so the one assertion below catches both a layout that failed to load and a path
        // that isn't there.
        eng::Node* node = findPath(eng::ui::LayoutLoader::createNode(c.file), c.path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->isVisible(), c.visible);
    }

    // Setting up the weapons page draws into the weapon picture, so the picture comes first.
    eng::AutoreleasePool pool;
    eng::Node* profile = eng::ui::LayoutLoader::createNode("ver20ui/profile/View.csb");
    ASSERT_NE(profile, nullptr);
    // Taken by reference, because the iterators found below are compared with each other and with
    // end(), which is valid only within one and the same container. The child list must not change
    // until the last comparison.
    const auto& children = profile->getChildren();
    // Finds the first direct child with the name and returns its position, or end() if there is
    // none.
    auto at = [&](const char* name) {
        return std::find_if(children.begin(), children.end(),
                            [&](eng::Node* n) { return n->getName() == name; });
    };
    // Both positions are checked against end() before they are compared. Without this a missing
    // "weapon" would pass: its position would be end(), and a "weaponIcon" at index 3 lies before
    // that.
    ASSERT_NE(at("weaponIcon"), children.end());
    ASSERT_NE(at("weapon"), children.end());
    EXPECT_LT(at("weaponIcon"), at("weapon"));
}

// Every picture, particle file and font a layout names is in the folder; a picture built
// at its own size shows the size of the placeholder file.
TEST_F(SampleLayoutTest, EveryFileALayoutNamesIsThereWithItsSize) {
    // Each layout is walked twice at once, as the document that names the files and as the tree of
    // nodes built from it, so that a declared picture can be compared with the size its node
    // really has.
    for (const LayoutContract& contract : kContracts) {
        SCOPED_TRACE(contract.file);
        eng::AutoreleasePool pool;
        eng::Node* root = eng::ui::LayoutLoader::createNode(contract.file);
        ASSERT_NE(root, nullptr);
        // The work still to be done, as pairs of a built node and the element that describes it.
        // It starts with the root; each pass takes the last pair and adds one for each child, so
        // the walk goes depth first without recursion and ends when the list is empty.
        std::vector<std::pair<eng::Node*, Json::Value>> pending = {
            {root, layoutDocument(contract.file)["root"]}};
        while (!pending.empty()) {
            // The pair is copied out before it is removed. A reference would point into the entry
            // that pop_back() destroys on the next line.
            auto [node, element] = pending.back();
            pending.pop_back();
            const std::string where = element["name"].asString();
            // Pictures for the pressed and disabled states and for backgrounds have to exist and
            // be readable too; an element that doesn't name one of them is passed over.
            for (const char* key : {"image", "pressedImage", "disabledImage", "backgroundImage"}) {
                if (!element.isMember(key)) continue;
                const auto size = pictureSize(element[key].asString());
                // An assertion rather than an expectation, because the size is dereferenced
                // further down.
                ASSERT_TRUE(size.has_value()) << where << ": " << element[key].asString();
                const std::string type = element["type"].asString();
                // The size is compared only where the picture decides it: for the main "image", on
                // the three types listed, and without a "size" of the element's own. So a 64 by 32
                // picture must give a 64 by 32 node, while a button with a declared size may
                // stretch its picture, and its pressed picture may have other dimensions.
                if (std::string(key) == "image" && !element.isMember("size") &&
                    (type == "Sprite" || type == "ImageView" || type == "Button")) {
                    EXPECT_EQ(node->getContentSize().width, size->width) << where;
                    EXPECT_EQ(node->getContentSize().height, size->height) << where;
                }
            }
            // For particle files and fonts it is enough that the name resolves to a path; their
            // contents aren't opened here. Nothing below depends on the result, so the walk
            // continues after a miss.
            for (const char* key : {"file", "font"}) {
                if (!element.isMember(key)) continue;
                EXPECT_FALSE(
                    eng::FileUtils::getInstance()->fullPathForFilename(element[key].asString()).empty())
                    << where << ": " << element[key].asString();
            }
            // A particle file can be found and still give a system without a picture, so the built
            // node is asked for its texture as well. The node's type is used here, not the "type"
            // in the document.
            if (auto* particles = dynamic_cast<eng::ParticleSystem*>(node)) {
                EXPECT_NE(particles->getTexture(), nullptr) << where;
            }
            // An element without "children" gives an empty loop, which is where a branch of the
            // walk ends.
            for (const Json::Value& child : element["children"]) {
                // Element and node are paired by name, not by position, so siblings need distinct
                // names for each to be checked against its own node.
                eng::Node* built = node->getChildByName(child["name"].asString());
                // The node is used without a further test when its pair is taken from the list, so
                // null must not get in.
                ASSERT_NE(built, nullptr) << child["name"].asString();
                // The child element is copied into the list. It has to be, since the parent
                // element it belongs to is a local copy that ends with this pass.
                pending.emplace_back(built, child);
            }
        }
    }
}

}  // namespace
