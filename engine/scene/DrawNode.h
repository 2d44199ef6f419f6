// Debug shapes, recorded in the order they were drawn.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace eng {

// Keeps a growing list of shapes that stays until clear is called, so a caller redrawing its
// shapes every frame must clear first or the list keeps growing.
class DrawNode : public Node {
  public:
    // One record serves all four kinds, so kind must be read first to know how many points to
    // expect and what radius means. The draw methods fill it by position, so reordering these
    // fields would break them.
    struct Shape {
        enum class Kind { Dot, Segment, Polygon, Circle };
        Kind kind = Kind::Dot;
        std::vector<Vec2> points;  // dot: centre; segment: ends; polygon: corners; circle: centre
        float radius = 0;          // dot, segment (half width) and circle radius; polygon border width
        Color4F fillColor;
        Color4F borderColor;
        bool filled = true;
    };

    static DrawNode* create();

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
        // Half a unit on either side makes the line one unit wide.
        drawSegment(from, to, 0.5f, color);
    }
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, const Color4F& color);
    void clear() { shapes_.clear(); }

    // A live view of the list: a later draw call may move the shapes in memory, so don't keep
    // references to single elements across one.
    const std::vector<Shape>& getShapes() const { return shapes_; }
    std::string getDescription() const override;

  protected:
    DrawNode() = default;

  private:
    std::vector<Shape> shapes_;
};

}  // namespace eng
