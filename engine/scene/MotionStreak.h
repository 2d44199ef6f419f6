// A ribbon trailing behind the node as it moves: a point is kept every time the node has
// moved at least the minimum segment, and each point fades away after `fade` seconds.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class MotionStreak : public Node {
  public:
    struct Point {
        Vec2 position;  // in the parent's space, where the node was
        float age = 0;  // seconds since it was laid
    };

    // nullptr when the texture picture cannot be loaded.
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                Texture2D* texture);

    float getFade() const { return fade_; }
    float getMinSegment() const { return minSegment_; }
    float getStroke() const { return stroke_; }
    void setStroke(float stroke) { stroke_ = stroke; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }

    // Oldest first.
    const std::vector<Point>& getPoints() const { return points_; }
    // Drops the whole ribbon; it starts again from the node's next position.
    void reset() { points_.clear(); }

    void update(float dt) override;
    std::string getDescription() const override;

  protected:
    MotionStreak() = default;

  private:
    bool initStreak(float fade, float minSegment, float stroke, const Color3B& color, Texture2D* texture);

    float fade_ = 0;
    float minSegment_ = 0;
    float stroke_ = 0;
    RefPtr<Texture2D> texture_;
    std::vector<Point> points_;
};

}  // namespace eng
