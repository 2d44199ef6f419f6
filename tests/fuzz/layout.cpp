// The layout loader and the screens built on it: any text as a layout file, built into a
// node tree and shown in a running scene for some frames (its actions, timers and
// drawing), then, when it builds, as the hub's own layout while the hub is entered and run
// (a text that builds no tree gives the hub what a missing layout file gives it, which one
// input shows as well as a million).
#include "FuzzEnvironment.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "gm/GameManager.h"
#include "screens/MainScene.h"

namespace {

constexpr int kFrames = 30;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Environment& env = fuzz::Environment::get();
    env.installGame();
    env.beginInput();
    const std::string_view text = fuzz::asText(data, size);
    env.writeWritable("fuzz.csb", text);
    eng::Scene* scene = eng::Scene::create();
    eng::Node* layout = eng::ui::LayoutLoader::createNode("fuzz.csb");
    const bool built = layout != nullptr;
    if (built) scene->addChild(layout);
    env.runScene(scene, kFrames);
    if (!built) {
        eng::ui::LayoutLoader::purgeCache();
        env.clearWritable();
        return 0;
    }

    // The writable folder is looked in first, so this copy stands in for the sample one.
    env.loadSampleConfiguration();
    env.writeWritable(MainScene::kLayoutFile, text);
    eng::ui::LayoutLoader::purgeCache();
    env.restorePlayer();
    GM::GameManager::sharedManager()->m_bGameEntered = true;
    env.runScene(MainScene::createScene(false), kFrames);
    env.forgetPlayer();
    eng::ui::LayoutLoader::purgeCache();
    env.clearWritable();
    return 0;
}
