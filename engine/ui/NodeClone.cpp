/*
 * Copies a node tree by kind. cloneNode hands widgets to their own clone method; for other nodes
 * cloneShallow builds an object of the matching kind, copyNodeProperties adds the common state,
 * and the children are cloned recursively. A null result from any step means that the node cannot
 * be copied, and its parent is then copied without it and its subtree.
 */
#include "engine/ui/NodeClone.h"

#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RichText.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

namespace {

void copyPicture(Sprite* to, const Sprite* from) {
    // A sprite without a texture has no picture to pass on, so the new sprite keeps the state it
    // was created with.
    if (from->getTexture()) to->setSpriteFrame(from->getSpriteFrame());
    to->setFlippedX(from->isFlippedX());
    to->setFlippedY(from->isFlippedY());
    to->setGLProgramState(from->getGLProgramState());
}

// Each kind is rebuilt through its own factory, since the font source differs. A kind not listed
// leaves copy null, and cloneNode then returns nullptr.
Node* cloneLabel(const Label* model) {
    Label* copy = nullptr;
    switch (model->getKind()) {
        case Label::Kind::SystemFont:
            copy = Label::createWithSystemFont(model->getString(), model->getSystemFontName(),
                                               model->getSystemFontSize());
            break;
        case Label::Kind::BMFont:
            copy = Label::createWithBMFont(model->getBMFontFilePath(), model->getString());
            break;
        case Label::Kind::CharMap:
            copy = Label::createWithCharMap(model->getCharMapFile(), model->getItemWidth(),
                                            model->getItemHeight(), model->getStartChar());
            // The character map factory takes no text, so the string is set afterwards.
            if (copy) copy->setString(model->getString());
            break;
    }
    if (!copy) return nullptr;
    copy->setTextColor(model->getTextColor());
    copy->setAlignment(model->getHorizontalAlignment(), model->getVerticalAlignment());
    copy->setMaxLineWidth(model->getMaxLineWidth());
    copy->setDimensions(model->getDimensions().width, model->getDimensions().height);
    return copy;
}

// The node itself, without its children; `ownChildren` is cleared for nodes that make
// their children themselves.
Node* cloneShallow(const Node* node, bool& ownChildren) {
    // True tells cloneNode to leave the children alone. Only the RichText branch sets it, because
    // that copy is rebuilt from its elements and cloning the children too would double them.
    ownChildren = false;
    // Scale9Sprite is itself a Sprite, so it must be tested before Sprite; otherwise the copy
    // would lose its cap insets and scale-9 setting.
    if (auto* nine = dynamic_cast<const Scale9Sprite*>(node)) {
        Scale9Sprite* copy = Scale9Sprite::create();
        copyPicture(copy, nine);
        copy->setCapInsets(nine->getCapInsets());
        copy->setScale9Enabled(nine->isScale9Enabled());
        return copy;
    }
    if (auto* progress = dynamic_cast<const ProgressTimer*>(node)) {
        bool unused = false;
        // The timer draws through a sprite it holds, so that sprite is copied first. The cast
        // holds because both sprite branches return a Sprite. Without a sprite the timer is not
        // copied.
        auto* sprite = progress->getSprite()
                           ? static_cast<Sprite*>(cloneShallow(progress->getSprite(), unused))
                           : nullptr;
        ProgressTimer* copy = sprite ? ProgressTimer::create(sprite) : nullptr;
        if (!copy) return nullptr;
        copy->setType(progress->getType());
        copy->setMidpoint(progress->getMidpoint());
        copy->setBarChangeRate(progress->getBarChangeRate());
        copy->setReverseDirection(progress->isReverseDirection());
        copy->setPercentage(progress->getPercentage());
        return copy;
    }
    if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
        Sprite* copy = Sprite::create();
        copyPicture(copy, sprite);
        return copy;
    }
    if (auto* label = dynamic_cast<const Label*>(node)) return cloneLabel(label);
    if (auto* particles = dynamic_cast<const ParticleSystem*>(node)) return particles->clone();
    if (auto* rich = dynamic_cast<const RichText*>(node)) {
        RichText* copy = RichText::create();
        copy->setVerticalSpace(rich->getVerticalSpace());
        for (RichElement* element : rich->getElements())
            copy->pushBackElement(element);
        ownChildren = true;
        return copy;
    }
    // The exact type is compared, so a plain Node is copied silently while a derived kind that no
    // branch above matched is logged.
    if (typeid(*node) != typeid(Node))
        log("cloneNode: %s is copied as a plain node", node->getDescription().c_str());
    return Node::create();
}

}  // namespace

// Also carries over the local z-order. Parent and children are not touched.
void copyNodeProperties(Node* to, const Node* from) {
    to->setName(from->getName());
    to->setTag(from->getTag());
    to->setPosition(from->getPosition());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setContentSize(from->getContentSize());
    to->setIgnoreAnchorPointForPosition(from->isIgnoreAnchorPointForPosition());
    to->setScale(from->getScaleX(), from->getScaleY());
    to->setRotation(from->getRotation());
    to->setVisible(from->isVisible());
    to->setOpacity(from->getOpacity());
    to->setColor(from->getColor());
    to->setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
    to->setCascadeColorEnabled(from->isCascadeColorEnabled());
    to->setLocalZOrder(from->getLocalZOrder());
}

Node* cloneNode(const Node* node) {
    if (!node) return nullptr;
    // Must come first, so that a widget found at any depth is copied with its own properties by
    // its own method.
    if (auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();
    bool ownChildren = false;
    Node* copy = cloneShallow(node, ownChildren);
    if (!copy) return nullptr;
    // Runs after the picture or text is set, so the model's content size replaces whatever size
    // the new node got while it was built.
    copyNodeProperties(copy, node);
    if (!ownChildren) {
        for (Node* child : node->getChildren()) {
            // A child that cannot be copied is skipped and its siblings are still cloned.
            if (Node* childCopy = cloneNode(child)) copy->addChild(childCopy, child->getLocalZOrder());
        }
    }
    return copy;
}

}  // namespace eng::ui
