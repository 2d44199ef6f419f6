/*
 * Chooses what stands between a level and its fight, and runs the banner that is one of the
 * choices. The completion travels with the chosen screen; where there is nothing to choose or
 * nowhere to show it, it is called at once. The banner is a chain of timed steps: initWithTexture
 * starts the light, which leads to lightAction, then vsAction, then prebattle::finish with the
 * completion. Each link rides on a sprite if the layout has it, and otherwise on the banner itself
 * with the same delay, so a missing sprite does not stop the chain.
 */
#include "screens/RoundLayer.h"

#include "audio/SoundManager.h"
#include "battle/PreBattleIntro.h"
#include "data/BattleLevelInfo.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "engine/ui/LayoutLoader.h"
#include "gm/GameManager.h"
#include "gm/UI.h"
#include "screens/FollowerVSLayer.h"
#include "screens/PreBattleScreen.h"
#include "screens/ReadyVSLayer.h"
#include "screens/VSLayer.h"
#include "ui/LayoutChild.h"

namespace {

using current::player;

// Starts fast and settles slowly; used for the pieces that vsAction brings in.
eng::FiniteTimeAction* easedMove(float seconds, const eng::Vec2& to) {
    return eng::EaseOut::create(eng::MoveTo::create(seconds, to), 3.0f);
}

}  // namespace

void RoundLayer::show(eng::Node* parent, eng::Sprite* background, const Completion& completion) {
    PlayerInfo* p = player();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    const std::string mode = level ? level->battleMode : std::string();
    // With fewer than two learned books there is nothing to pick, so the book in use, if there is
    // one, becomes the whole list. A non-empty mode implies that both p and level are set, which
    // is why neither is checked here.
    if (mode == "groupFight" && p->getSkillBookLearnedArray().size() < 2) {
        std::vector<std::string> fellows;
        if (p->usingSkillBookInfo) fellows.push_back(p->usingSkillBookInfo->constId);
        level->setSelfFellowsSkillBookIdArray(fellows);
        if (completion) completion();
        return;
    }
    if (!parent) {
        eng::log("the pre-battle screen of level %s has no parent; the level starts without it",
                 level ? level->id.c_str() : "(none)");
        if (completion) completion();
        return;
    }
    if (mode == "duel" || mode == "groupFight") {
        BasicLayer* pick = nullptr;
        if (mode == "duel") {
            ReadyVSLayer* duel = ReadyVSLayer::create();
            if (duel) duel->setCompleteBlock(completion);
            pick = duel;
        } else {
            FollowerVSLayer* group = FollowerVSLayer::create();
            if (group) group->setCompleteBlock(completion);
            pick = group;
        }
        if (!pick) return;
        // A pick takes the parent over and clears its other children; an intro, further down, is
        // laid over them instead.
        parent->removeAllChildren();
        parent->addChild(pick, kZOrder);
        return;
    }
    // The battle scene always passes its stage picture; without one the intro plays on black.
    eng::Texture2D* texture = background ? background->getTexture() : nullptr;
    if (!texture) eng::log("the pre-battle intro has no stage picture to show");
    // The low 31 bits divided by 2^31 give r in [0, 1). 0x40000000 gives exactly 0.5 and so the VS
    // intro; smaller values give the banner.
    const double r = static_cast<double>(eng::random() & 0x7fffffffu) / 2147483648.0;
    eng::Node* screen = nullptr;
    if (r < 0.5) {
        RoundLayer* banner = create(texture);
        if (banner) banner->setCompleteBlock(completion);
        screen = banner;
    } else {
        VSLayer* intro = VSLayer::create(texture);
        if (intro) intro->setCompleteBlock(completion);
        screen = intro;
    }
    // A failed intro must not hold up the battle.
    if (!screen) {
        if (completion) completion();
        return;
    }
    // A layer ignores its anchor by default; with that off, the intro's middle lands on the
    // parent's middle.
    screen->setIgnoreAnchorPointForPosition(false);
    screen->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size size = parent->getContentSize();
    screen->setPosition(size.width * 0.5f, size.height * 0.5f);
    parent->addChild(screen, kZOrder);
}

void RoundLayer::installAsBattleIntro() {
    PreBattleIntro::install(&RoundLayer::show);
}

RoundLayer* RoundLayer::create(eng::Texture2D* texture) {
    auto* banner = new RoundLayer();
    if (banner->initWithTexture(texture)) {
        banner->autorelease();
        return banner;
    }
    delete banner;
    return nullptr;
}

// Null means either an unknown name or a sprite the layout lacks. The name itself must not be
// null.
eng::Sprite* RoundLayer::getSprite(const char* name) const {
    const std::string key = name;
    if (key == "light") return light_;
    if (key == "l1") return l1_;
    if (key == "l2") return l2_;
    if (key == "p1") return p1_;
    if (key == "p2") return p2_;
    if (key == "s") return s_;
    if (key == "v") return v_;
    return nullptr;
}

// The order of addChild is the drawing order: stage picture, dim layer, then the layout with the
// fighters. A null texture only leaves out the picture.
bool RoundLayer::initWithTexture(eng::Texture2D* texture) {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    const float deviceHeight = GM::UI::getDeviceHeight();
    bossAvatarTex_ = eng::TextureCache::getInstance()->addImage(prebattle::bossAvatarPicture());

    if (eng::Sprite* back = texture ? eng::Sprite::createWithTexture(texture) : nullptr) {
        back->setAnchorPoint(eng::Vec2(0, 0));
        back->setPosition(0, 0);
        // If the shader source cannot be read, the picture is drawn unblurred.
        const std::string blur = eng::FileUtils::getInstance()->getStringFromFile("shader/blur.fsh");
        if (eng::GLProgram* program = blur.empty() ? nullptr
                                                   : eng::GLProgram::createWithByteArrays(
                                                         eng::shaders::positionTextureColorNoMvpVert, blur))
            back->setGLProgramState(eng::GLProgramState::create(program));
        addChild(back);
    }
    // Starts fully transparent; lightAction fades it to an opacity of 50 out of 255.
    dimLayer_ = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), kFrameWidth, kFrameHeight);
    if (dimLayer_) {
        dimLayer_->setScale(deviceHeight > 0 ? kFrameHeight / deviceHeight : 1.0f);
        addChild(dimLayer_);
    }
    if (eng::Node* root = eng::ui::LayoutLoader::createNode(kLayoutFile)) {
        addChild(root);
        auto find = [root](const char* name) {
            return dynamic_cast<eng::Sprite*>(layoutChild(root, name, RoundLayer::kLayoutFile));
        };
        light_ = find("light");
        l1_ = find("l1");
        l2_ = find("l2");
        p1_ = find("p1");
        p2_ = find("p2");
        s_ = find("s");
        v_ = find("v");
    }
    if (p1_ && bossAvatarTex_) p1_->setTexture(bossAvatarTex_.get());
    // A device height of 1536 gives 1.2, and 768 gives 0.6.
    const float avatarScale = deviceHeight / 1536.0f * 1.2f;
    if (p1_) p1_->setScale(avatarScale);
    if (p2_) p2_->setScale(avatarScale);
    // The fallback delay equals the light's travel time, so lightAction comes 0.3 s in either way.
    // Change both together.
    auto next = eng::CallFunc::create([this] { lightAction(); });
    if (light_)
        light_->runAction(eng::Sequence::create(
            eng::EaseIn::create(eng::MoveTo::create(0.3f, eng::Vec2(0, 1130)), 3.0f), next));
    else
        runAction(eng::Sequence::create(eng::DelayTime::create(0.3f), next));
    SoundManager::sharedManager()->playVSSound();
    ignoreTouch();
    return true;
}

// Dims the stage for 0.4 s, then sends both stripes in. The first stripe also carries the link to
// vsAction: 0.01 + 0.05 + 0.1 = 0.16 s, the delay used when that stripe is missing.
void RoundLayer::lightAction() {
    auto toStripes = eng::CallFunc::create([this] {
        if (l2_) l2_->runAction(eng::MoveTo::create(0.05f, eng::Vec2(0, 1006)));
        auto vs = eng::CallFunc::create([this] { vsAction(); });
        eng::FiniteTimeAction* steps = eng::Sequence::create(eng::DelayTime::create(0.01f),
                                                             eng::MoveTo::create(0.05f, eng::Vec2(2048, 420)),
                                                             eng::DelayTime::create(0.1f), vs);
        if (l1_)
            l1_->runAction(static_cast<eng::ActionInterval*>(steps));
        else
            runAction(eng::Sequence::create(eng::DelayTime::create(0.16f),
                                            eng::CallFunc::create([this] { vsAction(); })));
    });
    if (dimLayer_)
        dimLayer_->runAction(eng::Sequence::create(eng::FadeTo::create(0.4f, 50), toStripes));
    else
        runAction(eng::Sequence::create(eng::DelayTime::create(0.4f), toStripes));
}

// Brings in the letters and fighters side by side. The chain on s_ is the longest, 0.15 + 0.3 +
// 0.2 = 0.65 s, so it carries the end; v_ stops after 0.45 s and the fighters after 0.21 s. A
// longer move elsewhere would be cut short unless this one grows too.
void RoundLayer::vsAction() {
    if (v_)
        v_->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.15f), easedMove(0.3f, eng::Vec2(900, 830))));
    if (p1_)
        p1_->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.01f), easedMove(0.2f, eng::Vec2(1605, 974))));
    if (p2_)
        p2_->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.01f), easedMove(0.2f, eng::Vec2(660, 415))));
    auto done = eng::CallFunc::create([this] { prebattle::finish(this, completeBlock_); });
    if (s_)
        s_->runAction(eng::Sequence::create(eng::DelayTime::create(0.15f),
                                            easedMove(0.3f, eng::Vec2(1243, 655)),
                                            eng::DelayTime::create(0.2f), done));
    else
        runAction(eng::Sequence::create(eng::DelayTime::create(0.65f), done));
}
