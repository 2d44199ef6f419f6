/*
 * Records the trail of a moving node as a list of aged points, oldest first. Each update ages the
 * points, drops the expired ones and then adds the node's current position if it has moved far
 * enough. Creation needs a texture, and a successful one schedules the updates that drive the
 * trail.
 */
#include "engine/scene/MotionStreak.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Initialized.h"

namespace eng {

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    // Stops here because addImage has already logged the reason.
    if (!texture) return nullptr;
    return create(fade, minSegment, stroke, color, texture);
}

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   Texture2D* texture) {
    auto* streak = new MotionStreak();
    return initialized(streak, streak->initStreak(fade, minSegment, stroke, color, texture));
}

bool MotionStreak::initStreak(float fade, float minSegment, float stroke, const Color3B& color,
                              Texture2D* texture) {
    if (!texture) {
        log("MotionStreak: no texture");
        return false;
    }
    if (!init()) return false;
    fade_ = fade;
    minSegment_ = minSegment;
    stroke_ = stroke;
    texture_ = texture;
    setColor(color);
    scheduleUpdate();
    return true;
}

void MotionStreak::update(float dt) {
    for (Point& point : points_)
        point.age += dt;
    // With a fade of 0.5 and steps of 0.2, a point reaches 0.2, 0.4, then 0.6 and goes on the
    // third update.
    points_.erase(
        std::remove_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age >= fade_; }),
        points_.end());
    const Vec2 head = getPosition();
    // The empty test must come first, as back() needs an element. With a minimum of 3, a head 2
    // away from the newest point adds nothing, while a minimum of 0 adds a point on every update,
    // even at rest. New points are added after ageing, so they start at age 0.
    if (points_.empty() || points_.back().position.distance(head) >= minSegment_)
        points_.push_back({head, 0});
}

std::string MotionStreak::getDescription() const {
    return "<MotionStreak | tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng
