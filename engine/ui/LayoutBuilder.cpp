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
Widget::TextureResType pictureSource(const ElementSpec& spec) {
    if (spec.plist.empty()) return Widget::TextureResType::LOCAL;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(spec.plist);
    return Widget::TextureResType::PLIST;
}

bool loadSpritePicture(Sprite* sprite, const ElementSpec& spec) {
    if (spec.image.empty()) return true;
    return pictureSource(spec) == Widget::TextureResType::PLIST ? sprite->setSpriteFrame(spec.image)
                                                                 : sprite->setTexture(spec.image);
}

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

void applyPanel(Layout* layout, const ElementSpec& spec) {
    if (spec.backgroundColor) {
        layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        layout->setBackGroundColor(*spec.backgroundColor);
    }
    if (spec.backgroundOpacity) layout->setBackGroundColorOpacity(*spec.backgroundOpacity);
    if (spec.backgroundScale9) layout->setBackGroundImageScale9Enabled(*spec.backgroundScale9);
    if (spec.capInsets) layout->setBackGroundImageCapInsets(*spec.capInsets);
    if (!spec.backgroundImage.empty()) layout->setBackGroundImage(spec.backgroundImage, pictureSource(spec));
    if (spec.clipping) layout->setClippingEnabled(*spec.clipping);
    if (spec.layoutType == "vertical") layout->setLayoutType(Layout::Type::VERTICAL);
    if (spec.layoutType == "horizontal") layout->setLayoutType(Layout::Type::HORIZONTAL);
}

void applyScroll(ScrollView* view, const ElementSpec& spec) {
    applyPanel(view, spec);
    if (spec.direction == "horizontal") view->setDirection(ScrollView::Direction::HORIZONTAL);
    if (spec.direction == "both") view->setDirection(ScrollView::Direction::BOTH);
    if (spec.direction == "none") view->setDirection(ScrollView::Direction::NONE);
    if (spec.bounce) view->setBounceEnabled(*spec.bounce);
    if (spec.inertia) view->setInertiaScrollEnabled(*spec.inertia);
    if (spec.scrollBar) view->setScrollBarEnabled(*spec.scrollBar);
}

Node* makeParticle(const ElementSpec& spec) {
    ParticleSystemQuad* system = nullptr;
    if (!spec.particleFile.empty()) system = ParticleSystemQuad::create(spec.particleFile);
    if (!system) system = ParticleSystemQuad::create();
    if (!system) return nullptr;
    if (!spec.particleValues.empty()) system->applyDictionary(spec.particleValues, spec.particleFile);
    if (spec.autoRemove) system->setAutoRemoveOnFinish(*spec.autoRemove);
    return system;
}

Node* makeNode(const ElementSpec& spec, const std::string& file) {
    switch (spec.type) {
        case ElementType::Node:
            return Node::create();
        case ElementType::Unknown:
            log("LayoutLoader: %s: element \"%s\" has the unknown type \"%s\"; a plain node stands in",
                file.c_str(), spec.name.c_str(), spec.typeName.c_str());
            return Node::create();
        case ElementType::Sprite: {
            Sprite* sprite = Sprite::create();
            if (!sprite) return nullptr;
            loadSpritePicture(sprite, spec);
            if (spec.flipX) sprite->setFlippedX(*spec.flipX);
            if (spec.flipY) sprite->setFlippedY(*spec.flipY);
            return sprite;
        }
        case ElementType::Scale9Sprite: {
            Scale9Sprite* sprite = Scale9Sprite::create();
            if (!sprite) return nullptr;
            loadSpritePicture(sprite, spec);
            if (spec.capInsets) sprite->setCapInsets(*spec.capInsets);
            return sprite;
        }
        case ElementType::Particle:
            return makeParticle(spec);
        case ElementType::ProgressTimer: {
            Sprite* sprite = Sprite::create();
            if (!sprite) return nullptr;
            loadSpritePicture(sprite, spec);
            ProgressTimer* timer = ProgressTimer::create(sprite);
            if (!timer) return nullptr;
            timer->setType(spec.barType == "bar" ? ProgressTimer::Type::BAR : ProgressTimer::Type::RADIAL);
            if (spec.midpoint) timer->setMidpoint(*spec.midpoint);
            if (spec.barChangeRate) timer->setBarChangeRate(*spec.barChangeRate);
            if (spec.reverse) timer->setReverseDirection(*spec.reverse);
            if (spec.percent) timer->setPercentage(*spec.percent);
            return timer;
        }
        case ElementType::Layout: {
            Layout* layout = Layout::create();
            if (layout) applyPanel(layout, spec);
            return layout;
        }
        case ElementType::Button: {
            Button* button = Button::create();
            if (!button) return nullptr;
            if (spec.scale9) button->setScale9Enabled(*spec.scale9);
            if (spec.capInsets) button->setCapInsets(*spec.capInsets);
            button->loadTextures(spec.image, spec.pressedImage, spec.disabledImage, pictureSource(spec));
            if (!spec.titleFont.empty()) button->setTitleFontName(spec.titleFont);
            if (spec.titleFontSize) button->setTitleFontSize(*spec.titleFontSize);
            if (spec.titleColor) button->setTitleColor(*spec.titleColor);
            if (!spec.title.empty()) button->setTitleText(spec.title);
            if (spec.pressedActionEnabled) button->setPressedActionEnabled(*spec.pressedActionEnabled);
            if (spec.zoomScale) button->setZoomScale(*spec.zoomScale);
            return button;
        }
        case ElementType::ImageView: {
            ImageView* view = ImageView::create();
            if (!view) return nullptr;
            if (spec.capInsets) view->setCapInsets(*spec.capInsets);
            if (!spec.image.empty()) view->loadTexture(spec.image, pictureSource(spec));
            if (spec.scale9) view->setScale9Enabled(*spec.scale9);
            if (spec.flipX) view->setFlippedX(*spec.flipX);
            if (spec.flipY) view->setFlippedY(*spec.flipY);
            return view;
        }
        case ElementType::Text: {
            Text* text = Text::create(spec.text, spec.font.empty() ? "Arial" : spec.font, spec.fontSize.value_or(20));
            if (!text) return nullptr;
            if (spec.textColor) text->setTextColor(Color4B(*spec.textColor, 255));
            text->setTextHorizontalAlignment(hAlignOf(spec.hAlign));
            text->setTextVerticalAlignment(vAlignOf(spec.vAlign));
            return text;
        }
        case ElementType::TextBMFont:
            return TextBMFont::create(spec.text, spec.font);
        case ElementType::TextAtlas:
            return TextAtlas::create(spec.text, spec.image, spec.itemWidth, spec.itemHeight, spec.startChar);
        case ElementType::LoadingBar: {
            LoadingBar* bar = LoadingBar::create();
            if (!bar) return nullptr;
            if (spec.capInsets) bar->setCapInsets(*spec.capInsets);
            if (!spec.image.empty()) bar->loadTexture(spec.image, pictureSource(spec));
            if (spec.scale9) bar->setScale9Enabled(*spec.scale9);
            if (spec.direction == "right") bar->setDirection(LoadingBar::Direction::RIGHT);
            bar->setPercent(spec.percent.value_or(100));
            return bar;
        }
        case ElementType::ScrollView: {
            ScrollView* view = ScrollView::create();
            if (view) applyScroll(view, spec);
            return view;
        }
        case ElementType::ListView: {
            ListView* list = ListView::create();
            if (!list) return nullptr;
            applyScroll(list, spec);
            if (spec.itemsMargin) list->setItemsMargin(*spec.itemsMargin);
            if (spec.gravity == "left") list->setGravity(ListView::Gravity::LEFT);
            if (spec.gravity == "right") list->setGravity(ListView::Gravity::RIGHT);
            if (spec.gravity == "top") list->setGravity(ListView::Gravity::TOP);
            if (spec.gravity == "bottom") list->setGravity(ListView::Gravity::BOTTOM);
            if (spec.gravity == "centerVertical") list->setGravity(ListView::Gravity::CENTER_VERTICAL);
            return list;
        }
    }
    return nullptr;
}

void applyCommon(Node* node, const ElementSpec& spec) {
    node->setName(spec.name);
    node->setTag(spec.tag);
    if (spec.anchor) node->setAnchorPoint(*spec.anchor);
    if (spec.size) {
        if (auto* widget = dynamic_cast<Widget*>(node)) widget->ignoreContentAdaptWithSize(false);
        node->setContentSize(*spec.size);
    }
    if (spec.position) node->setPosition(*spec.position);
    if (spec.scale) node->setScale(spec.scale->x, spec.scale->y);
    if (spec.rotation) node->setRotation(*spec.rotation);
    if (spec.visible) node->setVisible(*spec.visible);
    if (spec.opacity) node->setOpacity(*spec.opacity);
    if (spec.color) node->setColor(*spec.color);
    if (spec.cascadeOpacity) node->setCascadeOpacityEnabled(*spec.cascadeOpacity);
    if (spec.cascadeColor) node->setCascadeColorEnabled(*spec.cascadeColor);
    if (auto* widget = dynamic_cast<Widget*>(node)) {
        if (spec.touchEnabled) widget->setTouchEnabled(*spec.touchEnabled);
        if (spec.enabled) widget->setEnabled(*spec.enabled);
        if (spec.bright) widget->setBright(*spec.bright);
        if (spec.swallowTouches) widget->setSwallowTouches(*spec.swallowTouches);
    }
    if (spec.innerSize) {
        if (auto* view = dynamic_cast<ScrollView*>(node)) view->setInnerContainerSize(*spec.innerSize);
    }
}

}  // namespace

Node* buildElement(const ElementSpec& spec, const std::string& file) {
    Node* node = makeNode(spec, file);
    if (!node) {
        log("LayoutLoader: %s: element \"%s\" could not be made; a plain node stands in", file.c_str(),
            spec.name.c_str());
        node = Node::create();
    }
    applyCommon(node, spec);
    auto* list = spec.type == ElementType::ListView ? static_cast<ListView*>(node) : nullptr;
    for (const ElementSpec& childSpec : spec.children) {
        Node* child = buildElement(childSpec, file);
        auto* item = list ? dynamic_cast<Widget*>(child) : nullptr;
        if (item) {
            item->setLocalZOrder(childSpec.zOrder);
            list->pushBackCustomItem(item);
        } else {
            node->addChild(child, childSpec.zOrder);
        }
    }
    return node;
}

}  // namespace eng::ui
