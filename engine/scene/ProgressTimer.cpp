#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Initialized.h"

namespace eng {

namespace {
Vec2 clamped01(const Vec2& v) {
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite");
        return nullptr;
    }
    auto* timer = new ProgressTimer();
    bool ok = timer->init();
    if (ok) {
        timer->setAnchorPoint({0.5f, 0.5f});
        timer->setSprite(sprite);
    }
    return initialized(timer, ok);
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN compares false both ways and would pass a plain clamp.
    percentage_ = percentage >= 0 ? std::min(percentage, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = clamped01(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = clamped01(rate);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

Rect ProgressTimer::getRevealedRect() const {
    Size size = getContentSize();
    float p = percentage_ / 100.0f;
    // Along an axis with change rate r the bar shows (1 - r) of the picture at 0 % and
    // grows to all of it, spreading from the midpoint.
    auto axis = [p](float length, float rate, float mid) {
        float shown = length * ((1 - rate) + rate * p);
        float start = (length - shown) * mid;
        return std::pair<float, float>{start, shown};
    };
    auto [x, w] = axis(size.width, barChangeRate_.x, midpoint_.x);
    auto [y, h] = axis(size.height, barChangeRate_.y, midpoint_.y);
    return {x, y, w, h};
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

std::string ProgressTimer::getDescription() const {
    return "<ProgressTimer | tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng
