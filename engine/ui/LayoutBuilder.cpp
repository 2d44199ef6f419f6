/*
 * Turns a tree of parsed layout elements into a tree of live nodes. For each element, buildElement
 * has makeNode create the right kind of node with its own settings, lets applyCommon add those
 * that suit every kind, then builds the children and attaches them. Optional fields are applied
 * only when present, so an absent one leaves the node's own default. An element that cannot be
 * made, or has an unknown type, becomes a plain node with a log line, so its children still have a
 * parent.
 */
#include "engine/ui/LayoutBuilder.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace eng::ui {

namespace {

// With a sprite sheet the picture names are frame names of it.
Widget::TextureResType pictureSource(const LayoutElement& element) {
    if (element.plist.empty()) return Widget::TextureResType::LOCAL;
    // The sheet has to be in the cache before a frame name from it is looked up, so callers ask
    // for the source before loading.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(element.plist);
    return Widget::TextureResType::PLIST;
}

bool loadSpritePicture(Sprite* sprite, const LayoutElement& element) {
    // No picture name counts as success and leaves the sprite bare.
    if (element.image.empty()) return true;
    return pictureSource(element) == Widget::TextureResType::PLIST ? sprite->setSpriteFrame(element.image)
                                                                   : sprite->setTexture(element.image);
}

// Empty or unknown words fall back to left, and to top in the vertical version below.
TextHAlignment hAlignOf(const std::string& name) {
    if (name == "center") return TextHAlignment::CENTER;
    if (name == "right") return TextHAlignment::RIGHT;
    return TextHAlignment::LEFT;
}

TextVAlignment vAlignOf(const std::string& name) {
    if (name == "center") return TextVAlignment::CENTER;
    if (name == "bottom") return TextVAlignment::BOTTOM;
    return TextVAlignment::TOP;
}

void applyPanel(Layout* layout, const LayoutElement& element) {
    if (element.backgroundColor) {
        // A colour in the layout implies a solid fill, because a panel starts with the type NONE
        // and would otherwise only store the colour.
        layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        layout->setBackGroundColor(*element.backgroundColor);
    }
    if (element.backgroundOpacity) layout->setBackGroundColorOpacity(*element.backgroundOpacity);
    // Slicing and insets come before the picture, whose loading ends by fitting a sliced
    // background to the panel.
    if (element.backgroundScale9) layout->setBackGroundImageScale9Enabled(*element.backgroundScale9);
    if (element.capInsets) layout->setBackGroundImageCapInsets(*element.capInsets);
    if (!element.backgroundImage.empty())
        layout->setBackGroundImage(element.backgroundImage, pictureSource(element));
    if (element.clipping) layout->setClippingEnabled(*element.clipping);
    // Another word, or none, matches neither test and leaves the clipping type alone. The layout
    // type below works the same way.
    if (element.clippingType == "scissor") layout->setClippingType(Layout::ClippingType::SCISSOR);
    if (element.clippingType == "stencil") layout->setClippingType(Layout::ClippingType::STENCIL);
    if (element.layoutType == "vertical") layout->setLayoutType(Layout::Type::VERTICAL);
    if (element.layoutType == "horizontal") layout->setLayoutType(Layout::Type::HORIZONTAL);
}

void applyScroll(ScrollView* view, const LayoutElement& element) {
    // A scroll view is a panel too, so its background and clipping fields are handled first by the
    // same code.
    applyPanel(view, element);
    // "vertical" has no test of its own: like an unknown word, it leaves the direction the view
    // was created with.
    if (element.direction == "horizontal") view->setDirection(ScrollView::Direction::HORIZONTAL);
    if (element.direction == "both") view->setDirection(ScrollView::Direction::BOTH);
    if (element.direction == "none") view->setDirection(ScrollView::Direction::NONE);
    if (element.bounce) view->setBounceEnabled(*element.bounce);
    if (element.inertia) view->setInertiaScrollEnabled(*element.inertia);
    if (element.scrollBar) view->setScrollBarEnabled(*element.scrollBar);
}

Node* makeParticle(const LayoutElement& element) {
    ParticleSystemQuad* system = nullptr;
    if (!element.particleFile.empty()) system = ParticleSystemQuad::create(element.particleFile);
    // Also reached when the file could not be loaded, so the inline values below still have a
    // system to go on.
    if (!system) system = ParticleSystemQuad::create();
    if (!system) return nullptr;
    // Applied after the file, to whichever system was made. An element may have a file, inline
    // values or both.
    if (!element.particleValues.empty())
        system->applyDictionary(element.particleValues, element.particleFile);
    if (element.autoRemove) system->setAutoRemoveOnFinish(*element.autoRemove);
    return system;
}

// Makes the node and applies what only its kind understands. It may return null, which
// buildElement turns into a plain node.
Node* makeNode(const LayoutElement& element, const std::string& file) {
    switch (element.type) {
        case ElementType::Node:
            return Node::create();
        case ElementType::Unknown:
            // Logged here because the node returned is not null, so buildElement would not report
            // it.
            log("LayoutLoader: %s: element \"%s\" has the unknown type \"%s\"; a plain node stands in",
                file.c_str(), element.name.c_str(), element.typeName.c_str());
            return Node::create();
        case ElementType::Sprite: {
            Sprite* sprite = Sprite::create();
            if (!sprite) return nullptr;
            // The result is not checked: a sprite whose picture fails still takes its place in the
            // tree, with its name and children.
            loadSpritePicture(sprite, element);
            if (element.flipX) sprite->setFlippedX(*element.flipX);
            if (element.flipY) sprite->setFlippedY(*element.flipY);
            return sprite;
        }
        case ElementType::Scale9Sprite: {
            Scale9Sprite* sprite = Scale9Sprite::create();
            if (!sprite) return nullptr;
            loadSpritePicture(sprite, element);
            if (element.capInsets) sprite->setCapInsets(*element.capInsets);
            return sprite;
        }
        case ElementType::Particle:
            return makeParticle(element);
        case ElementType::ProgressTimer: {
            Sprite* sprite = Sprite::create();
            if (!sprite) return nullptr;
            loadSpritePicture(sprite, element);
            // The timer draws through this sprite, so the picture is loaded into it first. The
            // flip fields are not read for this kind.
            ProgressTimer* timer = ProgressTimer::create(sprite);
            if (!timer) return nullptr;
            // Only "bar" selects the straight form; an empty or unknown word gives the radial one.
            timer->setType(element.barType == "bar" ? ProgressTimer::Type::BAR : ProgressTimer::Type::RADIAL);
            if (element.midpoint) timer->setMidpoint(*element.midpoint);
            if (element.barChangeRate) timer->setBarChangeRate(*element.barChangeRate);
            if (element.reverse) timer->setReverseDirection(*element.reverse);
            if (element.percent) timer->setPercentage(*element.percent);
            return timer;
        }
        case ElementType::Layout: {
            Layout* layout = Layout::create();
            if (layout) applyPanel(layout, element);
            return layout;
        }
        case ElementType::Button: {
            Button* button = Button::create();
            if (!button) return nullptr;
            // One source serves all three pictures, so they are either all frames of the sheet or
            // all files. Names left out are passed as empty strings.
            button->loadTextures(element.image, element.pressedImage, element.disabledImage,
                                 pictureSource(element));
            // After the pictures: a nine-sliced button without a `size` keeps its picture's.
            if (element.scale9) button->setScale9Enabled(*element.scale9);
            if (element.capInsets) button->setCapInsets(*element.capInsets);
            if (!element.titleFont.empty()) button->setTitleFontName(element.titleFont);
            if (element.titleFontSize) button->setTitleFontSize(*element.titleFontSize);
            if (element.titleColor) button->setTitleColor(*element.titleColor);
            if (!element.title.empty()) button->setTitleText(element.title);
            if (element.pressedActionEnabled) button->setPressedActionEnabled(*element.pressedActionEnabled);
            if (element.zoomScale) button->setZoomScale(*element.zoomScale);
            return button;
        }
        case ElementType::ImageView: {
            ImageView* view = ImageView::create();
            if (!view) return nullptr;
            // Loading does not depend on these being present: each field is tested by itself, and
            // an image view without a picture is still returned.
            if (element.capInsets) view->setCapInsets(*element.capInsets);
            if (!element.image.empty()) view->loadTexture(element.image, pictureSource(element));
            if (element.scale9) view->setScale9Enabled(*element.scale9);
            if (element.flipX) view->setFlippedX(*element.flipX);
            if (element.flipY) view->setFlippedY(*element.flipY);
            return view;
        }
        case ElementType::Text: {
            // Without a font or size in the element, the text uses Arial at 20.
            Text* text = Text::create(element.text, element.font.empty() ? "Arial" : element.font,
                                      element.fontSize.value_or(20));
            if (!text) return nullptr;
            // The element's colour has no alpha, so the text is made opaque here; the common
            // `opacity` field is applied later to the node.
            if (element.textColor) text->setTextColor(Color4B(*element.textColor, 255));
            text->setTextHorizontalAlignment(hAlignOf(element.hAlign));
            text->setTextVerticalAlignment(vAlignOf(element.vAlign));
            return text;
        }
        case ElementType::TextBMFont:
            // These two creators may give null, for example for a font that cannot be loaded; it
            // is passed on for buildElement to handle.
            return TextBMFont::create(element.text, element.font);
        case ElementType::TextAtlas:
            // The image name goes in as it is: a `plist` on the element is not consulted for this
            // kind.
            return TextAtlas::create(element.text, element.image, element.itemWidth, element.itemHeight,
                                     element.startChar);
        case ElementType::LoadingBar: {
            LoadingBar* bar = LoadingBar::create();
            if (!bar) return nullptr;
            if (element.capInsets) bar->setCapInsets(*element.capInsets);
            if (!element.image.empty()) bar->loadTexture(element.image, pictureSource(element));
            if (element.scale9) bar->setScale9Enabled(*element.scale9);
            // The same `direction` field serves scroll views with other words; here only "right"
            // has a meaning.
            if (element.direction == "right") bar->setDirection(LoadingBar::Direction::RIGHT);
            // A bar without a percentage is full, while a progress timer without one keeps its own
            // starting value.
            bar->setPercent(element.percent.value_or(100));
            return bar;
        }
        case ElementType::ScrollView: {
            ScrollView* view = ScrollView::create();
            if (view) applyScroll(view, element);
            return view;
        }
        case ElementType::ListView: {
            ListView* list = ListView::create();
            if (!list) return nullptr;
            // A list takes all the scroll view fields, and through them the panel fields, before
            // its own.
            applyScroll(list, element);
            if (element.itemsMargin) list->setItemsMargin(*element.itemsMargin);
            // At most one of these words matches; another word keeps the list's own gravity.
            if (element.gravity == "left") list->setGravity(ListView::Gravity::LEFT);
            if (element.gravity == "right") list->setGravity(ListView::Gravity::RIGHT);
            if (element.gravity == "top") list->setGravity(ListView::Gravity::TOP);
            if (element.gravity == "bottom") list->setGravity(ListView::Gravity::BOTTOM);
            if (element.gravity == "centerVertical") list->setGravity(ListView::Gravity::CENTER_VERTICAL);
            return list;
        }
    }
    // Reached only for a type value that has no case above.
    return nullptr;
}

// Applies the fields shared by all kinds, after makeNode has loaded pictures and text, so a size
// given in the layout has the last word over one taken from the content.
void applyCommon(Node* node, const LayoutElement& element) {
    node->setName(element.name);
    node->setTag(element.tag);
    if (element.anchor) node->setAnchorPoint(*element.anchor);
    if (element.size) {
        // A widget that adapts to its content could put its own size back, so adapting is turned
        // off before the size is set. For a sliced button, the new size then stretches its
        // pictures.
        if (auto* widget = dynamic_cast<Widget*>(node)) widget->ignoreContentAdaptWithSize(false);
        node->setContentSize(*element.size);
    }
    if (element.position) node->setPosition(*element.position);
    // The two axes are separate: a scale of 2 and 1 doubles the width only.
    if (element.scale) node->setScale(element.scale->x, element.scale->y);
    if (element.rotation) node->setRotation(*element.rotation);
    if (element.visible) node->setVisible(*element.visible);
    if (element.opacity) node->setOpacity(*element.opacity);
    if (element.color) node->setColor(*element.color);
    if (element.cascadeOpacity) node->setCascadeOpacityEnabled(*element.cascadeOpacity);
    if (element.cascadeColor) node->setCascadeColorEnabled(*element.cascadeColor);
    // Touch, enabled and bright states exist only on widgets; on a plain node or sprite these
    // fields are ignored.
    if (auto* widget = dynamic_cast<Widget*>(node)) {
        if (element.touchEnabled) widget->setTouchEnabled(*element.touchEnabled);
        if (element.enabled) widget->setEnabled(*element.enabled);
        if (element.bright) widget->setBright(*element.bright);
        if (element.swallowTouches) widget->setSwallowTouches(*element.swallowTouches);
    }
    if (element.innerSize) {
        // Comes after the view's own size has been set above. Lists take this field too, as they
        // are scroll views; other nodes ignore it.
        if (auto* view = dynamic_cast<ScrollView*>(node)) view->setInnerContainerSize(*element.innerSize);
    }
}

}  // namespace

// Calls itself for the children, so the result is the whole subtree. The file name is used only in
// log lines.
Node* buildElement(const LayoutElement& element, const std::string& file) {
    Node* node = makeNode(element, file);
    if (!node) {
        log("LayoutLoader: %s: element \"%s\" could not be made; a plain node stands in", file.c_str(),
            element.name.c_str());
        node = Node::create();
    }
    applyCommon(node, element);
    auto* list = element.type == ElementType::ListView ? static_cast<ListView*>(node) : nullptr;
    for (const LayoutElement& childElement : element.children) {
        Node* child = buildElement(childElement, file);
        // In a list, widgets become items and other nodes ordinary children. A list holding a
        // button, a sprite and a button gets two items, and the sprite is added beside them.
        auto* item = list ? dynamic_cast<Widget*>(child) : nullptr;
        if (item) {
            // pushBackCustomItem takes no drawing order, so it is set on the item first; addChild
            // below takes it as an argument.
            item->setLocalZOrder(childElement.zOrder);
            list->pushBackCustomItem(item);
        } else {
            node->addChild(child, childElement.zOrder);
        }
    }
    return node;
}

}  // namespace eng::ui
