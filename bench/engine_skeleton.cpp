// Skeleton runtime costs: a crowd of skeletons advanced, mixed and posed each frame,
// and parsing the generated fighter skeleton.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

constexpr int kBones = 50;
constexpr int kSkeletons = 40;

// A tree of 50 bones (five limbs of ten) and three animations keying every bone's
// rotation, position and scale; "wave" keys only the last limb.
std::string crowdSkeleton() {
    std::ostringstream json;
    json << R"({"bones": [{"name": "b0"})";
    for (int i = 1; i < kBones; ++i) {
        int parent = (i - 1) % 10 == 0 ? 0 : i - 1;
        json << R"(, {"name": "b)" << i << R"(", "parent": "b)" << parent << R"(", "x": 12, "rotation": )"
             << (i * 7) % 40 << ", \"length\": 12}";
    }
    json << R"(], "animations": {)";
    const char* names[] = {"walk", "run", "wave"};
    for (int a = 0; a < 3; ++a) {
        json << (a ? "," : "") << '"' << names[a] << R"(": {"bones": {)";
        int first = a == 2 ? 41 : 0;
        for (int i = first; i < kBones; ++i) {
            json << (i > first ? "," : "") << "\"b" << i << R"(": {"rotate": [)";
            for (int k = 0; k < 4; ++k) {
                json << (k ? "," : "") << R"({"time": )" << k * 0.25f << R"(, "angle": )"
                     << ((i + k + a) % 5) * 9;
                if (k == 1) json << R"(, "curve": [0.25, 0, 0.75, 1])";
                json << "}";
            }
            json
                << R"(], "translate": [{"time": 0, "x": 0}, {"time": 0.5, "x": 3, "y": 2}, {"time": 1, "x": 0}],)"
                << R"("scale": [{"time": 0}, {"time": 0.5, "x": 1.1, "y": 0.9, "curve": "stepped"}, {"time": 1}]})";
        }
        json << "}}";
    }
    json << "}}";
    return json.str();
}

std::shared_ptr<const eng::SkeletonData> parse(const std::string& skeleton, const std::string& atlas) {
    std::string error;
    auto parsed = eng::Atlas::parse(atlas, error);
    return parsed ? eng::SkeletonJson::parse(skeleton, std::move(parsed), 1, error) : nullptr;
}

// One frame of 40 skeletons: track 0 cross-fades between two animations every half
// second, track 1 loops over it; each advance applies the pose and computes the world
// transforms.
void BM_CrowdFrame(benchmark::State& state) {
    auto data = parse(crowdSkeleton(), "page.png\nsize: 1, 1\n");
    if (!data) {
        state.SkipWithError("the crowd skeleton did not parse");
        return;
    }
    std::vector<eng::RefPtr<eng::SkeletonAnimation>> crowd;
    for (int i = 0; i < kSkeletons; ++i) {
        eng::SkeletonAnimation* node = eng::SkeletonAnimation::createWithData(data);
        node->setDefaultMix(0.3f);
        node->setAnimation(0, "walk", true);
        node->setAnimation(1, "wave", true);
        node->update(i * 0.01f);
        crowd.emplace_back(node);
    }
    eng::AutoreleasePool::current().clear();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) {
            const char* next = (frame / 30) % 2 ? "run" : "walk";
            for (auto& node : crowd)
                node->setAnimation(0, next, true);
        }
        for (auto& node : crowd)
            node->update(1.0f / 60);
        benchmark::DoNotOptimize(crowd.back()->findBone("b49")->getWorldX());
    }
    state.counters["bones"] = kBones;
    state.counters["skeletons"] = kSkeletons;
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMicrosecond);

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parsing the generated fighter skeleton and its atlas (no cache).
void BM_ParseFighterSkeleton(benchmark::State& state) {
    // The generator writes beside the runtime folder, in the build directory.
    const std::string dir =
        (std::filesystem::path(INKFIST_RES_DIR).parent_path() / "generated/skeleton/").string();
    const std::string skeleton = readFile(dir + "totalAnimSL.json");
    const std::string atlas = readFile(dir + "common_tex.atlas");
    if (skeleton.empty() || atlas.empty() || !parse(skeleton, atlas)) {
        state.SkipWithError("build the res_skeleton target first");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(parse(skeleton, atlas));
    state.counters["bytes"] = static_cast<double>(skeleton.size());
}
BENCHMARK(BM_ParseFighterSkeleton)->Unit(benchmark::kMicrosecond);

}  // namespace
