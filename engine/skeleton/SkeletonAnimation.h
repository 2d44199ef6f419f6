// A skeleton as a scene-graph node: a posed skeleton, an animation state of numbered
// tracks, listeners and a shader program state.
//
// Each advance (the node's own frame step while it is in a running scene, or an
// explicit update(dt)) runs in this order: the tracks advance by dt times the node's
// time scale, the pose is applied and the world transforms computed, the queued
// start/interrupt/end/complete/event notifications are delivered, and last the update
// listener receives that scaled time. With a time scale of 0 the tracks do not advance
// and no listener runs; the pose of the tracks' current time is still applied.
// The node stays alive while its listeners run, even when one removes it.
#pragma once

#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

class SkeletonAnimation : public Node {
  public:
    // Through the skeleton cache (SkeletonData::createWithFiles, with the reader given
    // there); nullptr and a log line when the files are missing or malformed.
    static SkeletonAnimation* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                             float scale = 1, const SkeletonData::FileReader& reader = {});
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);

    Skeleton* getSkeleton() { return skeleton_.get(); }
    AnimationState* getState() { return state_.get(); }
    const AnimationClip* findAnimation(const std::string& name) const;

    // --- tracks. Unknown animation names give nullptr and a log line.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int track = 0) const { return state_->getCurrent(track); }
    void clearTrack(int track = 0) { state_->clearTrack(track); }
    void clearTracks() { state_->clearTracks(); }
    void setMix(const std::string& from, const std::string& to, float seconds) {
        state_->setMix(from, to, seconds);
    }
    void setDefaultMix(float seconds) { state_->setDefaultMix(seconds); }
    float getDefaultMix() const { return state_->getDefaultMix(); }

    // 0 freezes the skeleton: no advance, no listener (the current pose still applies).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Mirrors the skeleton around its origin (world x changes sign).
    void setFlippedX(bool flipped) override;
    bool isFlippedX() const override { return skeleton_->getFlipX(); }

    void setToSetupPose() { skeleton_->setToSetupPose(); }
    void setBonesToSetupPose() { skeleton_->setBonesToSetupPose(); }
    void setSlotsToSetupPose() { skeleton_->setSlotsToSetupPose(); }
    Bone* findBone(const std::string& name) const { return skeleton_->findBone(name); }
    Slot* findSlot(const std::string& name) const { return skeleton_->findSlot(name); }
    // An empty attachment name clears the slot; false for an unknown slot or attachment.
    bool setAttachment(const std::string& slot, const std::string& attachment) {
        return skeleton_->setAttachment(slot, attachment);
    }
    const Attachment* getAttachment(const std::string& slot, const std::string& attachment) const;

    // One advance by dt (see the header comment). Also the scheduled frame step.
    void update(float dt) override;
    // Applies the tracks' current pose and computes world transforms now, without
    // advancing and without calling any listener.
    void updateWorldTransform();

    // --- listeners for every entry of every track
    void setStartListener(TrackListener fn) { state_->startListener = std::move(fn); }
    void setInterruptListener(TrackListener fn) { state_->interruptListener = std::move(fn); }
    void setEndListener(TrackListener fn) { state_->endListener = std::move(fn); }
    void setCompleteListener(TrackListener fn) { state_->completeListener = std::move(fn); }
    void setEventListener(TrackEventListener fn) { state_->eventListener = std::move(fn); }
    // --- listeners of one entry (nothing happens for nullptr)
    void setTrackStartListener(TrackEntry* entry, TrackListener fn);
    void setTrackInterruptListener(TrackEntry* entry, TrackListener fn);
    void setTrackEndListener(TrackEntry* entry, TrackListener fn);
    void setTrackCompleteListener(TrackEntry* entry, TrackListener fn);
    void setTrackEventListener(TrackEntry* entry, TrackEventListener fn);
    // After every advance, with that advance's scaled time.
    void setUpdateListener(std::function<void(float dt)> fn) { updateListener_ = std::move(fn); }

    // --- what a renderer would draw with
    void setGLProgramState(GLProgramState* state) { programState_ = state; }
    GLProgramState* getGLProgramState() const { return programState_.get(); }
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return programState_ ? programState_->getGLProgram() : nullptr; }

  protected:
    SkeletonAnimation() = default;
    ~SkeletonAnimation() override;
    bool initWithData(std::shared_ptr<const SkeletonData> data);

  private:
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::function<void(float)> updateListener_;
    RefPtr<GLProgramState> programState_;
    float timeScale_ = 1;
    bool advancing_ = false;
};

}  // namespace eng
