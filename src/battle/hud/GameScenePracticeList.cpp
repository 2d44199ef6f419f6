// The practice list of a "practice" level: a numbered list of the hero's practice skills
// at the top left, whose tapped entry becomes the skill the hero practises, and the
// operation hint at the hero that shows that skill's standard input.
#include <string>

#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "battle/hud/HudWidgets.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "gm/UI.h"

using battlecontext::currentLevel;
using battlecontext::player;
using hudwidgets::child;

namespace {

constexpr int TrainMenuZOrder = 200;

bool isPracticeLevel() {
    BattleLevelInfo* level = currentLevel();
    return level && level->battleMode == "practice";
}

// The two pictures are opposites: one is shown exactly when the other is hidden, and an entry
// lacking either is tolerated.
void markEntry(eng::Node* entry, bool selected) {
    if (!entry) return;
    if (eng::Node* mark = entry->getChildByName("selected")) mark->setVisible(selected);
    if (eng::Node* normal = entry->getChildByName("normal")) normal->setVisible(!selected);
}

}  // namespace

void GameScene::loadTrainMenuLayer() {
    if (!isPracticeLevel()) return;
    eng::Node* layer = eng::ui::LayoutLoader::createNode(kPracticeListLayout);
    if (!layer) return;
    trainMenuLayer = layer;
    layer->setAnchorPoint(eng::Vec2(0, 1));
    layer->setIgnoreAnchorPointForPosition(false);
    // A scene that has no size of its own yet falls back on the window height.
    const float height = getContentSize().height > 0 ? getContentSize().height : winSize.height;
    layer->setPosition(GM::UI::isPhoneX() ? 80.0f : 0.0f, height - 220);
    // The scale is 1 at a device height of 1536 and 0.5 at 768.
    layer->setScale(GM::UI::getDeviceHeight() / 1536);
    addChild(layer, TrainMenuZOrder);

    auto* list = dynamic_cast<eng::ui::ListView*>(child(layer, "list"));
    auto* pan = dynamic_cast<eng::ui::Widget*>(child(list, "pan"));
    // This covers a missing list as well, because the child lookup accepts a null parent.
    if (!pan) {
        eng::log("practice list: the layout has no entry template \"pan\"");
        return;
    }
    // Scene and hero both start at index 0, matching the entry that the loop below marks as
    // selected.
    selectedPracticeIndex = 0;
    VavareraraRodida* hero = mainRolePlayer;
    if (hero) hero->setCurPracticeSkillIndex(0);
    // Set before the loop, where pushBackDefaultItem makes its copies from this model.
    list->setItemModel(pan);

    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // Frames no longer in use are dropped before the sheet of the player's current book is loaded.
    frames->removeUnusedSpriteFrames();
    PlayerInfo* p = player();
    if (p && p->usingSkillBookInfo)
        frames->addSpriteFramesWithFile("train/" + p->usingSkillBookInfo->constId + ".plist");

    if (!hero) return;
    const std::vector<SkillInfo*> skills = hero->getSkillInfoArrayForPractice();
    for (std::size_t i = 0; i < skills.size(); ++i) {
        // The template itself serves as the first entry and further skills get copies, so three
        // skills need two copies.
        eng::ui::Widget* entry = pan;
        if (i > 0) {
            list->pushBackDefaultItem();
            entry = list->getItems().back();
        }
        const int index = static_cast<int>(i);
        // The tag is how selectPracticeEntry finds an entry again, so it must equal the index
        // given to the click listener.
        entry->setTag(index);
        markEntry(entry, i == 0);
        if (auto* icon = dynamic_cast<eng::ui::ImageView*>(entry->getChildByName("icon"))) {
            const std::string frame = skills[i]->skillId + ".png";
            // The frame is looked up before loading, so a skill missing from the sheets gets a
            // hidden icon and still keeps its number and listener.
            if (frames->getSpriteFrameByName(frame)) {
                // Entries are copies of the first, which may have hidden its icon.
                icon->setVisible(true);
                icon->loadTexture(frame, eng::ui::Widget::TextureResType::PLIST);
                if (eng::Node* normal = entry->getChildByName("normal"))
                    icon->setPosition(normal->getPosition());
            } else {
                icon->setVisible(false);
            }
        }
        if (auto* idx = dynamic_cast<eng::ui::TextWidget*>(entry->getChildByName("idx")))
            idx->setString(std::to_string(i + 1));
        entry->setTouchEnabled(true);
        entry->addClickEventListener([this, index](eng::Ref*) { selectPracticeEntry(index); });
    }
}

void GameScene::selectPracticeEntry(int index) {
    // A tap on the entry already chosen does nothing, so its animation is not replayed.
    if (index == selectedPracticeIndex || !trainMenuLayer) return;
    eng::Node* list = child(trainMenuLayer, "list");
    eng::Node* entry = list ? list->getChildByTag(index) : nullptr;
    if (eng::Node* mark = entry ? entry->getChildByName("selected") : nullptr) {
        // The mark starts at scale 0 before it becomes visible, so it pops up to full size in 0.15
        // seconds without flashing first.
        mark->setScale(0);
        mark->setVisible(true);
        mark->runAction(eng::EaseOut::create(eng::ScaleTo::create(0.15f, 1), 3));
    }
    if (eng::Node* normal = entry ? entry->getChildByName("normal") : nullptr) normal->setVisible(false);
    // Needs the old value of selectedPracticeIndex, so it has to run before the index is
    // overwritten.
    markEntry(list ? list->getChildByTag(selectedPracticeIndex) : nullptr, false);
    selectedPracticeIndex = index;
    if (mainRolePlayer) mainRolePlayer->setCurPracticeSkillIndex(index);
}

void GameScene::updatePracticeSkillOpHintSprite() {
    VavareraraRodida* hero = mainRolePlayer;
    if (!practiceOpHintNode || !hero) return;
    // The hero's own record is fetched again by id; without a chosen skill the hint is not
    // redrawn.
    SkillInfo* skill =
        hero->curPracticeSkill ? hero->getOneSkillInfoWithSkillId(hero->curPracticeSkill->skillId) : nullptr;
    practiceOpHintNode->setVisible(isPracticeLevel());
    if (!skill) return;
    // The standard input is given for a hero facing right, so it is mirrored when he faces left.
    updateOneOpHintWithOpInfo(practiceOpHintNode, skill->getStandardOpInfo(), true,
                              hero->getdirection() == DirectionTypeLeft, practiceHintRestart);
    // Cleared only after an update was made: a restart asked for while there is no skill waits for
    // the next one.
    practiceHintRestart = false;
}
