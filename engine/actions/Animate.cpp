/*
 * Plays a list of sprite frames on a sprite as time passes. Creating an Animate works out where
 * each frame starts within one pass and sizes the action to cover all passes. Each update turns
 * overall progress into a position inside the current pass and shows the latest frame reached.
 * Start times and frames are indexed together, so an Animation needs all its frames before an
 * Animate is made from it.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Initialized.h"
#include "engine/scene/Sprite.h"

namespace eng {

Animation* Animation::create() {
    return autoreleased(new Animation());
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    // Null frames are dropped here, so the list never holds an empty entry.
    if (frame) frames_.push_back({RefPtr<SpriteFrame>(frame), delayUnits});
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
    return true;
}

float Animation::getTotalDelayUnits() const {
    float units = 0;
    for (const Frame& frame : frames_)
        units += frame.delayUnits;
    return units;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return nullptr;
    }
    auto* animate = new Animate();
    animate->animation_ = animation;
    float units = animation->getTotalDelayUnits();
    float at = 0;
    for (const Animation::Frame& frame : animation->getFrames()) {
        // Frames of 1, 2 and 1 units start at 0, 0.25 and 0.75. With no units in total every frame
        // starts at 0, which avoids dividing by zero.
        animate->splitTimes_.push_back(units > 0 ? at / units : 0.0f);
        at += frame.delayUnits;
    }
    return initialized(animate, animate->initWithDuration(animation->getDuration() *
                                                          static_cast<float>(animation->getLoops())));
}

Animate* Animate::clone() const {
    // The copy shares the Animation but gets its own playback state.
    return create(animation_.get());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    // Stays null unless restoring was asked for, and stop() then leaves the last frame showing.
    originalFrame_ = sprite && animation_->getRestoreOriginalFrame() ? sprite->getSpriteFrame() : nullptr;
    currentFrame_ = -1;
    executedLoops_ = 0;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const unsigned loops = animation_->getLoops();
    if (t < 1.0f) {
        // With 3 loops, t = 0.5 gives 1.5 passes: one pass is complete and the second is at 0.5.
        float passes = t * static_cast<float>(loops);
        auto loop = static_cast<unsigned>(passes);
        if (loop > executedLoops_) {  // a new pass starts from the first frame again
            executedLoops_ = loop;
            currentFrame_ = -1;
        }
        t = passes - std::floor(passes);
    } else {
        // Taking the fraction at the very end would give 0, the start of a pass, so the end is
        // pinned to 1 to reach the last frame.
        t = 1.0f;
    }
    int shown = currentFrame_;
    // The search begins after the current frame, so a pass only moves forward, and a long step
    // jumps straight to the latest frame due.
    for (std::size_t i = static_cast<std::size_t>(currentFrame_ + 1); i < frames.size(); ++i) {
        if (splitTimes_[i] > t) break;
        shown = static_cast<int>(i);
    }
    if (shown != currentFrame_ && shown >= 0) {
        sprite->setSpriteFrame(frames[static_cast<std::size_t>(shown)].spriteFrame.get());
        currentFrame_ = shown;
    }
}

void Animate::stop() {
    // Runs before the base stop(), while the target is still known. Clearing the saved frame keeps
    // a second stop() from restoring it again.
    if (originalFrame_) {
        if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) sprite->setSpriteFrame(originalFrame_.get());
        originalFrame_ = nullptr;
    }
    ActionInterval::stop();
}

}  // namespace eng
