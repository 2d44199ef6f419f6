// Reveals part of a sprite's picture: a bar growing from its midpoint along the change
// rate, or a radial sweep around the midpoint.
#pragma once

#include "engine/scene/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
  public:
    enum class Type { RADIAL, BAR };

    // nullptr without a sprite.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0-100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Where the bar grows from or the sweep turns around, in 0-1 of the picture.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // How much the bar grows along each axis (1, 0: horizontal only).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Radial: sweep counter-clockwise instead of clockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The picture it reveals; the timer takes the sprite's size.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // Bar type: the revealed part of the picture, in the picture's points.
    Rect getRevealedRect() const;

    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;
    std::string getDescription() const override;

  protected:
    ProgressTimer() = default;

  private:
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    RefPtr<Sprite> sprite_;
};

}  // namespace eng
