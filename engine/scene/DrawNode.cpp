/*
 * Turns each draw call into a shape record appended to one list, without rasterising anything.
 * Rectangles go through drawPolygon as four corners, while the other calls append their record
 * directly. Later shapes follow earlier ones, so the order of calls is kept for whoever reads the
 * list.
 */
#include "engine/scene/DrawNode.h"

#include "engine/scene/Initialized.h"

namespace eng {

namespace {
constexpr Color4F kTransparent{0, 0, 0, 0};
}

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    return initialized(node, node->init());
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    shapes_.push_back({Shape::Kind::Dot, {position}, radius, color, color, true});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    shapes_.push_back({Shape::Kind::Segment, {from, to}, radius, color, color, true});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (vertices.empty()) return;
    // The radius slot carries the border width here. A fill with alpha 0 marks the polygon as
    // outline only, which is how drawRect gets an unfilled shape.
    shapes_.push_back({Shape::Kind::Polygon, vertices, borderWidth, fillColor, borderColor, fillColor.a > 0});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // Corners run around the edge: (0,0) and (4,2) give (0,0), (4,0), (4,2), (0,2). Swapping the
    // middle corners would make the outline cross itself.
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, kTransparent, 1,
                color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color, 0, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, const Color4F& color) {
    // Same kind as the solid circle; the filled flag and transparent fill set them apart.
    shapes_.push_back({Shape::Kind::Circle, {center}, radius, kTransparent, color, false});
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, const Color4F& color) {
    shapes_.push_back({Shape::Kind::Circle, {center}, radius, color, color, true});
}

std::string DrawNode::getDescription() const {
    return "<DrawNode | tag = " + std::to_string(getTag()) + ", shapes = " + std::to_string(shapes_.size()) +
           ">";
}

}  // namespace eng
