// The VS intro over an ordinary level's battle scene: a slanted line sweeps across, the
// new stage slides in from the left while the previous VS intro's stage slides in from the
// right, a flash fades, the hero and the boss slide in, V and S drop around a dot, a light
// flashes, and 3.5 s after it began the intro runs its completion and leaves.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "ui/BasicLayer.h"

namespace eng {
class Sprite;
class Texture2D;
}  // namespace eng

class VSLayer : public BasicLayer {
  public:
    using Completion = std::function<void()>;
    static constexpr float kLineAngle = -71.35046f;
    static constexpr const char* kFirstPreviousBackground = "peachgarden/bg_0.png";

    static VSLayer* create(eng::Texture2D* texture);
    bool initWithTexture(eng::Texture2D* texture);

    virtual Completion getCompleteBlock() const { return completeBlock_; }
    virtual void setCompleteBlock(Completion completion) { completeBlock_ = std::move(completion); }
    virtual eng::Texture2D* getbgTex() const { return bgTex_.get(); }
    virtual void setbgTex(eng::Texture2D* texture) { bgTex_ = texture; }

    // The stages, each started by the one before.
    void initLine();
    void initBackground();
    void initPlayers();
    void initDot();
    void vsEnd();

    // The stage the last VS intro of the process showed; the next one shows it on the right.
    static eng::Texture2D* getLastVSBackground();

    eng::Sprite* getFadeSprite() const { return fadeSprite_; }
    float getFadeOpacity() const { return fadeOpacity_; }
    const std::string& getBossAvatarPath() const { return bossAvatarPath_; }
    // The background that slides in from the right; none before its stage.
    eng::Sprite* getPreviousBackground() const { return previousBackground_; }

  protected:
    VSLayer() = default;

  private:
    void fadeStep();

    Completion completeBlock_;
    eng::RefPtr<eng::Texture2D> bgTex_;
    float lineAngle_ = 0;
    eng::Sprite* fadeSprite_ = nullptr;          // a child
    eng::Sprite* previousBackground_ = nullptr;  // a child
    float fadeOpacity_ = 1.0f;
    std::string bossAvatarPath_;
};
