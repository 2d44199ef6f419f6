/*
 * Picks at most one guided step or prompt for the hub at each check and shows it. check() reads
 * the player and the hub into a plain HubGuideFacts, choose() decides from those values alone, and
 * one of the show functions then acts on the result. The overlay handlers run later, at the tap,
 * so they hold only the hub and look their targets up again. The guided steps also clear
 * MainScene::m_rankScene, and the weapon and style guides set the player's forceGuideStep before
 * their overlay appears.
 */
#include "screens/HubGuidedSteps.h"

#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "menus/ForceGuideStep.h"
#include "menus/RateView.h"
#include "screens/GuideViewLayer.h"
#include "screens/MainScene.h"
#include "screens/MapLayer.h"

namespace hubguide {

namespace {

// Null when there is no manager or it holds no player; check() then stops before any fact is read.
PlayerInfo* player() {
    GM::GameManager* gm = GM::GameManager::sharedManager();
    return gm ? gm->m_pPlayerInfo : nullptr;
}

// The learned count is made signed before the comparison, because against an unsigned count a
// negative maximum would turn into a huge one and pass. With 1 learned, 2 unlearned, none in
// learning and a maximum of 3 the guide applies; with a maximum of 1 it does not.
bool learnGuideApplies(const HubGuideFacts& f) {
    return f.unlearned > 0 && !f.learnDone && f.learned <= 1 &&
           static_cast<long long>(f.learned) < f.maxKungfuCount && f.learning == 0;
}

// Needs two learned styles where learnGuideApplies() accepts at most one, so the two can never
// hold together.
bool changeGuideApplies(const HubGuideFacts& f) {
    return f.learned >= 2 && !f.changeDone;
}

HubGuideFacts readFacts(PlayerInfo& p, bool newWeaponForStyle, const MainScene& hub) {
    HubGuideFacts f;
    f.firstLevelDone = recordFlag(p, "RD301");
    f.learnDone = recordFlag(p, "RD305");
    f.changeDone = recordFlag(p, "RD306");
    f.weaponDone = recordFlag(p, "RD307");
    f.forceGuideStep = p.forceGuideStep;
    f.newWeaponForStyle = newWeaponForStyle;
    f.learned = p.getSkillBookLearnedArray().size();
    f.unlearned = p.getSkillBookUNLearnedArray().size();
    f.learning = p.getSkillBookLearningArray().size();
    f.maxKungfuCount = p.getMaxKungfuCount();
    // The targets are kept only as present or absent, so choose() needs no live hub; the show
    // functions fetch the nodes again.
    f.hasAvatarPanel = hub.getIconNode() != nullptr;
    f.hasStyleButton = hub.getButton(kStyleButton) != nullptr;
    f.seventhMapUnlocked = p.getBattleMapUnlockValue(kRateLevel);
    return f;
}

// A tapped overlay has let go of its children and is only waiting to leave.
bool guideOverlayShowing(const MainScene& hub) {
    for (const eng::Node* child : hub.getChildren())
        if (dynamic_cast<const GuideViewLayer*>(child) && child->getChildrenCount() > 0) return true;
    return false;
}

// Where a due step has nothing to point at, the log says why nothing shows.
void logMissingTargets(HubGuideFacts facts) {
    // The facts are a copy, so a missing target can be switched on here to ask choose() what would
    // have been due with it.
    if (!facts.hasAvatarPanel) {
        facts.hasAvatarPanel = true;
        if (choose(facts) == HubGuidedStep::Weapon)
            eng::log("hub: the weapon guide is due but the hub has no avatar panel \"icon\"; not shown");
    }
    // The avatar panel counts as present by now. If both targets are missing and a weapon guide is
    // due, choose() answers Weapon again and only the first message is logged.
    if (!facts.hasStyleButton) {
        facts.hasStyleButton = true;
        const HubGuidedStep step = choose(facts);
        if (step == HubGuidedStep::LearnStyle || step == HubGuidedStep::ChangeStyle)
            eng::log("hub: a style guide is due but the hub has no button \"%s\"; not shown", kStyleButton);
    }
}

HubGuidedStep showFirstLevel(MainScene& hub) {
    MapLayer* map = hub.getTaskMap();
    eng::Node* lantern = map ? map->getFirstItem() : nullptr;
    if (!lantern) {
        eng::log("hub: the first-level guide is due but the level map has no first lantern; not shown");
        return HubGuidedStep::None;
    }
    MainScene::m_rankScene = false;
    MainScene* at = &hub;  // the overlay is the hub's child, so the hub outlives its handler
    GuideViewLayer::show(lantern, "RD301", [at] {
        // The map and its lantern are looked up afresh at the tap, so the handler does not rely on
        // the node found when the overlay was made.
        MapLayer* taskMap = at->getTaskMap();
        if (eng::Node* first = taskMap ? taskMap->getFirstItem() : nullptr) taskMap->selectLevelstage(first);
    });
    return HubGuidedStep::FirstLevel;
}

// Relies on choose() having returned Weapon, which it does only when the hub has its icon node.
HubGuidedStep showWeapon(MainScene& hub, PlayerInfo& p) {
    p.forceGuideStep = ForceGuideWeapon;
    MainScene::m_rankScene = false;
    MainScene* at = &hub;
    GuideViewLayer::show(hub.getIconNode(), "RD307", [at] { at->openProfile(); });
    return HubGuidedStep::Weapon;
}

// Expects LearnStyle or ChangeStyle; any other step would be treated as a change. The button
// exists here because choose() tests hasStyleButton before it returns either.
HubGuidedStep showStyleGuide(MainScene& hub, PlayerInfo& p, HubGuidedStep step) {
    const bool learn = step == HubGuidedStep::LearnStyle;
    p.forceGuideStep = learn ? ForceGuideLearnKungfu : ForceGuideChangeKungfu;
    MainScene::m_rankScene = false;
    MainScene* at = &hub;
    GuideViewLayer::show(hub.getButton(kStyleButton), learn ? "RD305" : "RD306", [at] {
        if (eng::ui::Button* button = at->getButton(kStyleButton))
            if (eng::Node* bubble = button->getChildByName("bubble")) bubble->setVisible(false);
        at->openStylesScreen();
    });
    return step;
}

void showRatePrompt(MainScene& hub) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    if (settings->getBoolForKey(kRateShownKey, false)) {
        RateView::show(&hub, false);
        return;
    }
    // The first prompt passes true and the later ones false. The flag is stored and flushed at
    // once, so that the next start can find it.
    RateView::show(&hub, true);
    settings->setBoolForKey(kRateShownKey, true);
    if (!settings->flush()) eng::log("hub: the settings store could not be written after the rate prompt");
}

}  // namespace

bool recordFlag(PlayerInfo& player, const std::string& key) {
    return jsonread::getBool(player.getRecordData(), key);
}

// The order of the tests is the priority. An unfinished first level hides everything else, and a
// pending upgrade comes before the weapon guide, which itself waits for ForceGuideNone. The style
// guides do not look at forceGuideStep.
HubGuidedStep choose(const HubGuideFacts& f) {
    if (!f.firstLevelDone) return HubGuidedStep::FirstLevel;
    if (f.forceGuideStep == ForceGuideUpgradeKungfu) return HubGuidedStep::UpgradeStyle;
    if (!f.weaponDone && f.newWeaponForStyle && f.forceGuideStep == ForceGuideNone && f.hasAvatarPanel)
        return HubGuidedStep::Weapon;
    // A due style guide without its button falls through to the rate prompt instead of blocking
    // it.
    if (learnGuideApplies(f)) {
        if (f.hasStyleButton) return HubGuidedStep::LearnStyle;
    } else if (changeGuideApplies(f) && f.hasStyleButton) {
        return HubGuidedStep::ChangeStyle;
    }
    if (f.seventhMapUnlocked) return HubGuidedStep::RatePrompt;
    return HubGuidedStep::None;
}

HubGuidedStep check(MainScene& hub) {
    GM::PUSH::checkNotification();
    PlayerInfo* p = player();
    if (!p) return HubGuidedStep::None;
    const bool newWeaponForStyle = p->hasNewWeapon();
    // The bubble is refreshed before the early returns below, so it stays current even while the
    // chest box is open or an overlay is showing.
    if (eng::Node* icon = hub.getIconNode())
        if (eng::Node* bubble = icon->getChildByName("bubble"))
            bubble->setVisible(p->hasNewWeaponWithType(""));
    if (hub.getChildByName(kOpenBoxName)) return HubGuidedStep::None;
    // Only the living hub guides: an older one may still be on its way out, and the
    // overlay always goes onto the living one.
    if (MainScene::getCurrent() != &hub) return HubGuidedStep::None;
    // One overlay at a time: a second one would run its handler after the first and open
    // the step's screen twice.
    if (guideOverlayShowing(hub)) return HubGuidedStep::None;

    const HubGuideFacts facts = readFacts(*p, newWeaponForStyle, hub);
    logMissingTargets(facts);
    const HubGuidedStep step = choose(facts);
    switch (step) {
        case HubGuidedStep::FirstLevel:
            return showFirstLevel(hub);
        case HubGuidedStep::UpgradeStyle:
            // This step has no overlay to tap; the screen opens straight away.
            MainScene::m_rankScene = false;
            hub.openStylesScreen();
            return step;
        case HubGuidedStep::Weapon:
            return showWeapon(hub, *p);
        case HubGuidedStep::LearnStyle:
        case HubGuidedStep::ChangeStyle:
            return showStyleGuide(hub, *p, step);
        case HubGuidedStep::RatePrompt:
            showRatePrompt(hub);
            return step;
        case HubGuidedStep::None:
            break;
    }
    return HubGuidedStep::None;
}

}  // namespace hubguide
