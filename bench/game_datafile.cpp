// Deciphering and parsing a 1 MB configuration document through the game's data-file
// reader, end to end (file read, Base64, AES-GCM, JSON parse). Bytes are the plain JSON.
// Goal: at least twice JsonCpp's speed (BM_ParseConfigurationDocumentOnly) end to end.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "SettleFreedMemory.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "gm/AES.h"
#include "gm/GameManager.h"
#include "gm/LastingTexts.h"
#include "platform/desktop/AESUtils.h"
#include "platform/desktop/StandIns.h"

namespace {

// The sample skill configuration, its records repeated under new ids until the text
// passes 1 MB: a configuration document of the game's own shape.
std::string makeConfigurationText() {
    std::ifstream in(std::string(INKFIST_SOURCE_DIR) + "/res/config/skill.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value sample;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream source(text.str());
    if (!Json::parseFromStream(reader, source, &sample, &errors) || !sample.isObject() || sample.empty())
        return {};

    Json::StreamWriterBuilder writer;
    Json::Value document(Json::objectValue);
    for (int copy = 0; Json::writeString(writer, document).size() < (1u << 20); ++copy) {
        for (auto it = sample.begin(); it != sample.end(); ++it)
            document[it.name() + "_" + std::to_string(copy)] = *it;
    }
    return Json::writeString(writer, document);
}

// Times parse over the text, one fresh document an iteration; freeing it is not timed. A
// parse that answers false stops the benchmark with an error.
template <class Parse>
void timeParses(benchmark::State& state, const std::string& text, Parse parse) {
    for (auto _ : state) {
        auto document = std::make_unique<Json::Value>();
        if (!parse(document.get())) {
            state.SkipWithError("the document did not load");
            break;
        }
        benchmark::DoNotOptimize(*document);
        state.PauseTiming();
        document.reset();
        settleFreedMemory();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_LoadConfigurationDocument(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "inkfist-bench-datafile";
    std::filesystem::create_directories(folder / "res");
    eng::setLogSink([](std::string_view) {});
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(folder.string());
    files->setWritablePath((folder / "writable").string());
    desktop::installStandIns(desktop::DesktopSettings());

    const std::string plain = makeConfigurationText();
    if (plain.empty()) {
        state.SkipWithError("no sample res/config/skill.json to build the document from");
        return;
    }
    {
        std::ofstream out(folder / "res" / "skill.json", std::ios::binary | std::ios::trunc);
        out << desktop::AESUtils::encrypt(GM::AES::getKeyString(), plain);
    }

    GM::GameManager* manager = GM::GameManager::sharedManager();
    // Freeing the document is the caller's business, not part of loading it.
    timeParses(state, plain, [&](Json::Value* document) {
        return manager->loadJsonDataFromFile("res/skill.json", document);
    });
    state.counters["plain_bytes"] = static_cast<double>(plain.size());
    state.counters["lasting_texts"] = static_cast<double>(GM::LastingTexts::shared().keptTexts());
    state.counters["lasting_text_bytes"] = static_cast<double>(GM::LastingTexts::shared().keptBytes());

    GM::GameManager::destroyManager();
    std::filesystem::remove_all(folder);
    eng::setLogSink({});
}

// The same document's JSON parse alone: the floor the end-to-end figure is measured against.
void BM_ParseConfigurationDocumentOnly(benchmark::State& state) {
    const std::string plain = makeConfigurationText();
    if (plain.empty()) {
        state.SkipWithError("no sample res/config/skill.json to build the document from");
        return;
    }
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    timeParses(state, plain, [&](Json::Value* document) {
        return reader->parse(plain.data(), plain.data() + plain.size(), document, nullptr);
    });
}

// The data-file reader's parse alone (simdjson where it gives JsonCpp's result).
void BM_ParseConfigurationDocumentGameReader(benchmark::State& state) {
    const std::string plain = makeConfigurationText();
    if (plain.empty()) {
        state.SkipWithError("no sample res/config/skill.json to build the document from");
        return;
    }
    GM::GameManager* manager = GM::GameManager::sharedManager();
    timeParses(state, plain, [&](Json::Value* document) { return manager->parseJsonText(plain, document); });
    GM::GameManager::destroyManager();
}

}  // namespace

BENCHMARK(BM_LoadConfigurationDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseConfigurationDocumentOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseConfigurationDocumentGameReader)->Unit(benchmark::kMillisecond);
