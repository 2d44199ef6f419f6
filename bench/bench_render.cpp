// Drawing a battle-sized frame with the software renderer at 1024x576 (half the design
// width): a full-screen background, two stick-figure fighters, a HUD of bars, buttons and
// labels, and a few effects. Goal: under 8 ms (snapshots are rare and off the frame path).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/director/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/ImageHeader.h"
#include "engine/draw/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

// The region names "limb" and "head" must match the attachment names that fighterJson writes,
// since those attachments name no other picture. Both are 4 x 4 pixels, so the skin's width and
// height decide how large they are drawn.
const char* const kAtlas =
    "fighter.png\nsize: 64, 64\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n"
    "limb\n  xy: 0, 0\n  size: 4, 4\nhead\n  xy: 8, 0\n  size: 4, 4\n";

// Builds the bone, slot and skin lists side by side as text and joins them at the end. Each limb
// has one bone, one slot and one skin entry under the same name, and a name that differs in one
// list would break the link. The animations stay empty, so the figure keeps its setup pose.
std::string fighterJson() {
    std::string bones = R"({"name": "root"}, {"name": "hip", "parent": "root", "y": 120})";
    std::string slots, skin;
    const char* limbs[] = {"torso", "armL1", "armL2", "armR1", "armR2", "legL1", "legL2", "legR1", "legR2"};
    for (int i = 0; i < 9; ++i) {
        const std::string name = limbs[i];
        // The nine limbs fan out from the hip in steps of 40 degrees, from 0 for the torso to 320
        // for legR2. The comma always comes first here because root and hip already stand in the
        // list, while slots and skin start empty and skip it at i = 0.
        bones += R"(, {"name": ")" + name + R"(", "parent": "hip", "rotation": )" + std::to_string(40 * i) +
                 R"(, "length": 60})";
        slots += std::string(i ? ", " : "") + R"({"name": ")" + name + R"(", "bone": ")" + name +
                 R"(", "attachment": "limb"})";
        // A region is placed by its centre, so x 30 with width 60 covers its bone from 0 to its
        // full length of 60.
        skin += std::string(i ? ", " : "") + R"(")" + name +
                R"(": {"limb": {"x": 30, "width": 60, "height": 10}})";
    }
    // The head comes after the loop because its parent, the torso, has to be listed before it.
    bones += R"(, {"name": "head", "parent": "torso", "x": 80})";
    slots += R"(, {"name": "head", "bone": "head", "attachment": "head"})";
    skin += R"(, "head": {"head": {"width": 36, "height": 36}})";
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": {"default": {)" + skin +
           R"(}}, "animations": {}})";
}

// The folder must already exist. The stream is a temporary that closes at the end of the
// statement, so the bytes are on file before anything loads them.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The scene is built once and only its drawing is timed. No director steps it, so every pass draws
// the same picture.
void BM_RenderBattleFrame(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "inkfist-bench-render";
    std::filesystem::create_directories(folder);
    writeBytes(folder / "bg.png", eng::makePlaceholderPng(2048, 1152));
    writeBytes(folder / "icon.png", eng::makePlaceholderPng(96, 96));
    writeBytes(folder / "bar.png", eng::makePlaceholderPng(700, 40));
    std::ofstream(folder / "fighter.json") << fighterJson();
    std::ofstream(folder / "fighter.atlas") << kAtlas;
    // Has to come before the first create call, as the pictures and the skeleton are asked for by
    // bare file name.
    eng::FileUtils::getInstance()->addSearchPath(folder.string());

    eng::Scene* scene = eng::Scene::create();
    // No director holds this scene, so this reference keeps it alive until the release after the
    // loop.
    scene->retain();
    eng::Sprite* background = eng::Sprite::create("bg.png");
    background->setPosition(1024, 576);
    scene->addChild(background, -1);
    for (int side = 0; side < 2; ++side) {
        eng::SkeletonAnimation* fighter =
            eng::SkeletonAnimation::createWithFile("fighter.json", "fighter.atlas");
        if (!fighter) {
            state.SkipWithError("the fighter did not load");
            return;
        }
        fighter->setPosition(700 + 600 * side, 200);
        fighter->setFlippedX(side == 1);
        // No update step runs here, so the bones' world transforms have to be computed by hand
        // before the fighter is drawn.
        fighter->updateWorldTransform();
        scene->addChild(fighter);
        auto* bar = eng::ProgressTimer::create(eng::Sprite::create("bar.png"));
        bar->setType(eng::ProgressTimer::Type::BAR);
        // A midpoint at the left edge and a change rate along x only make the bar shrink towards
        // the left: 70 percent of the 700 wide picture shows its first 490.
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(70);
        bar->setPosition(400 + 1248 * side, 1080);
        scene->addChild(bar);
        auto* name = eng::Label::createWithSystemFont(side ? "Opponent" : "Player", "DejaVu Sans", 36);
        name->setPosition(400 + 1248 * side, 1020);
        scene->addChild(name);
    }
    for (int i = 0; i < 12; ++i) {
        eng::Sprite* button = eng::Sprite::create("icon.png");
        button->setPosition(120 + 150 * i, 90);
        // Runs from 150 to 238, so it fits in a byte and every button stays translucent and has to
        // be blended.
        button->setOpacity(static_cast<std::uint8_t>(150 + i * 8));
        scene->addChild(button);
    }
    auto* timer = eng::Label::createWithSystemFont("60", "DejaVu Sans", 72);
    timer->setPosition(1024, 1060);
    scene->addChild(timer);
    auto* effects = eng::DrawNode::create();
    // Neighbouring centres lie about 20.6 apart and the circles are 24 wide, so the translucent
    // discs overlap.
    for (int i = 0; i < 20; ++i)
        effects->drawSolidCircle({800.0f + 20 * i, 400.0f + 5 * i}, 12, eng::Color4F(1, 0.8f, 0.2f, 0.7f));
    scene->addChild(effects);

    std::string error;
    for (auto _ : state) {
        auto picture = eng::renderScene(scene, {eng::Size(2048, 1152), 1024, 576}, error);
        benchmark::DoNotOptimize(picture);
    }
    scene->release();
}
BENCHMARK(BM_RenderBattleFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
