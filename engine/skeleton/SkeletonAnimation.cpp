/*
 * Drives one Skeleton and one AnimationState built over the same shared data. On each advance the
 * state moves its tracks and writes a pose into the skeleton, the skeleton derives world
 * transforms from it, and only then do listeners run, so they find the new transforms in place.
 * Animation names are resolved to clips in the shared data before they reach the state. A node
 * must have passed initWithData before anything else is called, because the other methods use both
 * objects directly.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/base/Log.h"

namespace eng {

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale,
                                                     const SkeletonData::FileReader& reader) {
    std::shared_ptr<const SkeletonData> data =
        SkeletonData::createWithFiles(skeletonFile, atlasFile, scale, reader);
    return data ? createWithData(std::move(data)) : nullptr;
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    if (!data) return nullptr;
    auto* node = new SkeletonAnimation();
    if (!node->initWithData(std::move(data))) {
        node->release();
        return nullptr;
    }
    return autoreleased(node);
}

SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!Node::init()) return false;
    // The skeleton gets a copy of the pointer, so it must be built before the next line moves the
    // pointer away.
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(std::move(data));
    // Runs only while the node is in a running scene.
    scheduleUpdate();
    return true;
}

const AnimationClip* SkeletonAnimation::findAnimation(const std::string& name) const {
    return skeleton_->getData().findAnimation(name);
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    const AnimationClip* animation = findAnimation(name);
    if (!animation) {
        log("skeleton: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    return state_->setAnimation(track, animation, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationClip* animation = findAnimation(name);
    if (!animation) {
        log("skeleton: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    return state_->addAnimation(track, animation, loop, delay);
}

void SkeletonAnimation::setFlippedX(bool flipped) {
    // The flip shows in world coordinates only after the recompute, which uses the current local
    // pose and leaves the tracks alone.
    skeleton_->setFlipX(flipped);
    skeleton_->updateWorldTransform();
}

const Attachment* SkeletonAnimation::getAttachment(const std::string& slot,
                                                   const std::string& attachment) const {
    int index = skeleton_->getData().findSlotIndex(slot);
    return index < 0 ? nullptr : skeleton_->getAttachment(index, attachment);
}

void SkeletonAnimation::update(float dt) {
    if (timeScale_ == 0) {
        // Frozen: the tracks hold their time, but a pose set meanwhile still shows.
        updateWorldTransform();
        return;
    }
    // Listeners may drop the last outside reference, and the flag is still written after they
    // return.
    RefPtr<SkeletonAnimation> keepAlive(this);
    // With dt 0.5 and a time scale of 2, both the tracks and the update listener get 1.0.
    float scaled = dt * timeScale_;
    state_->update(scaled);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
    // An advance asked for by one of this node's own listeners only moves the pose; the
    // running advance delivers what it queued and calls the update listener once.
    if (advancing_) return;
    advancing_ = true;
    state_->drain();
    // Nested updates return above, so no entry is freed here while a queued notification is still
    // being delivered.
    state_->freeEndedEntries();
    if (updateListener_) {
        // Calls a copy, so a listener may replace or clear updateListener_ without destroying the
        // function that is running.
        std::function<void(float)> listener = updateListener_;
        listener(scaled);
    }
    advancing_ = false;
}

void SkeletonAnimation::updateWorldTransform() {
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::setTrackStartListener(TrackEntry* entry, TrackListener fn) {
    // Null is accepted so that the result of setAnimation or addAnimation can be passed straight
    // in, even for an unknown name.
    if (entry) entry->startListener = std::move(fn);
}

void SkeletonAnimation::setTrackInterruptListener(TrackEntry* entry, TrackListener fn) {
    if (entry) entry->interruptListener = std::move(fn);
}

void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, TrackListener fn) {
    if (entry) entry->endListener = std::move(fn);
}

void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, TrackListener fn) {
    if (entry) entry->completeListener = std::move(fn);
}

void SkeletonAnimation::setTrackEventListener(TrackEntry* entry, TrackEventListener fn) {
    if (entry) entry->eventListener = std::move(fn);
}

void SkeletonAnimation::setGLProgram(GLProgram* program) {
    programState_ = program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr;
}

}  // namespace eng
