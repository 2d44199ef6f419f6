// Actions that change one property of a node over a duration.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

// Overrides neither startWithTarget nor update, so the duration is all it adds to a sequence of
// actions.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
};

// Moves a node in a straight line to an absolute position. Subclasses may change end_ at start,
// and update follows whatever it then holds.
class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 start_, end_;
};

// Here end_ is a result of each start, while delta_ is the setting that lasts.
class MoveBy : public MoveTo {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    // Offset in the same coordinates as the node's position; kept apart from end_ so that clone
    // and restarts can use it again.
    Vec2 delta_;
};

// Scales the two axes independently towards absolute values; the one-value create uses the same
// goal for both.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // The start pair is overwritten from the node in startWithTarget, so the defaults of 1 matter
    // only before that.
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Scales by factors relative to the node's scale at start: 1 leaves an axis as it is, 0.5 halves
// it, and a negative factor flips its sign.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    float byX_ = 1, byY_ = 1;
};

// Rotation in clockwise degrees; RotateTo takes the shorter way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float angle);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // delta_ is the signed turn used while running and end_ the exact final angle. They are
    // separate because start_ + delta_ may equal end_ only up to whole turns.
    float start_ = 0, delta_ = 0, end_ = 0;
};

// Turns by the full signed amount, however many turns that is, with no search for the shorter way.
class RotateBy : public RotateTo {
  public:
    static RotateBy* create(float duration, float deltaAngle);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    float by_ = 0;
};

// Opacity runs from 0, fully transparent, to 255, fully opaque.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    std::uint8_t start_ = 255, end_ = 255;
};

// A FadeTo whose goal is fixed at 255; starting and blending are inherited unchanged.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

// A FadeTo whose goal is fixed at 0. It changes opacity only and leaves the node's visible flag
// alone.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

// Blends red, green and blue towards an absolute colour; opacity is not touched.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Color3B start_, end_;
};

// Adds signed amounts to the colour found at start. Results beyond a byte are clamped, so running
// the opposite deltas afterwards need not bring the old colour back: 200 + 100 stops at 255, and
// 255 - 100 gives 155.
class TintBy : public TintTo {
  public:
    static TintBy* create(float duration, short deltaRed, short deltaGreen, short deltaBlue);
    TintBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    // Signed and wider than a byte, so that a delta can darken a channel or span the full range
    // from -255 to 255.
    short dr_ = 0, dg_ = 0, db_ = 0;
};

// Holds three of the four points of a cubic curve; the fourth, the start, comes from the node.
// BezierTo reads the points as absolute, BezierBy as offsets.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// A cubic Bezier path from the current position.
class BezierTo : public ActionInterval {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierConfig config_;  // absolute points
    Vec2 start_;
};

// Control points and end relative to the start position.
class BezierBy : public BezierTo {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    // The offsets as given. The inherited config_ is rebuilt from them at each start, so they must
    // stay unchanged for clone and for later runs.
    BezierConfig relative_;
};

// Toggles visibility `times` times over the duration; restores the original visibility
// when it ends.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, int times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    int times_ = 1;
    // Read from the node at start and written back both at the end and on stop.
    bool originalVisible_ = true;
};

// A camera orbit around the target. Nothing is drawn, so it only keeps the camera's
// current radius and angles (degrees) for inspection.
class OrbitCamera : public ActionInterval {
  public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    OrbitCamera* clone() const override;
    void update(float t) override;

    float getRadius() const { return radius_; }
    float getAngleZ() const { return angleZ_; }
    float getAngleX() const { return angleX_; }

  private:
    // The settings, which update only reads. The current values below are computed from them
    // afresh each time, so errors do not build up from step to step.
    float startRadius_ = 0, deltaRadius_ = 0, startAngleZ_ = 0, deltaAngleZ_ = 0, startAngleX_ = 0,
          deltaAngleX_ = 0;
    float radius_ = 0, angleZ_ = 0, angleX_ = 0;
};

}  // namespace eng
