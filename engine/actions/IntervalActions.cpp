/*
 * Turns a progress value t, ending at 1, into node properties such as position, scale, rotation,
 * opacity, colour and visibility. A create function stores the duration and the goal,
 * startWithTarget reads the node's present value as the starting point, and update blends the two
 * and writes the result to the node, so startWithTarget has to run first and needs a non-null
 * node. The relative kinds work out an absolute goal at start and then use the inherited update.
 * Clones carry settings only and take their own starting value once started. DelayTime adds no
 * node change, and OrbitCamera updates only its own fields.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
// Returns `to` itself at t == 1 because the float sum can miss it: from 1e8 to 1, the difference
// rounds to -1e8 and the sum would be 0. Values of t outside 0..1 extrapolate.
float lerp(float from, float to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}

// Fractions are cut off, not rounded: 0 to 255 at t = 0.5 gives 127.5, stored as 127. The clamp
// matters when t leaves 0..1, since converting an out-of-range float to a byte is undefined; t =
// 1.2 would give 306 and is held at 255.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    if (t == 1.0f) return to;
    float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

// Takes an int so that a sum of a byte and a signed delta arrives whole: 200 + 100 is held at 255
// where a plain cast would wrap to 44.
std::uint8_t clampByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// One axis of a cubic Bezier curve. The curve starts at a and ends at d, while b and c only pull
// it; at t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
float bezier(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

// --- DelayTime
DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}
DelayTime* DelayTime::clone() const {
    return create(duration_);
}

// --- MoveTo / MoveBy
MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->end_ = position;
    return autoreleased(action);
}
// start_ is left out on purpose of the copy's settings, as startWithTarget fills it in from
// whichever node the copy runs on.
MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
// Writes an absolute position computed from start_, so a position set by other code during the
// move is overwritten at the next update.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    return autoreleased(action);
}
MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}
// The base call must come first because end_ is built on the start_ it reads: a node at (10, 5)
// with delta (3, -2) ends at (13, 3). Starting again measures from the new position, so repeated
// runs add up.
void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    end_ = start_ + delta_;
}

// --- ScaleTo / ScaleBy
ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return autoreleased(action);
}
ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->byX_ = scaleX;
    action->byY_ = scaleY;
    return autoreleased(action);
}
ScaleBy* ScaleBy::clone() const {
    return create(duration_, byX_, byY_);
}
// The factors multiply the scale found at start, so 2 with a factor of 1.5 ends at 3, and an axis
// at scale 0 stays at 0. endX_ and endY_ are rewritten on every start, which is why clone passes
// byX_ and byY_.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- RotateTo / RotateBy
RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->end_ = angle;
    return autoreleased(action);
}
RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // fmod drops whole turns but keeps the sign, leaving a value between -360 and 360; the two
    // corrections bring it into -180..180. From 350 to 10 the difference is -340, which becomes
    // +20, so the node turns forward through 360. An exact half turn keeps its sign.
    float diff = std::fmod(end_ - start_, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    delta_ = diff;
}
// The last step sets end_ itself, not start_ + delta_, which can differ by whole turns: from 350
// to 10 the sum runs up to 370, then the node is left at 10.
void RotateTo::update(float t) {
    if (target_) target_->setRotation(t == 1.0f ? end_ : start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->by_ = deltaAngle;
    return autoreleased(action);
}
RotateBy* RotateBy::clone() const {
    return create(duration_, by_);
}
// Skips RotateTo::startWithTarget and calls the base directly, because the shorter-way reduction
// would lose full turns: a by_ of 720 would shrink to 0. Here 90 plus 720 turns twice and ends at
// 810.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    delta_ = by_;
    end_ = start_ + by_;
}

// --- FadeTo / FadeIn / FadeOut
FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->end_ = opacity;
    return autoreleased(action);
}
FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

// Only the goal is fixed; the fade begins at the node's opacity at start, so a node already at 255
// shows no change.
FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    action->end_ = 255;
    return autoreleased(action);
}
// Without this override the inherited clone would return a plain FadeTo. The duration is enough,
// since create sets the goal.
FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->end_ = 0;
    return autoreleased(action);
}
FadeOut* FadeOut::clone() const {
    return create(duration_);
}

// --- TintTo / TintBy
TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}
TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->end_ = color;
    return autoreleased(action);
}
TintTo* TintTo::clone() const {
    return create(duration_, end_);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}
// The three channels are blended separately and written as one colour.
void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        {lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

TintBy* TintBy::create(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    auto* action = new TintBy();
    action->initWithDuration(duration);
    action->dr_ = deltaRed;
    action->dg_ = deltaGreen;
    action->db_ = deltaBlue;
    return autoreleased(action);
}
TintBy* TintBy::clone() const {
    return create(duration_, dr_, dg_, db_);
}
// The goal is clamped before blending, so a channel spreads its reachable change over the whole
// duration: 200 with a delta of 100 aims at 255, not 300, and passes 227 halfway.
void TintBy::startWithTarget(Node* target) {
    TintTo::startWithTarget(target);
    end_ = {clampByte(start_.r + dr_), clampByte(start_.g + dg_), clampByte(start_.b + db_)};
}

// --- BezierTo / BezierBy
BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    action->initWithDuration(duration);
    action->config_ = config;
    return autoreleased(action);
}
BezierTo* BezierTo::clone() const {
    return create(duration_, config_);
}
void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void BezierTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setPosition(config_.endPosition);
        return;
    }
    target_->setPosition(
        bezier(start_.x, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t),
        bezier(start_.y, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t));
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    action->initWithDuration(duration);
    action->relative_ = config;
    return autoreleased(action);
}
BezierBy* BezierBy::clone() const {
    return create(duration_, relative_);
}
// All three relative points are offsets from the start, not from one another. A start of (100, 50)
// with an end offset of (60, 0) gives the absolute end (160, 50).
void BezierBy::startWithTarget(Node* target) {
    BezierTo::startWithTarget(target);
    config_ = {start_ + relative_.controlPoint_1, start_ + relative_.controlPoint_2,
               start_ + relative_.endPosition};
}

// --- Blink
Blink* Blink::create(float duration, int times) {
    auto* action = new Blink();
    action->initWithDuration(duration);
    // At least one blink, because update divides by times_.
    action->times_ = std::max(1, times);
    return autoreleased(action);
}
Blink* Blink::clone() const {
    return create(duration_, times_);
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each slice is one blink, hidden in its first half and shown in its second. With times_ = 2 a
    // slice is 0.5: t = 0.1 hides, 0.3 shows, 0.6 hides and 0.8 shows. A node that was hidden at
    // the start is also shown in the second halves.
    float slice = 1.0f / static_cast<float>(times_);
    target_->setVisible(std::fmod(t, slice) > slice / 2);
}
// Covers an action cut short in a hidden half, which never reaches the restore in update. It uses
// target_ before handing over to the base stop.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- OrbitCamera
OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    auto* action = new OrbitCamera();
    action->initWithDuration(duration);
    // The current values are set along with the start values, so the getters answer correctly
    // before the first update.
    action->startRadius_ = action->radius_ = radius;
    action->deltaRadius_ = deltaRadius;
    action->startAngleZ_ = action->angleZ_ = angleZ;
    action->deltaAngleZ_ = deltaAngleZ;
    action->startAngleX_ = action->angleX_ = angleX;
    action->deltaAngleX_ = deltaAngleX;
    return autoreleased(action);
}
// Passes the start values, not the current ones, so a copy made halfway through begins the orbit
// from its beginning.
OrbitCamera* OrbitCamera::clone() const {
    return create(duration_, startRadius_, deltaRadius_, startAngleZ_, deltaAngleZ_, startAngleX_,
                  deltaAngleX_);
}
void OrbitCamera::update(float t) {
    radius_ = lerp(startRadius_, startRadius_ + deltaRadius_, t);
    angleZ_ = lerp(startAngleZ_, startAngleZ_ + deltaAngleZ_, t);
    angleX_ = lerp(startAngleX_, startAngleX_ + deltaAngleX_, t);
}

}  // namespace eng
