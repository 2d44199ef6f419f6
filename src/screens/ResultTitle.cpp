/*
 * Plays a title's opening as two action chains started together, one on a timer that replaces the
 * fan and one on the word. Both count from the same delay constants, so a longer wipe also holds
 * back the entrance. The clouds are hidden at once and shown by the last step of the second chain.
 */
#include "screens/ResultTitle.h"

#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"

namespace resulttitle {

// The divisor is 2^32, so u stays below 1; u = 0.5 gives 200 / 60, about 3.33 s.
float cloudSeconds() {
    const double u = static_cast<double>(eng::random()) / 4294967296.0;
    return static_cast<float>(200.0 / (50.0 + 20.0 * u));
}

void play(eng::Node* title, eng::Node* word, eng::FiniteTimeAction* entrance, float offset,
          const std::function<bool(const std::string&)>& fromLeft) {
    if (!title) return;
    eng::Node* cloud = title->getChildByName("cloud");
    if (cloud) {
        cloud->setLocalZOrder(2);
        cloud->setVisible(false);
    }
    if (auto* fan = dynamic_cast<eng::Sprite*>(title->getChildByName("fan"))) {
        fan->setVisible(false);
        // The hidden fan only lends its texture and position. The sweep ends at 50 percent, half a
        // turn.
        if (eng::ProgressTimer* timer =
                eng::ProgressTimer::create(eng::Sprite::createWithTexture(fan->getTexture()))) {
            timer->setType(eng::ProgressTimer::Type::RADIAL);
            timer->setPosition(fan->getPosition());
            timer->setRotation(-90.0f);
            timer->setPercentage(0);
            title->addChild(timer);
            timer->runAction(eng::Sequence::create(
                eng::DelayTime::create(kWipeDelay),
                eng::EaseOut::create(eng::ProgressTo::create(kWipeSeconds, 50.0f), 3.0f)));
        }
    }
    auto slideClouds = [cloud, offset, fromLeft] {
        if (!cloud) return;
        cloud->setVisible(true);
        for (eng::Node* child : cloud->getChildren()) {
            // The place is read before the shift: with x = 100 and offset 300 a child starts at
            // 400, or at -200 from the left. An empty fromLeft sends them all from the right.
            const eng::Vec2 place = child->getPosition();
            const float start = fromLeft && fromLeft(child->getName()) ? -offset : offset;
            child->setPositionX(place.x + start);
            child->runAction(eng::MoveTo::create(cloudSeconds(), place));
        }
    };
    // The word waits out the wipe on its own clock, so the wipe and the entrance stay in
    // step without one holding the other's action.
    std::vector<eng::FiniteTimeAction*> steps{eng::DelayTime::create(kWipeDelay + kWipeSeconds)};
    if (entrance) steps.push_back(entrance);
    steps.push_back(eng::CallFunc::create(slideClouds));
    // Without a word the title carries the chain, entrance included.
    if (word)
        word->runAction(eng::Sequence::createWithVector(steps));
    else
        title->runAction(eng::Sequence::createWithVector(steps));
}

}  // namespace resulttitle
