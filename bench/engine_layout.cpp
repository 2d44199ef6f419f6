// Layout instantiation from the parsed-layout cache, and a HUD-like frame that updates
// 50 labels and 20 progress bars.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/ImageHeader.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because opening a stream does not create them, and replaces a
// file of the same name.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Both benchmarks call this and share one folder, so a later call writes the same files again. It
// returns the folder for use as the resource root.
fs::path makeResources() {
    fs::path root = fs::temp_directory_path() / "inkfist-bench-layout";
    fs::create_directories(root);
    // One tiny picture serves under all four names, which keeps image loading small beside the
    // layout work.
    auto png = eng::makePlaceholderPng(4, 4);
    for (const char* name : {"pic.png", "btn.png", "btnOn.png", "bar.png"}) {
        writeFile(root / name, std::string(png.begin(), png.end()));
    }
    // The font holds only the characters 49 and 50, "1" and "2", which is all that the "12" in the
    // TextBMFont elements needs. That text advances 10 + 12 = 22.
    writeFile(root / "font.fnt",
              "common lineHeight=32 base=26\nchar id=49 xadvance=10\nchar id=50 xadvance=12\n");
    return root;
}

// 300 elements: 10 panels of 29 children each, under one root.
std::string makeLayout() {
    std::string panels;
    int count = 1;
    for (int p = 0; p < 10; ++p) {
        std::string children;
        for (int c = 0; c < 29; ++c) {
            // Names are unique across the layout, such as e3_7 for child 7 of panel 3, but the
            // tags 0 to 28 repeat in every panel.
            const std::string name = "\"name\": \"e" + std::to_string(p) + "_" + std::to_string(c) + "\"";
            const std::string common =
                name + ", \"position\": [" + std::to_string(c * 10) + ", 20], \"tag\": " + std::to_string(c);
            std::string element;
            // With 29 children the remainder 0 comes up five times and the others four times, so
            // each panel has five plain nodes and four of each other type.
            switch (c % 7) {
                case 0:
                    element = "{\"type\": \"Node\", " + common + "}";
                    break;
                case 1:
                    element = "{\"type\": \"Sprite\", \"image\": \"pic.png\", " + common + "}";
                    break;
                case 2:
                    element = "{\"type\": \"ImageView\", \"image\": \"pic.png\", " + common + "}";
                    break;
                case 3:
                    element =
                        "{\"type\": \"Button\", \"image\": \"btn.png\", \"pressedImage\": \"btnOn.png\", " +
                        common + "}";
                    break;
                case 4:
                    element = "{\"type\": \"Text\", \"text\": \"Label\", \"fontSize\": 24, " + common + "}";
                    break;
                case 5:
                    element =
                        "{\"type\": \"LoadingBar\", \"image\": \"bar.png\", \"percent\": 40, " + common + "}";
                    break;
                default:
                    element = "{\"type\": \"TextBMFont\", \"text\": \"12\", \"font\": \"font.fnt\", " +
                              common + "}";
            }
            children += (c ? ", " : "") + element;
            ++count;
        }
        panels += std::string(p ? ", " : "") + "{\"type\": \"Layout\", \"name\": \"panel" +
                  std::to_string(p) + "\", \"size\": [300, 60], \"children\": [" + children + "]}";
        ++count;
    }
    return "{\"root\": {\"type\": \"Layout\", \"name\": \"root\", \"children\": [" + panels + "]}}";
}

// Silences the log for as long as it lives and puts the former sink back on every way out, the
// early return included. Each benchmark declares it first, so it is destroyed after the other
// locals.
struct Quiet {
    Quiet() {
        previous = eng::setLogSink([](std::string_view) {});
    }
    ~Quiet() { eng::setLogSink(previous); }
    eng::LogSink previous;
};

// Times only the building of the tree from a layout that is already parsed. The file is written
// and loaded once before the loop.
void BM_InstantiateCachedLayout300(benchmark::State& state) {
    Quiet quiet;
    fs::path root = makeResources();
    writeFile(root / "Bench.csb", makeLayout());
    // Must be set before createNode, which is given only the bare file name.
    eng::FileUtils::getInstance()->setResourceRoot(root.string());
    eng::Node* warm = eng::ui::LayoutLoader::createNode("Bench.csb");  // parses and caches
    if (!warm) {
        state.SkipWithError("layout did not load");
        return;
    }
    // Nothing retains the warm-up tree, so clearing the pool frees it, while the parsed layout
    // stays in the cache for the loop.
    eng::AutoreleasePool::current().clear();
    for (auto _ : state) {
        eng::Node* tree = eng::ui::LayoutLoader::createNode("Bench.csb");
        benchmark::DoNotOptimize(tree);
        // Each tree is freed outside the timing. Without the clear here, the pool would hold the
        // trees of all passes until the loop ended.
        state.PauseTiming();
        eng::AutoreleasePool::current().clear();
        state.ResumeTiming();
    }
    // The benchmark library may call this function several times with different iteration counts.
    // Emptying the cache makes each call start with its own parse.
    eng::ui::LayoutLoader::purgeCache();
}
BENCHMARK(BM_InstantiateCachedLayout300)->Unit(benchmark::kMicrosecond);

// Changes every label and bar in each pass and then runs a whole director frame, so the setters
// and the work they cause are timed together.
void BM_FrameWith50LabelsAnd20Bars(benchmark::State& state) {
    Quiet quiet;
    fs::path root = makeResources();
    eng::FileUtils::getInstance()->setResourceRoot(root.string());
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    std::vector<eng::Label*> labels;
    for (int i = 0; i < 50; ++i) {
        labels.push_back(eng::Label::createWithSystemFont("0", "Arial", 30));
        scene->addChild(labels.back());
    }
    std::vector<eng::ProgressTimer*> timers;
    std::vector<eng::ui::LoadingBar*> bars;
    // Each turn adds one bar of each class, which makes the 20 bars and covers both ways of
    // drawing progress.
    for (int i = 0; i < 10; ++i) {
        timers.push_back(eng::ProgressTimer::create(eng::Sprite::create("bar.png")));
        scene->addChild(timers.back());
        bars.push_back(eng::ui::LoadingBar::create("bar.png"));
        scene->addChild(bars.back());
    }
    // Takes the first frame before the timing starts, so work done only once for a new scene stays
    // out of the result.
    director->mainLoop(1.0f / 60);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Every label gets a new text in each frame: label 0 shows 7, then 14, and label 49 shows
        // 56, then 63. A setter that skips equal strings could not save any work.
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setString(std::to_string(frame * 7 + static_cast<int>(i)));
        // Runs from 0 to 100 and wraps, with frame 100 giving 100 and frame 101 giving 0, so it
        // also differs from the frame before.
        const float percent = static_cast<float>(frame % 101);
        for (auto* timer : timers)
            timer->setPercentage(percent);
        for (auto* bar : bars)
            bar->setPercent(percent);
        director->mainLoop(1.0f / 60);
    }
    // The director lets go of the scene first, then the pool drops what it still holds. The raw
    // pointers in labels, timers and bars must not be used after this.
    eng::Director::resetInstance();
    eng::AutoreleasePool::current().clear();
}
BENCHMARK(BM_FrameWith50LabelsAnd20Bars)->Unit(benchmark::kMicrosecond);

}  // namespace
