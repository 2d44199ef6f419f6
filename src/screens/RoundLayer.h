// The pre-battle dispatcher and the round banner: every battle level passes RoundLayer::show
// before its fight, which shows the duel pick, the group-fight pick, or an intro over the
// battle scene (this banner or the VS intro, at random).
#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "ui/BasicLayer.h"

namespace eng {
class LayerColor;
class Sprite;
}  // namespace eng

class RoundLayer : public BasicLayer {
  public:
    using Completion = std::function<void()>;
    static constexpr const char* kLayoutFile = "ver20ui/round/View.csb";
    static constexpr int kZOrder = 999;

    static void show(eng::Node* parent, eng::Sprite* background, const Completion& completion);
    // Makes show the intro every battle asks for before its fight.
    static void installAsBattleIntro();

    static RoundLayer* create(eng::Texture2D* texture);
    bool initWithTexture(eng::Texture2D* texture);
    void lightAction();
    void vsAction();
    void setCompleteBlock(Completion completion) { completeBlock_ = std::move(completion); }

    eng::Sprite* getSprite(const char* name) const;

  protected:
    RoundLayer() = default;

  private:
    Completion completeBlock_;
    // Children of the banner and its layout.
    eng::LayerColor* dimLayer_ = nullptr;
    eng::Sprite* light_ = nullptr;
    eng::Sprite* l1_ = nullptr;
    eng::Sprite* l2_ = nullptr;
    eng::Sprite* p1_ = nullptr;
    eng::Sprite* p2_ = nullptr;
    eng::Sprite* s_ = nullptr;
    eng::Sprite* v_ = nullptr;
    eng::RefPtr<eng::Texture2D> bossAvatarTex_;
};
