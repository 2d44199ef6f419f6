// Sprite-frame animation: an Animation is a list of frames, each shown for a number of
// delay units; Animate plays one on a Sprite.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

class Animation : public Ref {
  public:
    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1;
    };

    static Animation* create();
    // Every frame one unit of `delayPerUnit` seconds.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    // A whole picture as a frame; false (and the loader's log line) when it cannot be loaded.
    bool addSpriteFrameWithFile(const std::string& filename);
    const std::vector<Frame>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    float getTotalDelayUnits() const;
    // One pass: total delay units times the delay per unit.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    // Passes played by one Animate (at least 1).
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return loops_; }
    // Shows the frame the sprite had before, once the Animate ends or is stopped.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

  private:
    Animation() = default;

    std::vector<Frame> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class Animate : public ActionInterval {
  public:
    // nullptr without an animation.
    static Animate* create(Animation* animation);
    Animate* clone() const override;

    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return currentFrame_; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    Animate() = default;

    RefPtr<Animation> animation_;
    std::vector<float> splitTimes_;  // where each frame starts, in 0-1 of one pass
    RefPtr<SpriteFrame> originalFrame_;
    int currentFrame_ = -1;
    unsigned executedLoops_ = 0;
};

}  // namespace eng
