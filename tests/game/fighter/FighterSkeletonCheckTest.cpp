// Whether fighters can be made on a skeleton and its atlas, judged by loading them as a
// fighter does: each damage is named by its file and what is wrong with it.
#include <gtest/gtest.h>

#include <functional>

#include "FighterTestSupport.h"
#include "engine/services/FileUtils.h"
#include "engine/skeleton/SkeletonData.h"
#include "fighter/FighterSkeletonCheck.h"

namespace {

// Both names are relative to the resource root, and writeDefaultSkeleton writes its two files
// under them; that is why a case can call it and then spoil just one of the pair.
constexpr const char* kSkeleton = "totalAnimSL.json";
constexpr const char* kAtlas = "common_tex.atlas";

class FighterSkeletonCheckTest : public fightertest::FighterTest {};

TEST_F(FighterSkeletonCheckTest, EachDamageIsNamedByItsFile) {
    // The damage text only labels the trace, make puts the files of the case in place, and file
    // and why are compared exactly with the reported fault, so rewording a message in the checker
    // means changing it here too.
    struct Case {
        const char* damage;
        std::function<void()> make;
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"the atlas missing", [this] { writeConfig(kSkeleton, fightertest::skeletonDocument()); },
         kAtlas, "missing"},
        {"the skeleton missing", [this] { writeResource(kAtlas, fightertest::atlasText()); },
         kSkeleton, "missing"},
        {"an atlas of one line",
         [this] {
             // A sound pair is written first and one file is overwritten afterwards. In the
             // opposite order the default files would undo the damage.
             writeDefaultSkeleton();
             writeResource(kAtlas, "garbage, not an atlas\n");
         },
         kAtlas, "can't be read as an atlas (it names no regions)"},
        {"an atlas that starts with a value",
         [this] {
             writeDefaultSkeleton();
             writeResource(kAtlas, "size: 4, 4\n");
         },
         kAtlas, "can't be read as an atlas (atlas line 1: a value before the first page name)"},
        {"a skeleton that is no data file",
         [this] {
             writeDefaultSkeleton();
             // The text is readable JSON but is put down as it is, without the encoding that a
             // data file has, so the check stops at deciphering and never gets as far as the empty
             // bone list.
             writeResource(kSkeleton, "{\"bones\": []}");
         },
         kSkeleton, "does not decipher"},
        {"a skeleton without bones",
         [this] {
             Json::Value document = fightertest::skeletonDocument();
             document["bones"] = Json::Value(Json::arrayValue);
             writeDefaultSkeleton(document);
         },
         kSkeleton, "does not parse with common_tex.atlas (the skeleton has no bones)"},
        {"a skeleton without slots",
         [this] {
             Json::Value document = fightertest::skeletonDocument();
             document.removeMember("slots");
             // Skins refer to slots by name, so they go as well. The case needs a skeleton that
             // still parses and is then found to hold no slots, not one that fails in the parser.
             document.removeMember("skins");
             writeDefaultSkeleton(document);
         },
         kSkeleton, "holds no slots"},
        {"a skeleton without animations",
         [this] {
             Json::Value document = fightertest::skeletonDocument();
             document["animations"] = Json::Value(Json::objectValue);
             writeDefaultSkeleton(document);
         },
         kSkeleton, "holds no animations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Parsed skeletons are cached between loads. Without the purge a skeleton loaded for an
        // earlier case could answer for the damaged files of this one.
        eng::SkeletonData::purgeCache();
        // Both files go before each case, because the two "missing" cases write only one file and
        // rely on the other not being there.
        eng::FileUtils::getInstance()->removeFile(resourceRoot() + kSkeleton);
        eng::FileUtils::getInstance()->removeFile(resourceRoot() + kAtlas);
        c.make();
        const std::optional<fighterskeleton::Fault> fault = fighterskeleton::faultOf(kSkeleton, kAtlas);
        // Asserted and not just expected, since the next lines dereference the optional, which
        // must not be done when it is empty.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->fileName, c.file);
        EXPECT_EQ(fault->why, c.why);
    }
}

TEST_F(FighterSkeletonCheckTest, ASoundSkeletonIsLeftLoadedForTheFighters) {
    writeDefaultSkeleton();
    EXPECT_FALSE(fighterskeleton::faultOf(kSkeleton, kAtlas).has_value());
    // Taken after the check, so the parse done by the check itself is already counted and the
    // fighter made next must not add another.
    const std::size_t parsed = eng::SkeletonData::parseCount();
    eng::RefPtr<VavareraraRodida> fighter(VavareraraRodida::create());
    // Without a skeleton player the unchanged count would prove nothing, as a fighter that loaded
    // no skeleton adds no parse either.
    ASSERT_TRUE(fighter->getSkeletonPlayer());
    EXPECT_EQ(eng::SkeletonData::parseCount(), parsed);
}

}  // namespace
