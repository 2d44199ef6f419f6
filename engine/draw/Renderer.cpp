#include "engine/draw/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/FontFaces.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RichText.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/VideoPlayer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/WholeFileRead.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

ProgramTint& programTint() {
    static ProgramTint tint;
    return tint;
}

// A node's displayed colour and opacity, 0..1.
struct Paint {
    double r = 1, g = 1, b = 1, a = 1;
    bool isWhite() const { return r == 1 && g == 1 && b == 1; }
    Paint times(const Color4B& c) const {
        return {r * c.r / 255.0, g * c.g / 255.0, b * c.b / 255.0, a * c.a / 255.0};
    }
    Paint times(const Color4F& c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
};

Paint paintOf(const Node* node) {
    const Color3B c = node->getDisplayedColor();
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0, node->getDisplayedOpacity() / 255.0};
}

// As cairo judges a transform: one whose determinant is 0 or not finite, or whose inverse's
// is, flattens space (a scale of 0 on an axis, or scales too small together to tell from 0).
bool isInvertible(const cairo_matrix_t& m) {
    const double determinant = m.xx * m.yy - m.yx * m.xy;
    return std::isfinite(determinant) && determinant != 0 && std::isfinite(1 / determinant);
}

// Whether `m` can be applied to the current transform. cairo refuses a transform that
// cannot be undone, or a result that cannot, by failing the context for good, which would
// lose the whole frame.
bool isDrawableUnder(cairo_t* cr, const cairo_matrix_t& m) {
    if (!isInvertible(m)) return false;
    cairo_matrix_t current;
    cairo_get_matrix(cr, &current);
    cairo_matrix_t combined;
    cairo_matrix_multiply(&combined, &m, &current);
    return isInvertible(combined);
}

cairo_matrix_t matrixOf(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

std::string picturePath(const Texture2D* texture) {
    return texture->getPath().empty() ? texture->getKey() : texture->getPath();
}

// What is drawn, in drawing order. The tree is walked once to list every node's own
// content with the transform and the layout clips it is drawn under; the list is then
// drawn sorted by global z-order, a stable sort, so nodes of one global z keep the tree's
// order and a node with a non-zero global z leaves its place in the tree (its children,
// with their own global z, stay where the tree puts them). A clipping node is one item:
// its stencil and its children are listed, sorted and drawn inside it, under its mask.
struct DrawItem {
    enum class Kind { Content, Streak, Clipped };
    Kind kind;
    Node* node;
    cairo_matrix_t matrix;
    int clip;  // the innermost layout clip the item is drawn under, -1 for none
    float globalZ;
};

// A layout's clipping rectangle: its content box under its transform.
struct ClipBox {
    cairo_matrix_t matrix;
    Size size;
    int outer;  // the clip this one lies in, -1 for none
};

// A picture a recording draws that was not decoded when it was recorded: a one-pixel
// surface carrying its size stands in for it (only its size is read while recording), and
// its file's bytes, read then or when drawn, are decoded once when the recording is drawn,
// on whichever thread draws it. Bytes that do not decode draw nothing, as a picture that
// does not decode draws nothing.
class LazyPicture {
  public:
    static inline cairo_user_data_key_t key;

    // A new surface holding a LazyPicture; nullptr when the file is missing or has no
    // picture size. A texture's size is known: then the file is only read when drawn.
    static cairo_surface_t* standInFor(const std::string& path, std::optional<PixelSize> known) {
        FileUtils* files = FileUtils::getInstance();
        std::string full = path.front() == '/' ? path : files->fullPathForFilename(path);
        if (full.empty() || !files->isFileExist(full)) return nullptr;
        std::vector<std::uint8_t> bytes;
        if (!known) {
            bytes = files->getDataFromFile(full);
            known = readImageSize(bytes);
        }
        if (!known || known->width <= 0 || known->height <= 0) return nullptr;
        // Nothing is drawn into or out of it: its pixels would only cost a clearing.
        cairo_surface_t* standIn = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        if (cairo_surface_status(standIn) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(standIn);
            return nullptr;
        }
        auto* lazy = new LazyPicture(std::move(full), std::move(bytes), known->width, known->height);
        cairo_surface_set_user_data(standIn, &key, lazy,
                                    [](void* data) { delete static_cast<LazyPicture*>(data); });
        return standIn;
    }

    int width() const { return width_; }
    int height() const { return height_; }

    cairo_surface_t* decoded() {
        std::call_once(once_, [this] {
            if (bytes_.empty()) {
                // Not through FileUtils, which is the game loop's: the bound and the refusals
                // are the same.
                const WholeFile file = readWholeFile(full_);
                bytes_.assign(file.text.begin(), file.text.end());
            }
            surface_ = decodePicture(bytes_.data(), bytes_.size());
            if (surface_ && (cairo_image_surface_get_width(surface_) != width_ ||
                             cairo_image_surface_get_height(surface_) != height_)) {
                cairo_surface_destroy(surface_);
                surface_ = nullptr;
            }
            if (!surface_) surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
            bytes_.clear();
            bytes_.shrink_to_fit();
        });
        return surface_;
    }

    ~LazyPicture() {
        if (surface_) cairo_surface_destroy(surface_);
    }

  private:
    LazyPicture(std::string full, std::vector<std::uint8_t> bytes, int width, int height)
        : full_(std::move(full)), bytes_(std::move(bytes)), width_(width), height_(height) {}

    std::string full_;
    std::vector<std::uint8_t> bytes_;  // read while recording when the size had to come from them
    int width_;
    int height_;
    std::once_flag once_;
    cairo_surface_t* surface_ = nullptr;
};

// A picture's size, a stand-in's being its picture's.
int widthOf(cairo_surface_t* picture) {
    auto* lazy = static_cast<LazyPicture*>(cairo_surface_get_user_data(picture, &LazyPicture::key));
    return lazy ? lazy->width() : cairo_image_surface_get_width(picture);
}

int heightOf(cairo_surface_t* picture) {
    auto* lazy = static_cast<LazyPicture*>(cairo_surface_get_user_data(picture, &LazyPicture::key));
    return lazy ? lazy->height() : cairo_image_surface_get_height(picture);
}

class SceneDrawer {
  public:
    // With `kept`, every picture drawn is referenced there once, so that a recording can be
    // drawn after the cache has let the picture go.
    explicit SceneDrawer(cairo_t* cr, std::vector<cairo_surface_t*>* kept = nullptr) : cr_(cr), kept_(kept) {}

    void draw(Node* root) {
        std::vector<DrawItem> items;
        list(root, items);
        drawItems(items);
    }

  private:
    void list(Node* node, std::vector<DrawItem>& items) {
        if (!node || !node->isVisible()) return;
        // A node flattened to nothing (passing through a scale of 0) draws nothing, nor do
        // its children; the rest of the frame draws.
        const cairo_matrix_t toParent = matrixOf(node->getNodeToParentTransform());
        if (!isDrawableUnder(cr_, toParent)) return;
        if (dynamic_cast<MotionStreak*>(node))
            items.push_back(itemOf(DrawItem::Kind::Streak, node));  // laid in the parent's space
        cairo_save(cr_);
        cairo_transform(cr_, &toParent);
        auto* clipping = dynamic_cast<ClippingNode*>(node);
        if (clipping && clipping->getStencil())
            items.push_back(itemOf(DrawItem::Kind::Clipped, node));
        else
            listOrdered(node, items);
        cairo_restore(cr_);
    }

    // Children below zero, the node itself, then the others: the drawing order of the tree.
    void listOrdered(Node* node, std::vector<DrawItem>& items) {
        const auto& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i)
            list(children.at(i), items);
        items.push_back(itemOf(DrawItem::Kind::Content, node));
        const int outer = clip_;
        auto* layout = dynamic_cast<ui::Layout*>(node);
        if (layout && layout->isClippingEnabled()) {
            ClipBox box{{}, node->getContentSize(), outer};
            cairo_get_matrix(cr_, &box.matrix);
            clips_.push_back(box);
            clip_ = static_cast<int>(clips_.size()) - 1;
        }
        for (; i < children.size(); ++i)
            list(children.at(i), items);
        clip_ = outer;
    }

    DrawItem itemOf(DrawItem::Kind kind, Node* node) const {
        DrawItem item{kind, node, {}, clip_, node->getGlobalZOrder()};
        cairo_get_matrix(cr_, &item.matrix);
        return item;
    }

    void drawItems(std::vector<DrawItem>& items) {
        std::stable_sort(items.begin(), items.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.globalZ < b.globalZ; });
        for (const DrawItem& item : items) {
            cairo_save(cr_);
            for (int c = item.clip; c >= 0; c = clips_[static_cast<std::size_t>(c)].outer) {
                const ClipBox& box = clips_[static_cast<std::size_t>(c)];
                cairo_set_matrix(cr_, &box.matrix);
                cairo_rectangle(cr_, 0, 0, box.size.width, box.size.height);
                cairo_clip(cr_);
            }
            cairo_set_matrix(cr_, &item.matrix);
            switch (item.kind) {
                case DrawItem::Kind::Content:
                    drawContent(item.node);
                    break;
                case DrawItem::Kind::Streak:
                    drawStreak(static_cast<MotionStreak*>(item.node));
                    break;
                case DrawItem::Kind::Clipped:
                    drawClipped(static_cast<ClippingNode*>(item.node));
                    break;
            }
            cairo_restore(cr_);
        }
    }

    // A stencil with an alpha threshold below 1 lets through only where its pictures are
    // more opaque than the threshold, and there wholly.
    static void keepOnlyAbove(cairo_pattern_t* mask, float threshold) {
        cairo_surface_t* surface = nullptr;
        if (cairo_pattern_get_surface(mask, &surface) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(surface) != CAIRO_FORMAT_A8)
            return;
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int width = cairo_image_surface_get_width(surface),
                  height = cairo_image_surface_get_height(surface);
        const double cut = std::clamp(threshold, 0.0f, 1.0f) * 255.0;
        for (int y = 0; y < height; ++y) {
            unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < width; ++x)
                row[x] = row[x] > cut ? 255 : 0;
        }
        cairo_surface_mark_dirty(surface);
    }

    // A stencil recorded for drawing later (a recording surface) is drawn now into pixels
    // of the target's grid, so its threshold cuts the same pixels as when drawn at once.
    cairo_pattern_t* rasterisedMask(cairo_pattern_t* mask) {
        cairo_surface_t* surface = nullptr;
        if (cairo_pattern_get_surface(mask, &surface) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_RECORDING)
            return mask;
        cairo_rectangle_t extents;
        if (!cairo_recording_surface_get_extents(cairo_get_target(cr_), &extents)) return mask;
        cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(extents.width),
                                                             static_cast<int>(extents.height));
        cairo_matrix_t ctm;
        cairo_get_matrix(cr_, &ctm);
        cairo_t* m = cairo_create(pixels);
        cairo_set_matrix(m, &ctm);
        cairo_set_source(m, mask);
        cairo_paint(m);
        cairo_destroy(m);
        cairo_pattern_destroy(mask);
        cairo_pattern_t* drawn = cairo_pattern_create_for_surface(pixels);
        cairo_surface_destroy(pixels);
        cairo_pattern_set_matrix(drawn, &ctm);  // user space to the device pixels
        return drawn;
    }

    // Drawn where the clipping node's transform is set.
    void drawClipped(ClippingNode* clipping) {
        const int outer = clip_;
        cairo_push_group_with_content(cr_, CAIRO_CONTENT_ALPHA);
        const bool wasShapes = stencilShapes_;
        stencilShapes_ = clipping->getAlphaThreshold() >= 1;
        std::vector<DrawItem> stencil;
        list(clipping->getStencil(), stencil);
        drawItems(stencil);
        stencilShapes_ = wasShapes;
        cairo_pattern_t* mask = cairo_pop_group(cr_);
        if (clipping->getAlphaThreshold() < 1) {
            mask = rasterisedMask(mask);
            keepOnlyAbove(mask, clipping->getAlphaThreshold());
        }
        cairo_push_group(cr_);
        std::vector<DrawItem> content;
        listOrdered(clipping, content);
        drawItems(content);
        clip_ = outer;
        if (clipping->isInverted()) {
            cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_OUT);
            cairo_set_source_rgba(cr_, 0, 0, 0, 1);
            cairo_mask(cr_, mask);
            cairo_pop_group_to_source(cr_);
            cairo_paint(cr_);
        } else {
            cairo_pop_group_to_source(cr_);
            cairo_mask(cr_, mask);
        }
        cairo_pattern_destroy(mask);
    }

    void drawContent(Node* node) {
        const Paint paint = paintOf(node);
        const Size size = node->getContentSize();
        if (auto* progress = dynamic_cast<ProgressTimer*>(node)) return drawProgress(progress, paint);
        if (auto* sprite = dynamic_cast<Sprite*>(node)) return drawSprite(sprite, size, paint);
        if (auto* label = dynamic_cast<Label*>(node)) return drawLabel(label, size, paint);
        if (dynamic_cast<LayerColor*>(node)) return fillRect({0, 0, size.width, size.height}, paint);
        if (auto* shapes = dynamic_cast<DrawNode*>(node)) return drawShapes(shapes, paint);
        if (auto* particles = dynamic_cast<ParticleSystem*>(node)) return drawParticles(particles, paint);
        if (auto* rich = dynamic_cast<RichText*>(node)) return drawRichText(rich, paint);
        if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(node)) return drawSkeleton(skeleton, paint);
        if (dynamic_cast<VideoPlayer*>(node))
            return fillRect({0, 0, size.width, size.height}, {0, 0, 0, paint.a});
        if (auto* layout = dynamic_cast<ui::Layout*>(node)) return drawLayout(layout, size, paint);
        if (auto* button = dynamic_cast<ui::Button*>(node)) return drawButton(button, size, paint);
        if (auto* bar = dynamic_cast<ui::LoadingBar*>(node)) {
            const Rect filled = bar->getFilledRect();
            cairo_save(cr_);
            cairo_rectangle(cr_, filled.origin.x, filled.origin.y, filled.size.width, filled.size.height);
            cairo_clip(cr_);
            drawSprite(bar->getVirtualRenderer(), size, paint);
            cairo_restore(cr_);
            return;
        }
        if (auto* picture = dynamic_cast<ui::PictureWidget*>(node))
            return drawSprite(picture->getVirtualRenderer(), size, paint);
        if (auto* text = dynamic_cast<ui::TextWidget*>(node))
            return drawCentredLabel(text->getVirtualRenderer(), size, paint);
    }

    void fillRect(const Rect& r, const Paint& paint) {
        if (r.size.width <= 0 || r.size.height <= 0 || paint.a <= 0) return;
        cairo_set_source_rgba(cr_, paint.r, paint.g, paint.b, stencilShapes_ ? 1.0 : paint.a);
        cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
        cairo_fill(cr_);
    }

    // `src` in the picture's pixels (rows from the top), `dest` in node space (y up).
    // A rotated source is stored turned clockwise in its sheet.
    void drawPicture(cairo_surface_t* picture, const Rect& src, const Rect& dest, const Paint& paint,
                     bool rotated = false) {
        const double sw = src.size.width, sh = src.size.height;
        if (sw <= 0 || sh <= 0 || dest.size.width == 0 || dest.size.height == 0 || paint.a <= 0) return;
        if (stencilShapes_) return fillRect(dest, paint);
        cairo_save(cr_);
        cairo_translate(cr_, dest.origin.x, dest.origin.y + dest.size.height);
        cairo_scale(cr_, dest.size.width / sw, -dest.size.height / sh);
        cairo_pattern_t* pattern = sourceOf(picture);
        cairo_matrix_t m;
        if (rotated)
            cairo_matrix_init(&m, 0, 1, -1, 0, sh + src.origin.x, src.origin.y);
        else
            cairo_matrix_init_translate(&m, src.origin.x, src.origin.y);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        cairo_rectangle(cr_, 0, 0, sw, sh);
        cairo_clip(cr_);
        if (paint.isWhite()) {
            cairo_set_source(cr_, pattern);
            cairo_paint_with_alpha(cr_, paint.a);
        } else {
            cairo_push_group(cr_);
            cairo_set_source(cr_, pattern);
            cairo_paint(cr_);
            cairo_set_operator(cr_, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_rgb(cr_, paint.r, paint.g, paint.b);
            cairo_paint(cr_);
            cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source(cr_, pattern);
            cairo_paint(cr_);
            cairo_pop_group_to_source(cr_);
            cairo_paint_with_alpha(cr_, paint.a);
        }
        cairo_pattern_destroy(pattern);
        cairo_restore(cr_);
    }

    cairo_surface_t* pictureOf(const Texture2D* texture) {
        if (!texture) return nullptr;
        return picture(picturePath(texture), PixelSize{texture->getPixelsWide(), texture->getPixelsHigh()});
    }

    // The sprite's picture fitted to `box` (the node's or its widget's content box).
    void drawSprite(Sprite* sprite, const Size& box, const Paint& paint) {
        if (!sprite) return;
        cairo_surface_t* picture = pictureOf(sprite->getTexture());
        if (!picture) return;
        Rect rect = sprite->getTextureRect();
        if (rect.size.width <= 0 || rect.size.height <= 0)
            rect = {0, 0, static_cast<float>(widthOf(picture)), static_cast<float>(heightOf(picture))};
        const Size own = sprite->getContentSize();
        if (own.width <= 0 || own.height <= 0 || box.width <= 0 || box.height <= 0) return;
        cairo_save(cr_);
        cairo_scale(cr_, box.width / own.width, box.height / own.height);
        if (sprite->isFlippedX()) {
            cairo_translate(cr_, own.width, 0);
            cairo_scale(cr_, -1, 1);
        }
        if (sprite->isFlippedY()) {
            cairo_translate(cr_, 0, own.height);
            cairo_scale(cr_, 1, -1);
        }
        auto* nine = dynamic_cast<Scale9Sprite*>(sprite);
        if (nine && nine->isScale9Enabled()) {
            drawNineSlice(picture, rect, nine->getCapInsets(), own, paint);
        } else {
            Vec2 at{(own.width - rect.size.width) / 2, (own.height - rect.size.height) / 2};
            if (at.x != 0 || at.y != 0) {
                if (SpriteFrame* frame = sprite->getSpriteFrame()) at = at + frame->getOffset();
            }
            drawPicture(picture, rect, {at.x, at.y, rect.size.width, rect.size.height}, paint,
                        sprite->isTextureRectRotated());
        }
        cairo_restore(cr_);
    }

    void drawNineSlice(cairo_surface_t* picture, const Rect& rect, Rect insets, const Size& size,
                       const Paint& paint) {
        const float w = rect.size.width, h = rect.size.height;
        if (insets.size.width <= 0 || insets.size.height <= 0) insets = {w / 3, h / 3, w / 3, h / 3};
        const float srcX[4] = {0, insets.origin.x, insets.origin.x + insets.size.width, w};
        const float srcY[4] = {0, insets.origin.y, insets.origin.y + insets.size.height, h};
        float left = srcX[1], right = w - srcX[2], top = srcY[1], bottom = h - srcY[2];
        if (left + right > size.width && left + right > 0) {
            const float k = size.width / (left + right);
            left *= k, right *= k;
        }
        if (top + bottom > size.height && top + bottom > 0) {
            const float k = size.height / (top + bottom);
            top *= k, bottom *= k;
        }
        const float destX[4] = {0, left, size.width - right, size.width};
        const float destY[4] = {size.height, size.height - top, bottom, 0};  // rows from the top
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const Rect src{rect.origin.x + srcX[col], rect.origin.y + srcY[row],
                               srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
                const Rect dest{destX[col], destY[row + 1], destX[col + 1] - destX[col],
                                destY[row] - destY[row + 1]};
                drawPicture(picture, src, dest, paint);
            }
    }

    void drawProgress(ProgressTimer* progress, const Paint& paint) {
        Sprite* sprite = progress->getSprite();
        const Size size = progress->getContentSize();
        if (!sprite || progress->getPercentage() <= 0) return;
        cairo_save(cr_);
        if (progress->getType() == ProgressTimer::Type::BAR) {
            const Rect shown = progress->getRevealedRect();
            cairo_rectangle(cr_, shown.origin.x, shown.origin.y, shown.size.width, shown.size.height);
        } else if (progress->getPercentage() < 100) {
            const Vec2 mid = progress->getMidpoint();
            const double cx = mid.x * size.width, cy = mid.y * size.height;
            const double radius = std::hypot(size.width, size.height) + 1;
            const double sweep = 2 * std::numbers::pi * progress->getPercentage() / 100.0;
            const double start = std::numbers::pi / 2;
            cairo_move_to(cr_, cx, cy);
            // Clockwise from twelve o'clock (y is up here), counter-clockwise when reversed.
            if (progress->isReverseDirection())
                cairo_arc(cr_, cx, cy, radius, start, start + sweep);
            else
                cairo_arc_negative(cr_, cx, cy, radius, start, start - sweep);
            cairo_close_path(cr_);
        } else {
            cairo_rectangle(cr_, 0, 0, size.width, size.height);
        }
        cairo_clip(cr_);
        drawSprite(sprite, size, paint.times(Color4B(sprite->getColor(), sprite->getOpacity())));
        cairo_restore(cr_);
    }

    // --- text
    // The build's own fonts, whatever font name the label asks for, so a picture reads the
    // same on every machine; the machine's fonts only when the build found none.
    void selectFont(const std::string& name, float size, std::string_view text) {
        cairo_font_face_t* face =
            fonts::face(fonts::needsCjkFace(text) ? fonts::Face::Cjk : fonts::Face::Latin);
        if (face)
            cairo_set_font_face(cr_, face);
        else
            cairo_select_font_face(cr_, name.empty() ? "sans-serif" : name.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size > 0 ? size : 12);
    }

    // Draws one line with its baseline at (x, y), y up.
    void showText(const std::string& line, double x, double y) {
        cairo_save(cr_);
        cairo_translate(cr_, x, y);
        cairo_scale(cr_, 1, -1);
        cairo_move_to(cr_, 0, 0);
        cairo_show_text(cr_, line.c_str());
        cairo_restore(cr_);
    }

    static std::vector<std::string> splitLines(const std::string& text) {
        std::vector<std::string> lines(1);
        for (char c : text) {
            if (c == '\n')
                lines.emplace_back();
            else
                lines.back() += c;
        }
        return lines;
    }

    static double alignedX(TextHAlignment align, double boxWidth, double lineWidth) {
        if (align == TextHAlignment::CENTER) return (boxWidth - lineWidth) / 2;
        if (align == TextHAlignment::RIGHT) return boxWidth - lineWidth;
        return 0;
    }

    static double blockTop(TextVAlignment align, double boxHeight, double blockHeight) {
        if (align == TextVAlignment::CENTER) return (boxHeight + blockHeight) / 2;
        if (align == TextVAlignment::BOTTOM) return blockHeight;
        return boxHeight;
    }

    void drawCentredLabel(Label* label, const Size& box, const Paint& paint) {
        if (!label) return;
        const Size own = label->getContentSize();
        cairo_save(cr_);
        cairo_translate(cr_, (box.width - own.width) / 2, (box.height - own.height) / 2);
        drawLabel(label, own, paint);
        cairo_restore(cr_);
    }

    void drawLabel(Label* label, const Size& box, const Paint& paint) {
        if (label->getString().empty() || stencilShapes_) return;
        switch (label->getKind()) {
            case Label::Kind::SystemFont:
                return drawSystemText(label, box, paint.times(label->getTextColor()));
            case Label::Kind::BMFont:
                return drawBMFontText(label, box, paint);
            case Label::Kind::CharMap:
                return drawCharMapText(label, paint);
        }
    }

    void drawSystemText(Label* label, const Size& box, const Paint& paint) {
        if (paint.a <= 0) return;
        selectFont(label->getSystemFontName(), label->getSystemFontSize(), label->getString());
        cairo_font_extents_t font;
        cairo_font_extents(cr_, &font);
        const auto lines = splitLines(label->getString());
        const double lineHeight = font.height;
        double baseline =
            blockTop(label->getVerticalAlignment(), box.height, lineHeight * lines.size()) - font.ascent;
        cairo_set_source_rgba(cr_, paint.r, paint.g, paint.b, paint.a);
        for (const std::string& line : lines) {
            cairo_text_extents_t extents;
            cairo_text_extents(cr_, line.c_str(), &extents);
            showText(line, alignedX(label->getHorizontalAlignment(), box.width, extents.x_advance), baseline);
            baseline -= lineHeight;
        }
    }

    void drawBMFontText(Label* label, const Size& box, const Paint& paint) {
        const BMFontConfiguration* font = label->getBMFontConfiguration();
        if (!font) return;
        std::vector<cairo_surface_t*> pages;
        for (const std::string& path : font->pagePicturePaths(label->getBMFontFilePath()))
            pages.push_back(picture(path));
        const auto lines = splitLines(label->getString());
        double top =
            blockTop(label->getVerticalAlignment(), box.height, font->getLineHeight() * lines.size());
        for (const std::string& line : lines) {
            const std::u32string codes = utf8ToUtf32(line);
            double x = alignedX(label->getHorizontalAlignment(), box.width, font->measure(codes).width);
            char32_t previous = 0;
            for (char32_t code : codes) {
                const BMFontGlyph* glyph = font->getGlyph(code);
                if (!glyph) continue;
                if (previous) x += font->getKerning(previous, code);
                previous = code;
                const auto page = static_cast<std::size_t>(glyph->page);
                if (page < pages.size() && pages[page])
                    drawPicture(pages[page], glyph->rect,
                                {static_cast<float>(x + glyph->xOffset),
                                 static_cast<float>(top - glyph->yOffset - glyph->rect.size.height),
                                 glyph->rect.size.width, glyph->rect.size.height},
                                paint);
                x += glyph->xAdvance;
            }
            top -= font->getLineHeight();
        }
    }

    void drawCharMapText(Label* label, const Paint& paint) {
        cairo_surface_t* picture = pictureOf(label->getTexture());
        const int w = label->getItemWidth(), h = label->getItemHeight();
        if (!picture || w <= 0 || h <= 0) return;
        const int columns = std::max(1, widthOf(picture) / w);
        const std::u32string codes = utf8ToUtf32(label->getString());
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const long cell = static_cast<long>(codes[i]) - label->getStartChar();
            if (cell < 0) continue;
            const Rect src{static_cast<float>(cell % columns * w), static_cast<float>(cell / columns * h),
                           static_cast<float>(w), static_cast<float>(h)};
            drawPicture(picture, src,
                        {static_cast<float>(i * w), 0, static_cast<float>(w), static_cast<float>(h)}, paint);
        }
    }

    void drawRichText(RichText* rich, const Paint& paint) {
        if (stencilShapes_) return;
        const Size size = rich->getContentSize();
        double x = 0, top = size.height, lineHeight = 0;
        for (RichElement* element : rich->getElements()) {
            const Paint own = paint.times(Color4B(element->getColor(), element->getOpacity()));
            if (element->getType() == RichElement::Type::NEWLINE) {
                top -= std::max(lineHeight, 12.0) + rich->getVerticalSpace();
                x = 0;
                lineHeight = 0;
            } else if (auto* text = dynamic_cast<RichElementText*>(element)) {
                selectFont(text->getFontName(), text->getFontSize(), text->getText());
                cairo_font_extents_t font;
                cairo_font_extents(cr_, &font);
                cairo_text_extents_t extents;
                cairo_text_extents(cr_, text->getText().c_str(), &extents);
                cairo_set_source_rgba(cr_, own.r, own.g, own.b, own.a);
                showText(text->getText(), x, top - font.ascent);
                x += extents.x_advance;
                lineHeight = std::max(lineHeight, font.height);
            } else if (auto* image = dynamic_cast<RichElementImage*>(element)) {
                cairo_surface_t* picture = this->picture(image->getFilePath());
                if (!picture) continue;
                const float w = static_cast<float>(widthOf(picture));
                const float h = static_cast<float>(heightOf(picture));
                drawPicture(picture, {0, 0, w, h}, {static_cast<float>(x), static_cast<float>(top - h), w, h},
                            own);
                x += w;
                lineHeight = std::max<double>(lineHeight, h);
            }
        }
    }

    // --- shapes
    void setColour(const Paint& paint, const Color4F& colour) {
        const Paint p = paint.times(colour);
        cairo_set_source_rgba(cr_, p.r, p.g, p.b, stencilShapes_ ? 1.0 : p.a);
    }

    void drawShapes(DrawNode* node, const Paint& paint) {
        for (const DrawNode::Shape& shape : node->getShapes()) {
            if (shape.points.empty()) continue;
            const Vec2& p = shape.points.front();
            switch (shape.kind) {
                case DrawNode::Shape::Kind::Dot:
                    cairo_arc(cr_, p.x, p.y, shape.radius, 0, 2 * std::numbers::pi);
                    setColour(paint, shape.fillColor);
                    cairo_fill(cr_);
                    break;
                case DrawNode::Shape::Kind::Segment:
                    if (shape.points.size() < 2) break;
                    cairo_move_to(cr_, p.x, p.y);
                    cairo_line_to(cr_, shape.points[1].x, shape.points[1].y);
                    cairo_set_line_width(cr_, std::max(1.0f, 2 * shape.radius));
                    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
                    setColour(paint, shape.fillColor);
                    cairo_stroke(cr_);
                    break;
                case DrawNode::Shape::Kind::Polygon:
                    cairo_move_to(cr_, p.x, p.y);
                    for (std::size_t i = 1; i < shape.points.size(); ++i)
                        cairo_line_to(cr_, shape.points[i].x, shape.points[i].y);
                    cairo_close_path(cr_);
                    fillAndStroke(shape, paint);
                    break;
                case DrawNode::Shape::Kind::Circle:
                    cairo_new_sub_path(cr_);
                    cairo_arc(cr_, p.x, p.y, shape.radius, 0, 2 * std::numbers::pi);
                    fillAndStroke(shape, paint);
                    break;
            }
        }
    }

    void fillAndStroke(const DrawNode::Shape& shape, const Paint& paint) {
        if (shape.filled) {
            setColour(paint, shape.fillColor);
            cairo_fill_preserve(cr_);
        }
        const bool border = shape.kind == DrawNode::Shape::Kind::Circle ? !shape.filled : shape.radius > 0;
        if (border) {
            cairo_set_line_width(cr_, shape.kind == DrawNode::Shape::Kind::Circle ? 1.0 : shape.radius);
            setColour(paint, shape.borderColor);
            cairo_stroke(cr_);
        }
        cairo_new_path(cr_);
    }

    // Particles keep no positions, only their number: they show as dots spread over the
    // emitter's area, in their start colour.
    void drawParticles(ParticleSystem* system, const Paint& paint) {
        const int count = system->getParticleCount();
        if (count == 0) return;
        const double size = std::max(2.0f, system->getStartSize());
        const double spread =
            std::max({static_cast<double>(std::hypot(system->getPosVar().x, system->getPosVar().y)),
                      static_cast<double>(system->getSpeed() * system->getLife() / 2), size});
        setColour(paint, system->getStartColor());
        constexpr double kGoldenAngle = 2.39996322972865332;
        for (int i = 0; i < count; ++i) {
            const double r = spread * std::sqrt((i + 0.5) / count);
            const double angle = i * kGoldenAngle;
            cairo_new_sub_path(cr_);
            cairo_arc(cr_, r * std::cos(angle), r * std::sin(angle), size / 2, 0, 2 * std::numbers::pi);
        }
        cairo_fill(cr_);
    }

    // The ribbon through the laid points, fading with their age.
    void drawStreak(MotionStreak* streak) {
        const auto& points = streak->getPoints();
        if (points.size() < 2) return;
        const Paint paint = paintOf(streak);
        cairo_save(cr_);
        cairo_set_line_width(cr_, std::max(1.0f, streak->getStroke()));
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        const float fade = streak->getFade() > 0 ? streak->getFade() : 1;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double life = std::clamp(1.0 - points[i].age / fade, 0.0, 1.0);
            cairo_set_source_rgba(cr_, paint.r, paint.g, paint.b, stencilShapes_ ? 1.0 : paint.a * life);
            cairo_move_to(cr_, points[i - 1].position.x, points[i - 1].position.y);
            cairo_line_to(cr_, points[i].position.x, points[i].position.y);
            cairo_stroke(cr_);
        }
        cairo_restore(cr_);
    }

    // Region attachments as their atlas pictures placed by the bone's world transform, in
    // the slot's colour and the tint the skeleton's program stands for; an attachment whose
    // atlas page cannot be read shows as its rectangle with a dark outline.
    void drawSkeleton(SkeletonAnimation* node, const Paint& nodePaint) {
        Skeleton* skeleton = node->getSkeleton();
        if (!skeleton) return;
        Paint paint = nodePaint;
        if (const GLProgramState* state = node->getGLProgramState(); state && programTint())
            if (const std::optional<Color4F> tint = programTint()(*state)) paint = paint.times(*tint);
        const Atlas& atlas = skeleton->getData().getAtlas();
        for (Slot& slot : skeleton->getSlots()) {
            const Attachment* attachment = slot.getAttachment();
            Bone* bone = slot.getBone();
            if (!attachment || !bone || attachment->type != Attachment::Type::Region) continue;
            const Paint own = paint.times(slot.getColor());
            // The piece in the skeleton's space: along its bone, then its own offset, turn and
            // scale. A piece flattened to nothing (a bone or a piece scaled to 0) draws nothing.
            cairo_matrix_t piece;
            cairo_matrix_init_translate(&piece, attachment->x, attachment->y);
            cairo_matrix_rotate(&piece, attachment->rotation * std::numbers::pi / 180);
            cairo_matrix_scale(&piece, attachment->scaleX, attachment->scaleY);
            cairo_matrix_t world;
            cairo_matrix_init(&world, bone->getA(), bone->getB(), bone->getC(), bone->getD(), bone->getWorldX(),
                              bone->getWorldY());
            cairo_matrix_t placed;
            cairo_matrix_multiply(&placed, &piece, &world);
            if (!isDrawableUnder(cr_, placed)) continue;
            cairo_save(cr_);
            cairo_transform(cr_, &placed);
            const Rect box{-attachment->width / 2, -attachment->height / 2, attachment->width, attachment->height};
            if (cairo_surface_t* page = pageOf(atlas, attachment->region)) {
                const AtlasRegion& r = *attachment->region;
                drawPicture(page,
                            {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                             static_cast<float>(r.height)},
                            box, own, r.rotate);
            } else {
                cairo_rectangle(cr_, box.origin.x, box.origin.y, box.size.width, box.size.height);
                cairo_set_source_rgba(cr_, own.r, own.g, own.b, stencilShapes_ ? 1.0 : own.a);
                cairo_fill_preserve(cr_);
                cairo_restore(cr_);
                cairo_set_line_width(cr_, 1.5);
                cairo_set_source_rgba(cr_, own.r * 0.3, own.g * 0.3, own.b * 0.3, stencilShapes_ ? 1.0 : own.a);
                cairo_stroke(cr_);
                continue;
            }
            cairo_restore(cr_);
        }
    }

    // The picture of the atlas page a region is cut from, beside the atlas file; a recording
    // holds it as it holds every other picture it draws.
    cairo_surface_t* pageOf(const Atlas& atlas, const AtlasRegion* region) {
        if (!region || region->page < 0 || static_cast<std::size_t>(region->page) >= atlas.pages.size())
            return nullptr;
        const std::string& name = atlas.pages[static_cast<std::size_t>(region->page)].name;
        return picture(atlas.folder.empty() ? name : (std::filesystem::path(atlas.folder) / name).string());
    }

    // --- widgets: their pictures are drawn by renderers they hold, fitted to the widget
    void drawLayout(ui::Layout* layout, const Size& size, const Paint& paint) {
        if (layout->getBackGroundColorType() != ui::Layout::BackGroundColorType::NONE)
            fillRect({0, 0, size.width, size.height},
                     paint.times(Color4B(layout->getBackGroundColor(), layout->getBackGroundColorOpacity())));
        if (!layout->getBackGroundImageFile().empty())
            drawSprite(layout->getBackGroundImageRenderer(), size, paint);
    }

    void drawButton(ui::Button* button, const Size& size, const Paint& paint) {
        drawSprite(button->getShownRenderer(), size, paint);
        drawCentredLabel(button->getTitleRenderer(), size, paint);
    }

    // A recording would copy every picture it is given as a surface (cairo snapshots it
    // against later changes); the cache's pictures never change, so a recording gets them
    // as a source it fetches when drawn, without a copy. A picture not decoded yet is
    // decoded then, where the recording is drawn.
    cairo_pattern_t* sourceOf(cairo_surface_t* picture) const {
        if (!kept_) return cairo_pattern_create_for_surface(picture);
        void* lazy = cairo_surface_get_user_data(picture, &LazyPicture::key);
        cairo_pattern_t* pattern = cairo_pattern_create_raster_source(
            lazy ? lazy : picture, CAIRO_CONTENT_COLOR_ALPHA, widthOf(picture), heightOf(picture));
        if (lazy)
            cairo_raster_source_pattern_set_acquire(
                pattern,
                [](cairo_pattern_t*, void* data, cairo_surface_t*, const cairo_rectangle_int_t*) {
                    return cairo_surface_reference(static_cast<LazyPicture*>(data)->decoded());
                },
                [](cairo_pattern_t*, void*, cairo_surface_t* surface) { cairo_surface_destroy(surface); });
        else
            cairo_raster_source_pattern_set_acquire(
                pattern,
                [](cairo_pattern_t*, void* data, cairo_surface_t*, const cairo_rectangle_int_t*) {
                    return cairo_surface_reference(static_cast<cairo_surface_t*>(data));
                },
                [](cairo_pattern_t*, void*, cairo_surface_t* surface) { cairo_surface_destroy(surface); });
        return pattern;
    }

    cairo_surface_t* picture(const std::string& path, std::optional<PixelSize> known = std::nullopt) {
        if (!kept_) return PictureCache::getInstance()->getPicture(path);
        // Recording: a decoded picture is used as it is; one not decoded yet stands in by its
        // size until the recording is drawn.
        // A stage draws one picture many times: it is looked up once per recording.
        if (auto seen = drawnPictures_.find(path); seen != drawnPictures_.end()) return seen->second;
        cairo_surface_t* surface = PictureCache::getInstance()->findDecoded(path);
        if (!surface) {
            surface = LazyPicture::standInFor(path, known);
            if (surface) {
                kept_->push_back(surface);  // the recording's reference
                drawnPictures_.emplace(path, surface);
                return surface;
            }
            surface = PictureCache::getInstance()->getPicture(path);  // missing or broken: said here
        }
        if (surface && std::find(kept_->begin(), kept_->end(), surface) == kept_->end())
            kept_->push_back(cairo_surface_reference(surface));
        if (surface) drawnPictures_.emplace(path, surface);
        return surface;
    }

    cairo_t* cr_;
    std::vector<cairo_surface_t*>* kept_;
    std::map<std::string, cairo_surface_t*> drawnPictures_;  // what each path drew, all in kept_
    bool stencilShapes_ = false;  // drawing a clipping node's stencil by its shapes
    std::vector<ClipBox> clips_;  // every layout clip met, referred to by index
    int clip_ = -1;               // the clip the nodes being listed lie in
};

bool validSide(float side) {
    return side >= 1 && side <= Canvas::kMaxSide;
}

}  // namespace

void setProgramTint(ProgramTint tint) {
    programTint() = std::move(tint);
}

namespace {

bool checkTarget(const RenderTarget& target, std::string& error) {
    const Size design = target.designSize;
    if (!validSide(design.width) || !validSide(design.height)) {
        error = "design size " + std::to_string(design.width) + "x" + std::to_string(design.height) +
                " is not between 1 and " + std::to_string(Canvas::kMaxSide);
        return false;
    }
    if (!validSide(static_cast<float>(target.width)) || !validSide(static_cast<float>(target.height))) {
        error = "picture size " + std::to_string(target.width) + "x" + std::to_string(target.height) +
                " is not between 1 and " + std::to_string(Canvas::kMaxSide);
        return false;
    }
    return true;
}

// The black frame, then the design frame fitted show-all with the scene in it.
bool drawFrame(cairo_t* cr, Node* root, const RenderTarget& target, std::string& error,
               std::vector<cairo_surface_t*>* kept = nullptr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_paint(cr);
    cairo_restore(cr);
    const Size design = target.designSize;
    const double scale = std::min(target.width / design.width, target.height / design.height);
    const double w = design.width * scale, h = design.height * scale;
    const double x = (target.width - w) / 2, y = (target.height - h) / 2;
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y + h);
    cairo_scale(cr, scale, -scale);
    SceneDrawer(cr, kept).draw(root);
    const cairo_status_t status = cairo_status(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("drawing failed: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace

std::optional<Canvas> renderScene(Node* root, const RenderTarget& target, std::string& error) {
    if (!checkTarget(target, error)) return std::nullopt;
    std::optional<Canvas> canvas = Canvas::create(target.width, target.height);
    if (!canvas) {
        error = "no picture of " + std::to_string(target.width) + "x" + std::to_string(target.height);
        return std::nullopt;
    }
    cairo_t* cr = cairo_create(canvas->getSurface());
    const bool drawn = drawFrame(cr, root, target, error);
    cairo_destroy(cr);
    if (!drawn) return std::nullopt;
    return canvas;
}

SceneRecording::SceneRecording(cairo_surface_t* recording, int width, int height)
    : recording_(recording), width_(width), height_(height) {}

SceneRecording::SceneRecording(SceneRecording&& other) noexcept
    : recording_(std::exchange(other.recording_, nullptr)),
      pictures_(std::move(other.pictures_)),
      width_(other.width_),
      height_(other.height_) {}

SceneRecording& SceneRecording::operator=(SceneRecording&& other) noexcept {
    if (this != &other) {
        release();
        recording_ = std::exchange(other.recording_, nullptr);
        pictures_ = std::move(other.pictures_);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

SceneRecording::~SceneRecording() {
    release();
}

void SceneRecording::release() {
    if (recording_) cairo_surface_destroy(recording_);
    recording_ = nullptr;
    for (cairo_surface_t* picture : pictures_)
        cairo_surface_destroy(picture);
    pictures_.clear();
}

std::optional<Canvas> SceneRecording::draw() const {
    if (!recording_) return std::nullopt;
    std::optional<Canvas> canvas = Canvas::create(width_, height_);
    if (!canvas) return std::nullopt;
    cairo_t* cr = cairo_create(canvas->getSurface());
    // The recording begins with the opaque frame, so a copy of it is the whole picture.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, recording_, 0, 0);
    cairo_paint(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!ok) return std::nullopt;
    cairo_surface_flush(canvas->getSurface());
    return canvas;
}

std::optional<SceneRecording> recordScene(Node* root, const RenderTarget& target, std::string& error) {
    if (!checkTarget(target, error)) return std::nullopt;
    const cairo_rectangle_t extents{0, 0, static_cast<double>(target.width),
                                    static_cast<double>(target.height)};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    SceneRecording result(recording, target.width, target.height);
    cairo_t* cr = cairo_create(recording);
    const bool drawn = drawFrame(cr, root, target, error, &result.pictures_);
    cairo_destroy(cr);
    if (!drawn) return std::nullopt;
    return result;
}

namespace {

// The running scene and the target the director's sizes give; false with a log line when
// there is none to draw.
bool runningTarget(int width, int height, Scene*& scene, RenderTarget& target) {
    Director* director = Director::getInstance();
    scene = director->getRunningScene();
    if (!scene) {
        log("renderer: no running scene to draw");
        return false;
    }
    const Size design = director->getDesignResolutionSize();
    if (width <= 0 || height <= 0) {
        const Size frame = director->getFrameSize();
        const Size size = frame.width > 0 && frame.height > 0 ? frame : design;
        width = static_cast<int>(std::lround(size.width));
        height = static_cast<int>(std::lround(size.height));
    }
    target = {design, width, height};
    return true;
}

}  // namespace

std::optional<Canvas> renderRunningScene(int width, int height) {
    Scene* scene = nullptr;
    RenderTarget target;
    if (!runningTarget(width, height, scene, target)) return std::nullopt;
    std::string error;
    auto canvas = renderScene(scene, target, error);
    if (!canvas) log("renderer: cannot draw the running scene: %s", error.c_str());
    return canvas;
}

std::optional<SceneRecording> recordRunningScene(int width, int height) {
    Scene* scene = nullptr;
    RenderTarget target;
    if (!runningTarget(width, height, scene, target)) return std::nullopt;
    std::string error;
    auto recording = recordScene(scene, target, error);
    if (!recording) log("renderer: cannot draw the running scene: %s", error.c_str());
    return recording;
}

}  // namespace eng

// Fontconfig, under cairo's system-font text, keeps what it has matched for the life of
// the process; leak checkers would report those caches at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
