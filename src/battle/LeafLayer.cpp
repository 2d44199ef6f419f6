/*
 * Keeps leaves falling by letting a landed leaf call for its successor. makeLeafSprite picks a
 * batch and a starting place, playLeafAnim moves the leaf to the ground while it swings and
 * tumbles, and resetLeafPos fades it out and, if its page is still PageNumber, calls
 * makeLeafSprite again. The page travels in the sprite's tag, so after a change of PageNumber the
 * leaves of the former page run out as they land.
 */
#include "battle/LeafLayer.h"

#include <algorithm>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"

namespace {

constexpr int kFirstPopulation = 100;
constexpr int kNewPagePopulation = 50;
constexpr int kBurst = 20;
constexpr float kGround = 30;

// A fresh uniform number in [0, 1).
float u() {
    return static_cast<float>(eng::random() % 2147483648u) / 2147483648.0f;
}

eng::Size window() {
    return eng::Director::getInstance()->getWinSize();
}

}  // namespace

LeafLayer* LeafLayer::create(const std::vector<std::string>& pictures) {
    auto* layer = new LeafLayer();
    if (!layer->init(pictures)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LeafLayer::init(const std::vector<std::string>& pictures) {
    if (!eng::Layer::init()) return false;
    for (const std::string& picture : pictures) {
        eng::SpriteBatchNode* batch = eng::SpriteBatchNode::create(picture, 29);
        if (!batch) {
            eng::log("LeafLayer: leaf picture \"%s\" is missing, no leaves of it", picture.c_str());
            continue;
        }
        addChild(batch);
        leafBatches.pushBack(batch);
    }
    // Page 0 is PageNumber's starting value, so these leaves are replaced when they land; the
    // random wait spreads their starts.
    for (int i = 0; i < kFirstPopulation; ++i)
        makeLeafSprite(0, true, false, 0);
    return true;
}

// Hidden leaves still waiting to start and landed ones still fading count too, as both are
// children of a batch.
std::size_t LeafLayer::leafCount() const {
    std::size_t count = 0;
    for (eng::SpriteBatchNode* batch : leafBatches)
        count += batch->getChildrenCount();
    return count;
}

void LeafLayer::makeLeafSprite(int page, bool delayedStart, bool atGivenX, float x) {
    // Without a picture there is nothing to draw a leaf with.
    if (leafBatches.empty()) return;
    eng::SpriteBatchNode* batch =
        leafBatches.at(static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(leafBatches.size()) - 1)));
    eng::Sprite* leaf = eng::Sprite::createWithTexture(batch->getTexture());
    if (!leaf) return;
    leaf->setScale(0.5f);
    // The anchor lies two picture heights above the leaf's top edge, so turning the leaf swings it
    // like a pendulum instead of spinning it in place.
    leaf->setAnchorPoint(eng::Vec2(0.5f, 3.0f));
    batch->addChild(leaf);
    leaf->setTag(page);
    const eng::Size size = window();
    // At width 1000, page 1 is centred on 1500 and x runs from 0 to 3000.
    if (!atGivenX)
        x = size.width * 0.5f + size.width * static_cast<float>(page) + (u() - 0.5f) * 3 * size.width;
    if (delayedStart) {
        leaf->setPosition(x, u() * size.height + 50);
        leaf->setVisible(false);
        leaf->runAction(eng::Sequence::create(eng::DelayTime::create(u() * 10),
                                              eng::CallFunc::create([this, leaf] { playLeafAnim(leaf); })));
    } else {
        leaf->setPosition(x, size.height + 80);
        playLeafAnim(leaf);
    }
}

void LeafLayer::playLeafAnim(eng::Sprite* leaf) {
    leaf->setVisible(true);
    const float t = u() * 20 + 15;
    const float fall = leaf->getPositionY() - kGround;
    // A low start gets half the time and a narrower drift: a fall of 400 with t at 20 takes 10 s
    // and lands at most 250 to either side.
    const bool shortFall = fall < 600;
    const float spread = shortFall ? 500 : window().width;
    const float duration = shortFall ? t * 0.5f : t;
    const eng::Vec2 landing(leaf->getPositionX() + spread * (u() - 0.5f), kGround);
    leaf->runAction(eng::Sequence::create(eng::MoveTo::create(duration, landing),
                                          eng::CallFunc::create([this, leaf] { resetLeafPos(leaf); })));

    const float angle = static_cast<float>(eng::random() % 50 + 20);
    const float half = u() * 2 + 1;
    leaf->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::EaseInOut::create(eng::RotateTo::create(half, angle), 3),
                              eng::EaseInOut::create(eng::RotateTo::create(half, -angle), 3))));
    leaf->runAction(eng::RepeatForever::create(eng::OrbitCamera::create(u() * 5 + 2, 1, 0, 0, 360, 0, 0)));
}

void LeafLayer::resetLeafPos(eng::Sprite* leaf) {
    // The swing and the tumble repeat for ever, so they have to be stopped here, and before the
    // fade starts, or the stop would end the fade and the removal too.
    leaf->stopAllActions();
    leaf->runAction(eng::Sequence::create(eng::FadeOut::create(u() * 2), eng::RemoveSelf::create()));
    if (leaf->getTag() == PageNumber) makeLeafSprite(leaf->getTag(), false, false, 0);
}

void LeafLayer::fixedLauncherCenter(int page) {
    // Without this check each repeated call for the same page would add another fifty leaves.
    if (page == PageNumber) return;
    PageNumber = page;
    for (int i = 0; i < kNewPagePopulation; ++i)
        makeLeafSprite(page, false, false, 0);
}

void LeafLayer::HitTheBambooAtPointX(float x) {
    for (int i = 0; i < kBurst; ++i)
        makeLeafSprite(0, false, true, x);
}
