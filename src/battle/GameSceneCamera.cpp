// The camera: the stage layer slides toward a centre picked from the hero and its
// surroundings, the background tiles are recycled so the ground never runs out, and tall
// scenery fades while a fighter stands behind it.
#include <cmath>
#include <limits>
#include <string>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "fighter/GroundInfo.h"
#include "fighter/VavareraraRodida.h"
#include "gm/UI.h"

namespace {

// Moves the stage layer, not a camera object, so that the chosen centre comes to the middle of the
// screen. Each call of fixedMovedScene picks a centre from the camera mode, recycles at most one
// background tile around it, and then takes one bounded step sideways and one up or down.
// checkPlayerWithOverItems works apart from this: it measures the nearest living fighter to each
// piece of scenery and sets its opacity, or passes the distance to a GameItem.
constexpr float kAimApart = 2000;      // farther than this the camera forgets the aim
constexpr float kLookAhead = 400;      // without an aim
constexpr float kAheadOffset = 200;    // the ahead mode
constexpr float kFarDistance = 700;    // the speed triples from here
constexpr float kMinimumStep = 1;      // closer than this the layer stays put
constexpr float kSceneryReachY = 400;  // fighters farther above or below fade nothing

// Gives 1 for right and -1 for any other direction, to be multiplied with a look-ahead distance.
float facingSign(const VavareraraRodida* fighter) {
    return fighter->getdirection() == DirectionTypeRight ? 1.0f : -1.0f;
}

// hero x weighted against the aim's, or the hero alone when the aim is far, or a look
// ahead when there is none.
float weightedCentre(const VavareraraRodida* hero, const VavareraraRodida* aim, float heroWeight) {
    const float heroX = hero->getPositionX();
    if (!aim) return heroX + kLookAhead * facingSign(hero);
    const float aimX = aim->getPositionX();
    if (std::fabs(heroX - aimX) > kAimApart) return heroX;
    // With the hero at 1000, the aim at 2000 and a weight of 0.7 the centre is 1300; with 0.5 it
    // is 1500. An aim at 3500 is 2500 away, so the check above returns the hero's 1000.
    return heroWeight * heroX + (1 - heroWeight) * aimX;
}

// One bounded move of `current` toward `wanted`.
float stepToward(float current, float wanted, float speed) {
    const float d = wanted - current;
    // Landing exactly on the target when it is within reach prevents overshoot and jitter. From 0
    // toward 25 at speed 10 the positions are 10, 20, 25.
    if (std::fabs(d) <= speed) return wanted;
    return current + (d > 0 ? speed : -speed);
}

}  // namespace

// The hero is used without a check, so callers must make sure there is one, as fixedMovedScene
// does.
float GameScene::cameraCentreX() const {
    const VavareraraRodida* hero = mainRolePlayer;
    switch (cameraCenterType) {
        case CameraCenterHeroAndAim:
            return weightedCentre(hero, AimPlayer, 0.7f);
        case CameraCenterAhead:
            return hero->getPositionX() + kAheadOffset * facingSign(hero);
        case CameraCenterTarget:
            if (hero->curTarget) return hero->curTarget->getPositionX();
            return hero->getPositionX() + kAheadOffset * facingSign(hero);
        case CameraCenterNode:
            // Without a focus node the camera holds the hero.
            return cameraFocusNode ? cameraFocusNode->getPositionX() : hero->getPositionX();
        case CameraCenterMidway:
            return weightedCentre(hero, AimPlayer, 0.5f);
        default:
            return 0;
    }
}

void GameScene::fixedMovedScene(bool) {
    if (isPaused || !mainRolePlayer || !baseLayer) return;
    if (cameraCenterType == CameraCenterFixed) return;
    const float cx = cameraCentreX();
    // Runs before the early return for small steps, so the tiles follow the wanted centre even
    // while the layer rests.
    fixedBackgroundPlace(cx);

    const bool fastMode = cameraCenterType == CameraCenterNode || cameraCenterType == CameraCenterMidway;
    const float w = getContentSize().width;
    // Treats the layer's position as its middle and solves for the place where cx falls on w / 2.
    // With a screen of 2000, a layer of 6000 and cx at 3500, the result is 1000 + 3000 - 3500 =
    // 500: the layer moves left as the centre moves right.
    const float wantedX = w / 2 + baseLayer->getContentSize().width / 2 - cx;
    const float dx = wantedX - baseLayer->getPositionX();
    if (std::fabs(dx) < kMinimumStep) return;
    float v = cameraSpeed * cameraZoom;
    // The two boosts do not add up. With speed 10 and zoom 1 a step is 60 in the fast modes,
    // otherwise 30 from a distance of 700 and 10 below it.
    if (fastMode)
        v *= 6;
    else if (std::fabs(dx) >= kFarDistance)
        v *= 3;
    baseLayer->setPositionX(stepToward(baseLayer->getPositionX(), wantedX, v));

    const GroundInfo* ground = mainRolePlayer->curGroundInfo;
    const bool upperFloor = ground && ground->groundId == "floor2";
    // Lowering the layer brings the upper floor into view; on any other ground, or none, it
    // returns to 0.
    const float wantedY = upperFloor ? (GM::UI::isPhoneX() ? -500.0f : -300.0f) : 0.0f;
    const float dy = wantedY - baseLayer->getPositionY();
    if (std::fabs(dy) < kMinimumStep) return;
    float u = cameraSpeed / cameraZoom;
    if (fastMode)
        u *= 6;
    else if (std::fabs(dy) >= kFarDistance)
        u *= 3;
    baseLayer->setPositionY(stepToward(baseLayer->getPositionY(), wantedY, u));
}

// The list must run from left to right, because only its two ends are examined. Fewer than two
// tiles leave nothing to recycle.
void GameScene::fixedBackgroundPlace(float centreX) {
    if (backgroundTiles.size() < 2) return;
    const float w = getContentSize().width;
    eng::Node* first = backgroundTiles.front();
    eng::Node* last = backgroundTiles.back();
    // Close to the left end, the last tile is moved in front of the first. With w at 1000, the
    // first tile at 0 and the centre at 1200, the distance is 700, below 1500, so a last tile 1000
    // wide goes to -1000.
    if (std::fabs(centreX - (w / 2 + first->getPositionX())) < 1.5f * w) {
        last->setPositionX(first->getPositionX() - last->getContentSize().width);
        // Holds a reference while the tile is out of the list; without it, removal could free the
        // node before it is put back.
        eng::RefPtr<eng::Node> kept(last);
        backgroundTiles.popBack();
        backgroundTiles.insert(0, last);
    } else if (std::fabs(centreX - (w / 2 + last->getPositionX())) < 1.5f * w) {
        first->setPositionX(last->getPositionX() + last->getContentSize().width);
        eng::RefPtr<eng::Node> kept(first);
        backgroundTiles.erase(0);
        backgroundTiles.pushBack(first);
    }
}

std::uint8_t GameScene::overItemOpacity(const std::string& name, float distance) {
    const float reach = name == "hgtree" ? 650.0f : 350.0f;
    // Fading runs over the last 25 units inside the reach and then stops at half. With a reach of
    // 350, a distance of 337.5 gives 0.25 and opacity 191, and from 325 inward it stays at 127.
    // Beyond the reach k is negative and the scenery is opaque.
    const float k = (reach - distance) / 50;
    if (k < 0) return 255;
    return static_cast<std::uint8_t>((1 - std::min(k, 0.5f)) * 255);
}

void GameScene::checkPlayerWithOverItems() {
    if (overItems.empty()) return;
    const std::vector<VavareraraRodida*> all = knownFighters();
    if (all.empty()) return;
    for (eng::Node* node : overItems) {
        const VavareraraRodida* nearest = nullptr;
        // Stands for "nobody near": a GameItem receives this value when no living fighter is
        // within the height limit.
        float distance = 99999;
        for (const VavareraraRodida* fighter : all) {
            if (fighter->getDead()) continue;
            if (std::fabs(fighter->getPositionY() - node->getPositionY()) > kSceneryReachY) continue;
            const float d = std::fabs(fighter->getPositionX() - node->getPositionX());
            if (!nearest || d < distance) {
                nearest = fighter;
                distance = d;
            }
        }
        // Game items react to the distance themselves, so their opacity is not touched here.
        if (auto* item = dynamic_cast<GameItem*>(node)) {
            item->playerEnterNearRange(distance);
            continue;
        }
        const std::string& name = node->getName();
        const bool fadesByDistance = name == "pkstone" || name == "bam20" || name == "hgtree" ||
                                     name == "thpillar" || name == "whpole" || name == "dbritree";
        // Scenery of any other name fades only for the hero on a stair, and only while the hero is
        // the nearest fighter to it.
        const bool heroClimbing = nearest && nearest == mainRolePlayer &&
                                  nearest->getActState() == VavareraraRodida::MotionTypeClimbStair;
        if (nearest && (fadesByDistance || heroClimbing))
            node->setOpacity(overItemOpacity(name, distance));
        else
            node->setOpacity(255);
    }
}
