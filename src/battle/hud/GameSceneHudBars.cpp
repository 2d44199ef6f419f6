// The battle display's build and its bars: the hero's and its target's bars with their
// damage trails and stamina panels, the fellows' bars and the duel avatar rows. Every
// widget is looked up by its layout name; a layout without one simply lacks that piece.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "audio/SoundManager.h"
#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "battle/hud/HudTexts.h"
#include "battle/hud/HudWidgets.h"
#include "data/BattleRoleInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/NodeClone.h"
#include "engine/ui/Text.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/UI.h"

using battlecontext::currentLevel;
using battlecontext::player;
using hudwidgets::child;

namespace {

// Builds the battle display once, then redraws its bars from the fighters' current numbers.
// initBattleUI attaches the layout as battleUIRoot, and the other methods look their pieces up
// under that node, so it has to run before they can show anything. Later updateHpBars refreshes
// the hero's bar, the fellows' bars and the target's bar, with updateTheHpBar doing the two large
// ones. loadFellowPlayers clones the fellows' bars from a hidden template, or hands over to
// loadDuelAvatars in a duel. fellowHpBars and fellowPowerBars grow together, so one index means
// the same fellow in both.
constexpr int HudZOrder = 131;
// Vertical distance between two fellows' bars: the third one sits 300 below the template.
constexpr float FellowBarSpacing = 150;

// A null node or a node of another type both come back as null, so one test after the lookup
// covers a missing piece and a wrong one.
eng::ui::LoadingBar* loadingBar(eng::Node* node) {
    return dynamic_cast<eng::ui::LoadingBar*>(node);
}
eng::ParticleSystem* emitter(eng::Node* node) {
    return dynamic_cast<eng::ParticleSystem*>(node);
}

// The stamina picture of a fill ratio against the recovery and low ratios.
std::string powerPicture(float m, float recovery, float low) {
    // Both tests are strict, so a ratio exactly on a limit gets the middle picture. With limits
    // 0.5 and 0.2, a ratio of 0.6 gives power.png, 0.5 and 0.2 give power2.png, and 0.1 gives
    // power3.png.
    if (m > recovery) return "playerinfobar/power.png";
    if (m < low) return "playerinfobar/power3.png";
    return "playerinfobar/power2.png";
}

// A zero or negative maximum would turn every ratio into NaN or infinity.
float ratio(float value, float max) {
    // The result is not capped: 5 of 10 gives 0.5, but 12 of 10 gives 1.2. Callers that need a
    // bounded value must clamp it themselves.
    return max > 0 ? value / max : 0.0f;
}

bool inGridTutorial(PlayerInfo* p) {
    return p && p->curTutorialPackId == "tutorialPack5";
}

// The player's own picture when a social login gives one, drawn with rounded corners.
void roundAvatarCorners(eng::ui::ImageView* avatar) {
    if (GM::Share::isLogin()) {
        GM::Share::getProfile([avatar](const std::string&, const std::string& picture) {
            // An empty picture leaves the texture from the layout in place.
            if (!picture.empty()) avatar->loadTexture(picture);
        });
    }
    eng::GLProgram* program =
        eng::GLProgram::createWithFilenames("shader/normal.vsh", "shader/roundCorner.fsh");
    // Without the shader the avatar still shows, only with its corners as they were, so this is
    // logged and not treated as a failure of the display.
    if (!program) {
        eng::log("battle display: no rounded-corner shader for the avatar");
        return;
    }
    if (eng::Scale9Sprite* renderer = avatar->getVirtualRenderer())
        renderer->setGLProgramState(eng::GLProgramState::create(program));
}

void setEmitterAngle(eng::Node* node, float angle) {
    if (eng::ParticleSystem* par = emitter(node)) par->setAngle(angle);
}

}  // namespace

// Attaches the display first and then fills it from top to bottom. Later steps rely on members set
// by earlier ones, such as battleUIRoot, PlayerCountLab and PauseBtn, so the order of the blocks
// matters.
void GameScene::initBattleUI() {
    if (battleUIRoot) return;  // a second battle start must not stack a second display
    PlayerInfo* p = player();
    BattleLevelInfo* level = currentLevel();
    if (!p || p->battleTutorialIsFinished()) SoundManager::sharedManager()->playBGM();
    logEvent();

    // A display prepared beforehand is moved out of the member and used up here; otherwise the
    // layout is loaded now. The local reference holds the prepared node until the function
    // returns, well past the addChild that gives it a parent.
    const eng::RefPtr<eng::Node> prepared = std::move(preparedBattleDisplay);
    eng::Node* root = prepared ? prepared.get() : eng::ui::LayoutLoader::createNode(kBattleDisplayLayout);
    // battleUIRoot is still unset at this point, so a failed load does not block a later call from
    // trying again.
    if (!root) return;
    battleUIRoot = root;
    const eng::Size size = getContentSize().width > 0 ? getContentSize() : winSize;
    // Anchored at its top centre, the display hangs from the scene's upper edge. On a phone with a
    // notch it is moved up by another 50.
    root->setAnchorPoint(eng::Vec2(0.5f, 1));
    root->setPosition(size.width / 2, size.height + (GM::UI::isPhoneX() ? 50.0f : 0.0f));
    addChild(root, HudZOrder);
    if (auto* debug = dynamic_cast<eng::ui::Widget*>(child(root, "debug"))) {
        debug->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            debugBtnCallbak(sender, static_cast<int>(type));
        });
        debug->setVisible(false);
    }
    eng::Node* value = child(root, "value");
    // Fetched before updateBattleTimeLabel runs further down, because that method fills or hides
    // these two.
    PlayerCountIcon = child(value, "icon");
    PlayerCountLab = child(value, "txt");

    // The level-type banner: the frame step waits until it has slid through.
    std::string banner;
    // Remembered for the throw button below: the banner tells the player that attacking is not
    // allowed, so the button is hidden in the same case.
    bool defenceOnly = false;
    if (level && level->battleMode == "timeLimited" && level->displayMode == "time") {
        // The limit is held in seconds and shown in minutes, so 120 reads as 2.
        banner = hudtexts::fillNumber(GM::Local::localString("使用防守招式,坚持%d分钟,不能进攻"),
                                      static_cast<long long>(std::ceil(level->timeLimit / 60)));
        defenceOnly = true;
    } else if (level && level->battleMode == "dodgeThrowingWeapon") {
        banner = hudtexts::fillNumber(GM::Local::localString("躲避%d个飞刀"), level->needDodgeNum);
    }
    if (!banner.empty()) showLevelBanner(banner);

    // This node is only the template for the fellows' bars. It stays hidden, and loadFellowPlayers
    // makes each clone visible.
    if (eng::Node* follower = child(root, "follower")) follower->setVisible(false);
    PauseBtn = child(root, "pauseBtn");
    // The grid tutorial swaps the pause button for an exit button at the same position, which ends
    // the tutorial when clicked. The pause button is hidden but kept, since its position is still
    // read here and for the throw button.
    if (inGridTutorial(p)) {
        if (PauseBtn) PauseBtn->setVisible(false);
        if (value) value->setVisible(false);
        if (eng::ui::Button* exit = eng::ui::Button::create("exitTutorialButton.png")) {
            exit->setName("exitTutorialBtn");
            if (PauseBtn) exit->setPosition(PauseBtn->getPosition());
            exit->addClickEventListener([this](eng::Ref*) { finishTutorialAndExit(); });
            root->addChild(exit);
        }
    }

    if (eng::Node* left = child(root, "leftBar")) {
        if (auto* avatar = dynamic_cast<eng::ui::ImageView*>(child(left, "avatar")))
            roundAvatarCorners(avatar);
        if (auto* lev = dynamic_cast<eng::ui::TextWidget*>(child(left, "lev")))
            lev->setString(std::to_string(p ? p->getLevel() : 1));
        // Without a player the experience bar is drawn empty.
        const float r = p ? ratio(static_cast<float>(p->getExpForDisplay()),
                                  static_cast<float>(p->getLevelUpExpForDisplay()))
                          : 0.0f;
        if (eng::ui::LoadingBar* exp = loadingBar(child(left, "expbar"))) exp->setPercent(r * 100);
        eng::Node* expBg = child(left, "expbarbg");
        if (eng::ParticleSystem* par = emitter(child(expBg, "par"))) {
            // The glow rides the liquid's surface in the round flask: a chord at that height.
            const float h = expBg->getContentSize().height;
            // Half the chord of a circle of diameter h at height h * r. With h = 100 and r = 0.2
            // the radius is 50 and the surface lies 30 below the centre, so c = sqrt(2500 - 900) =
            // 40. The max keeps the root from going negative when r leaves the range 0 to 1.
            const float c = std::sqrt(std::max(0.0f, (h / 2) * (h / 2) - (h / 2 - h * r) * (h / 2 - h * r)));
            // The layout's spread and count are read before they are overwritten, because the new
            // count is scaled from them. With c = 40, an old spread of 20 and 10 particles, the
            // emitter gets 2 * 40 / 20 * 10 = 40.
            const float oldSpread = par->getPosVar().x;
            const int oldCount = par->getTotalParticles();
            par->setPositionY(h * r);
            par->setPosVar(eng::Vec2(c, 0));
            if (oldSpread > 0) par->setTotalParticles(static_cast<int>(2 * c / oldSpread * oldCount));
        }
    }
    if (eng::Node* right = child(root, "rightBar")) {
        // The right bar is mirrored, so its glows blow the other way.
        setEmitterAngle(child(child(right, "hpBar"), "par"), 180);
        eng::Node* bar = child(child(right, "power"), "bar");
        for (const char* name : {"par", "par2", "par3"})
            setEmitterAngle(child(bar, name), 180);
        // Stays hidden until updateTheHpBar is called for this bar with a fighter, which turns the
        // panel on again.
        if (eng::Node* power = child(right, "power")) power->setVisible(false);
    }
    if (mainRolePlayer) {
        BattleRoleInfo* info = mainRolePlayer->theRoleInfo.get();
        updateTheHpBar("leftBar", mainRolePlayer->curHP, mainRolePlayer->getMaxHP(), info ? info->stamina : 0,
                       info ? info->maxStamina : 0, mainRolePlayer, true, false);
        // Hidden at the start; the first updateHpBars shows it again, with or without a target.
        if (eng::Node* right = child(root, "rightBar")) right->setVisible(false);
    }

    // The shift is relative to the layout's position, so it must happen once per display. The
    // early return at the top of this method sees to that.
    if (eng::Node* summon = child(root, "summonFellowBtn")) summon->setPositionY(summon->getPositionY() + 50);
    if (eng::Node* throwBtn = child(root, "throwWeaponBtn")) {
        throwWeaponButton = throwBtn;
        // On these phones the button is placed from the pause button instead of the layout: one
        // pause button's width less in x and 10 lower. With the pause button at 900 and 80 wide,
        // it lands at 820.
        if (GM::UI::isPhoneX() && PauseBtn)
            throwBtn->setPosition(PauseBtn->getPositionX() - PauseBtn->getContentSize().width,
                                  PauseBtn->getPositionY() - 10);
        if (defenceOnly) throwBtn->setVisible(false);
    }
    if (eng::Node* practice = child(root, "showPracticeEgBtn"))
        practice->setVisible(level && level->battleMode == "practice");
    installBattleButtons(root);
    addHintPieces();
    if (eng::Node* clickView = child(root, "clickHitView")) {
        // The tag repeats the number in the button's name, so clickBtn2 gets tag 2.
        for (int i = 1; i <= 3; ++i)
            if (eng::Node* btn = child(clickView, "clickBtn" + std::to_string(i))) btn->setTag(i);
        clickView->setVisible(false);
    }

    // A special level has no round number to show. With no level at all the label is still added.
    if (!level || !level->isSpecial) addRoundLabel();

    updateBattleTimeLabel();
    setTheSkillPanels();
    if (!BossAppearInterval) prepareForNextTutorialIfNeeded();
    // Comes after the buttons and skill panels have been set up, so that whatever those steps
    // leave visible is hidden in the grid tutorial.
    if (inGridTutorial(p))
        for (const char* name : {"controlModeBtn", "summonFellowBtn", "throwWeaponBtn"})
            if (eng::Node* btn = child(root, name)) btn->setVisible(false);
}

// Reads the fonts that addRoundLabel and showLevelBanner use. The results are not kept here, and
// the method changes nothing in the scene.
void GameScene::readBattleDisplayFonts() const {
    for (const char* font : {kRoundLabelFont, kLevelBannerFont})
        eng::BMFontConfiguration::load(font);
}

void GameScene::addHintPieces() {
    // Hides a node, adds it to the scene and hands it back for storing. A null passes straight
    // through, so a picture that cannot be created leaves its member null. These pieces are
    // children of the scene itself and not of battleUIRoot.
    auto hidden = [this](eng::Node* node, int z) {
        if (!node) return node;
        node->setVisible(false);
        addChild(node, z);
        return node;
    };
    opHintNode = addOneOpHintWithOpInfo(OpInfoStruct::freshRecordCommand(), 132, false);
    hintHand = hidden(eng::Sprite::create("handPic.png"), 135);
    if (eng::Sprite* arrow = eng::Sprite::create("slideHintArrow.png")) {
        // Anchored at the middle of its left edge, so the arrow's position marks that end and it
        // turns and stretches from there.
        arrow->setAnchorPoint(eng::Vec2(0, 0.5f));
        slideHintArrow = hidden(arrow, 126);
    }
    // The sheet is cut into cells of 97 by 148 that follow the character codes from '+' on. The
    // digit 1 has code 49 and '+' has 43, so it is the seventh cell.
    comboNumberLabel = hidden(eng::Label::createWithCharMap("res/comboNumberFont.png", 97, 148, '+'), 135);
    if (auto* combo = dynamic_cast<eng::Label*>(comboNumberLabel)) combo->setString("1");
    clickNumToken = hidden(eng::Sprite::create("clickNumTok.png"), 135);
}

void GameScene::addRoundLabel() {
    PlayerInfo* p = player();
    const eng::Size size = getContentSize().width > 0 ? getContentSize() : winSize;
    const eng::Vec2 at(size.width / 2, size.height - 250);
    if (eng::Sprite* bg = eng::Sprite::create("gameTurnBg.png")) {
        bg->setPosition(at);
        bg->setOpacity(128);
        addChild(bg, HudZOrder);
    }
    // Counts levels across all rounds, starting from 1. With index 2, 10 levels per round and
    // round 3, the number is 2 + 10 * 2 + 1 = 23.
    const int round = p ? p->curBattleLevelIndex + p->levelsPerGameRound * (p->curGameRound - 1) + 1 : 1;
    const std::string text = hudtexts::fillNumber(GM::Local::localString("第%d回合"), round);
    if (eng::Label* label = eng::Label::createWithBMFont(kRoundLabelFont, text)) {
        label->setPosition(at);
        label->setScale(1.2f);
        label->setColor(eng::Color3B(228, 228, 228));
        addChild(label, HudZOrder);
    }
}

// Slides a strip in from the left and its text from the right until they meet in the middle, holds
// them there and lets each leave on the far side. It reads battleUIRoot without a check, so the
// display must already be attached.
void GameScene::showLevelBanner(const std::string& text) {
    eng::Node* root = battleUIRoot;
    const eng::Size rootSize = root->getContentSize();
    eng::Node* value = child(root, "value");
    const eng::Vec2 target(rootSize.width / 2, (value ? value->getPositionY() : rootSize.height) - 200);
    eng::Sprite* picture = eng::Sprite::create("playerinfobar/remindbg.png");
    eng::Label* label = eng::Label::createWithBMFont(kLevelBannerFont, text);
    // Leaves before levelBannerShowing is set. Otherwise a missing picture or font would keep the
    // flag on with no action left to clear it.
    if (!picture || !label) return;
    const float pw = picture->getContentSize().width;
    const float tw = label->getContentSize().width;
    // Both start just outside the display: a strip 600 wide is centred at -300, which puts its
    // right edge at 0.
    picture->setPosition(-pw / 2, target.y);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(rootSize.width + tw / 2, target.y);
    root->addChild(picture);
    root->addChild(label);
    levelBannerShowing = true;
    // One timeline for both nodes: 0.5 s wait, 0.5 s in, 4 s hold and 0.5 s out, 5.5 s in all. The
    // caller's own action comes before RemoveSelf so that it runs while the node is still in the
    // scene.
    auto slide = [&](eng::Node* node, eng::Vec2 out, eng::FiniteTimeAction* last) {
        node->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.5f), eng::EaseOut::create(eng::MoveTo::create(0.5f, target), 3),
            eng::DelayTime::create(4), eng::EaseIn::create(eng::MoveTo::create(0.5f, out), 3), last,
            eng::RemoveSelf::create()));
    };
    // Only the strip clears the flag. The text has the same timing and gets an empty delay to fill
    // the same slot in the sequence.
    slide(picture, eng::Vec2(rootSize.width + pw / 2, target.y),
          eng::CallFunc::create([this] { levelBannerShowing = false; }));
    slide(label, eng::Vec2(-tw / 2, target.y), eng::DelayTime::create(0));
}

// Passes no fighter, so the full version stops after the health part and the two power values have
// no effect on the display.
void GameScene::updateTheHpBar(const std::string& barName, float hp, float maxHp, float power,
                               float maxPower) {
    updateTheHpBar(barName, hp, maxHp, power, maxPower, nullptr, true, false);
}

// Sets the health bar at once and lets the paler trail follow a step per call, so the speed of the
// trail depends on how often this is called. The avatar and stamina parts are touched only when a
// fighter is given.
void GameScene::updateTheHpBar(const std::string& barName, float hp, float maxHp, float power, float maxPower,
                               VavareraraRodida* fighter, bool visible, bool fastTrail) {
    eng::Node* bar = child(battleUIRoot, barName);
    if (!bar) return;
    bar->setVisible(visible);
    if (!visible) return;
    const bool mirrored = barName == "rightBar";

    eng::ui::LoadingBar* hpBar = loadingBar(child(bar, "hpBar"));
    eng::ui::LoadingBar* trail = loadingBar(child(bar, "hpBarColor"));
    if (hpBar && trail) {
        const float l = ratio(hp, maxHp) * 100;
        const float c = trail->getPercent();
        // The percentages are floats, so they are compared with a small tolerance. Once the trail
        // has caught up, nothing here is written again until the health changes.
        if (std::fabs(c - l) > 0.001f) {
            trail->setOpacity(100);
            float t = l;
            // The trail lags only while health falls during the battle; healing or the battle's
            // end moves it straight to the new value. From 80 down to 60 it needs 40 calls at 0.5,
            // or 10 at the fast step of 2. The lower bound stops it from passing the health: 60.3
            // becomes 60, not 59.8.
            if (!battleOver && l < c) t = std::clamp(c - (fastTrail ? 2.0f : 0.5f), l, 100.0f);
            trail->setPercent(t);
            hpBar->setPercent(l);
            if (eng::Node* par = child(hpBar, "par")) {
                const float w = trail->getContentSize().width;
                // The glow sits at the trail's end, not at the health bar's. With a width of 300
                // and t = 40 that is x = 120, or 180 on the mirrored bar.
                par->setPositionX(mirrored ? (1 - t / 100) * w : t / 100 * w);
            }
        }
    }
    if (!fighter) return;

    // Loads the picture while a computer fighter has more than nine tenths of its health. Below
    // that, the picture already on show stays. A boss has its own picture and the others share
    // one.
    if (fighter->getisCPU() && ratio(hp, maxHp) > 0.9f) {
        if (auto* avatar = dynamic_cast<eng::ui::ImageView*>(child(bar, "avatar"))) {
            avatar->loadTexture(fighter->getisBoss() ? "playerinfobar/avatar/" + fighter->roleAvatar + ".png"
                                                     : "playerinfobar/avatar/dog.png");
            // Set after the load, so the avatar ends at this size whatever the new picture
            // measures.
            avatar->setContentSize(eng::Size(130, 130));
        }
    }

    eng::Node* panel = child(bar, "power");
    if (!panel) return;
    panel->setVisible(true);
    BattleRoleInfo* info = fighter->theRoleInfo.get();
    // Stamina and its limits are turned into shares of the same maximum, with 50 and 20 as limits
    // when the fighter has no role info. A maximum of 0 makes all four shares 0, which picks
    // power2.png and turns the warning on.
    float m = ratio(power, maxPower);
    float t = ratio(info ? info->staminaRecoverLevel : 50, maxPower);
    float u = ratio(info ? info->staminaTiredLevel : 20, maxPower);
    const float w = ratio(info ? info->staminaAlertLevel : 20, maxPower);
    // The picture and the warning are settled before the mirroring below, which turns the shares
    // into positions that no longer compare as amounts.
    const std::string picture = powerPicture(m, t, u);
    const bool warn = m <= w;
    eng::ui::LoadingBar* fill = loadingBar(child(panel, "bar"));
    if (!fill) return;
    fill->setPercent(m * 100);
    fill->loadTexture(picture);
    // From here on the three values serve only as positions. On a mirrored bar 200 wide, shares of
    // 0.7, 0.5 and 0.2 become 0.3, 0.5 and 0.8, so the glow is at 60, seg2 at 100 and seg at 160.
    if (mirrored) {
        m = 1 - m;
        t = 1 - t;
        u = 1 - u;
    }
    const float width = fill->getContentSize().width;
    if (eng::Node* seg = child(fill, "seg")) seg->setPositionX(u * width);
    if (eng::Node* seg2 = child(fill, "seg2")) seg2->setPositionX(t * width);
    if (eng::Node* icon = child(fill, "icon")) {
        icon->setPositionX(u * width);
        // The blinking starts only when the icon goes from hidden to shown. Restarting it on every
        // call would hold it at the beginning of its fade. Hiding the icon does not stop the old
        // blinking, so that is stopped first.
        if (warn && !icon->isVisible()) {
            icon->stopAllActions();
            icon->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::FadeIn::create(0.15f), eng::FadeOut::create(0.15f))));
        }
        icon->setVisible(warn);
    }
    const char* names[3] = {"par", "par2", "par3"};
    // Picks the glow that belongs to the picture. The names must match those returned by
    // powerPicture, and the index follows the order of the array above.
    const int shown = picture == "playerinfobar/power.png"    ? 0
                      : picture == "playerinfobar/power2.png" ? 1
                                                              : 2;
    for (int i = 0; i < 3; ++i) {
        if (eng::Node* par = child(fill, names[i])) {
            par->setPositionX(m * width);
            par->setVisible(i == shown);
        }
    }
}

// Refreshes all bars from the fighters' present state. A side that has no fighter, or whose next
// duelist is still entering, is shown as 0 of 10 without a fighter, so its trail runs down and its
// stamina panel is left alone.
void GameScene::updateHpBars() {
    VavareraraRodida* hero = mainRolePlayer;
    if (ownDuelEntering || !hero) {
        updateTheHpBar("leftBar", 0, 10, 0, 0, nullptr, true, false);
    } else {
        BattleRoleInfo* info = hero->theRoleInfo.get();
        updateTheHpBar("leftBar", hero->curHP, hero->getMaxHP(), info ? info->stamina : 0,
                       info ? info->maxStamina : 0, hero, true, false);
    }
    updateTheFellowHPBar();
    VavareraraRodida* target = hero ? hero->curTarget : nullptr;
    if (!target || enemyDuelEntering) {
        updateTheHpBar("rightBar", 0, 10, 0, 0, nullptr, true, false);
    } else {
        BattleRoleInfo* info = target->theRoleInfo.get();
        // The trail follows at the fast step for ordinary targets and at the slow one for a boss.
        updateTheHpBar("rightBar", target->curHP, target->getMaxHP(), info ? info->stamina : 0,
                       info ? info->maxStamina : 0, target, true, !target->getisBoss());
    }
}

// Pairs bars with fellows by position: bar i belongs to the i-th teammate in PlayersArray, not
// counting the hero and removed fighters. A dead fellow that is not yet removed keeps its place in
// that order.
void GameScene::updateTheFellowHPBar() {
    if (fellowHpBars.empty() || !mainRolePlayer) return;
    std::vector<VavareraraRodida*> fellows;
    for (VavareraraRodida* fighter : PlayersArray)
        if (fighter != mainRolePlayer && !fighter->isRemoved && fighter->teamId == mainRolePlayer->teamId)
            fellows.push_back(fighter);
    for (std::size_t i = 0; i < fellowHpBars.size() && i < fellows.size(); ++i) {
        VavareraraRodida* fellow = fellows[i];
        if (!fellowHpBars[i]) continue;  // a template without the piece
        eng::ui::LoadingBar* hpBar = loadingBar(fellowHpBars[i]);
        // The stored node is the innermost fill. Its parent is the background, and the parent of
        // that is the whole cloned bar, which is what gets hidden.
        eng::Node* whole = fellowHpBars[i]->getParent() ? fellowHpBars[i]->getParent()->getParent() : nullptr;
        if (fellow->getDead() || fellow->getToBeDead()) {
            if (hpBar) hpBar->setPercent(0);
            if (whole) whole->setVisible(false);
            continue;
        }
        // Needed because a bar hidden for a dead fellow may belong to a living one on a later
        // call.
        if (whole) whole->setVisible(true);
        if (hpBar) hpBar->setPercent(ratio(fellow->curHP, fellow->getMaxHP()) * 100);
        if (i >= fellowPowerBars.size()) continue;
        eng::ui::LoadingBar* power = loadingBar(fellowPowerBars[i]);
        BattleRoleInfo* info = fellow->theRoleInfo.get();
        if (!power || !info) continue;
        const float m = ratio(info->stamina, info->maxStamina);
        power->setPercent(m * 100);
        power->loadTexture(powerPicture(m, ratio(info->staminaRecoverLevel, info->maxStamina),
                                        ratio(info->staminaTiredLevel, info->maxStamina)));
    }
}

// Tops the bars up to count instead of adding count more, so repeated calls are harmless. In a
// group fight a count of zero or less means the level's own number of friends; in other modes it
// means nothing to do.
void GameScene::loadFellowPlayers(int count) {
    BattleLevelInfo* level = currentLevel();
    if (!level || !battleUIRoot) return;
    if (level->battleMode == "duel") {
        loadDuelAvatars(level);
        return;
    }
    if (level->battleMode != "groupFight" && count <= 0) return;
    if (count <= 0) count = level->totalFriendSoldierNum;
    eng::Node* follower = child(battleUIRoot, "follower");
    if (!follower) return;
    // With 1 bar present and a count of 3, two are made. A negative result skips the loop, and no
    // bar is removed here.
    const int toMake = count - static_cast<int>(fellowHpBars.size());
    for (int i = 0; i < toMake; ++i) {
        eng::Node* bar = eng::ui::cloneNode(follower);
        if (!bar) return;
        bar->setVisible(true);
        // The first clone takes the template's own place and each further one goes lower: with the
        // template at 800 they stand at 800, 650 and 500.
        bar->setPositionY(follower->getPositionY() - FellowBarSpacing * fellowBarCount);
        battleUIRoot->addChild(bar);
        fellowBarCount += 1;
        // A bar whose template lacks a piece still counts, so later counts stay in step.
        fellowHpBars.push_back(child(child(bar, "hpbarbg"), "hpbar"));
        fellowPowerBars.push_back(child(child(bar, "power"), "bar"));
    }
}

// Lays out two rows of framed faces at the top, the own side growing rightwards and the enemy side
// leftwards. The faces come from the categories of the level's skill books.
void GameScene::loadDuelAvatars(BattleLevelInfo* level) {
    PlayerInfo* p = player();
    const float rootHeight = battleUIRoot->getContentSize().height;
    const float sceneWidth = getContentSize().width > 0 ? getContentSize().width : winSize.width;
    auto makeRow = [&](const std::vector<std::string>& ids, bool enemy) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            eng::Sprite* frame = eng::Sprite::create("playerinfobar/duelborder.png");
            // Positions are computed from i, so a frame that cannot be created leaves a gap and
            // the later ones keep their places.
            if (!frame) continue;
            SkillBookInfo* book = p ? p->getOneSkillBookConstInfoWithConstId(ids[i]) : nullptr;
            const std::string category = book ? book->categoryId : "";
            if (eng::Sprite* face = eng::Sprite::create("ver20ui/ready/avatar_" + category + ".png")) {
                face->setName(ids[i]);
                const float fw = face->getContentSize().width;
                // Scales the face to the frame's width: a face 140 wide in a frame of 70 gets 0.5.
                // A zero width would divide by zero.
                if (fw > 0) face->setScale(frame->getContentSize().width / fw);
                face->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
                if (enemy) face->setFlippedX(true);
                frame->addChild(face);
            }
            const float step = 80.0f * static_cast<float>(i);
            if (enemy) {
                frame->setAnchorPoint(eng::Vec2(1, 1));
                // Anchored by the right corner, so the offset runs from the right edge. With a
                // scene 1280 wide, the first two frames end at 988 and 908, while the own side's
                // begin at 266 and 346.
                frame->setPosition(sceneWidth - 292 - step, rootHeight - 70);
            } else {
                frame->setAnchorPoint(eng::Vec2(0, 1));
                frame->setPosition(266 + step, rootHeight - 70);
            }
            battleUIRoot->addChild(frame);
            (enemy ? enemyDuelAvatars : selfDuelAvatars).push_back(frame);
        }
    };
    makeRow(level->getSelfRolesSkillBookIdArrayForDuelMode(), false);
    makeRow(level->getEnemyRolesSkillBookIdArrayForDuelMode(), true);
}
