// The include check on small trees: what a layer may include, what it may not, and a
// declared order that goes round in a cycle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/layercheck/LayerGraph.h"

namespace fs = std::filesystem;

namespace {

class LayerCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "inkfist-layers-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // low <- mid <- high, and a nested folder of its own inside mid.
        write("src/low/Low.h", "#pragma once\n");
        write("src/mid/Mid.h", "#pragma once\n#include \"low/Low.h\"\n");
        write("src/mid/Mid.cpp", "#include \"mid/Mid.h\"\n#include <vector>\n#include \"Mid.h\"\n");
        write("src/mid/inner/Inner.h", "#pragma once\n#include \"mid/Mid.h\"\n");
        write("src/high/High.cpp", "#include \"mid/Mid.h\"\n#include \"low/Low.h\"\n");
        write("engine/base/Base.h", "#pragma once\n");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

    std::string manifestText(const std::string& midLinks = "low,engine") const {
        return "root|" + root_.string() + "\ninclude|src,.\n" + "layer|engine|engine/base|\n" +
               "layer|low|src/low|engine\n" + "layer|mid|src/mid|" + midLinks + "\n" +
               "layer|inner|src/mid/inner|mid\n" + "layer|high|src/high|mid\n";
    }

    std::vector<layercheck::Finding> check(const std::string& text) const {
        std::string error;
        const auto manifest = layercheck::parseManifest(text, error);
        EXPECT_TRUE(manifest) << error;
        return manifest ? layercheck::checkLayers(*manifest) : std::vector<layercheck::Finding>{};
    }

    fs::path root_;
};

TEST_F(LayerCheckTest, IncludesOfTheOwnLayerAndOfEveryLayerBelowPass) {
    // high reaches low through mid; mid includes a header beside it by its bare name.
    EXPECT_TRUE(check(manifestText()).empty());
}

TEST_F(LayerCheckTest, AnIncludeOfAHigherLayerIsReportedWithItsPlace) {
    write("src/low/Low.cpp", "#include \"low/Low.h\"\n\n#include \"mid/Mid.h\"\n");
    write("engine/base/Base.cpp", "#include \"engine/base/Base.h\"\n#include \"low/Low.h\"\n");
    const auto findings = check(manifestText());
    ASSERT_EQ(findings.size(), 2u);
    std::set<std::string> places;
    for (const auto& finding : findings)
        places.insert(finding.file + ":" + std::to_string(finding.line));
    EXPECT_EQ(places, (std::set<std::string>{"src/low/Low.cpp:3", "engine/base/Base.cpp:2"}));
    for (const auto& finding : findings)
        EXPECT_NE(finding.message.find("does not link"), std::string::npos);
}

TEST_F(LayerCheckTest, ANestedFolderIsItsOwnLayer) {
    // mid does not link inner, though inner lies inside mid's folder.
    write("src/mid/Uses.cpp", "#include \"mid/inner/Inner.h\"\n");
    const auto findings = check(manifestText());
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].file, "src/mid/Uses.cpp");
}

TEST_F(LayerCheckTest, FilesNamedByAPatternAreALayerAboveTheirFolder) {
    // The drawer's files sit in low's folder but may include high; low may not include them.
    write("src/low/Drawer.h", "#pragma once\n");
    write("src/low/Drawer.cpp", "#include \"low/Drawer.h\"\n#include \"mid/Mid.h\"\n");
    write("src/low/Other.cpp", "#include \"low/Drawer.h\"\n");
    const auto findings = check(manifestText() + "layer|drawer|src/low/Drawer.*|high\n");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].file, "src/low/Other.cpp");
}

TEST_F(LayerCheckTest, LinksThatGoRoundAreACycle) {
    std::string text = manifestText("low,engine,high");
    const auto findings = check(text);
    ASSERT_FALSE(findings.empty());
    EXPECT_NE(findings[0].message.find("cycle"), std::string::npos);
}

TEST(LayerManifestTest, AMalformedManifestIsRefused) {
    std::string error;
    EXPECT_FALSE(layercheck::parseManifest("include|src\n", error));
    EXPECT_NE(error.find("root"), std::string::npos);
    EXPECT_FALSE(layercheck::parseManifest("root|/x\nlayer|only-a-name\n", error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
}

}  // namespace
