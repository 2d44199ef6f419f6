// The weapon and prop pictures: which names get which shape, that each picture has the
// listed size with its shape inside and clear corners, that a broken weapon is cut short,
// and that the command line writes them over the placeholders of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/render/Canvas.h"
#include "engine/testing/EngineTest.h"
#include "tools/propgen/PropPictures.h"

namespace {

using propgen::PropKind;
using propgen::Shape;

TEST(PropKind, FollowsTheWordsOfTheFileName) {
    struct Case {
        const char* name;
        // No value means the name is not one of a weapon or prop to draw.
        std::optional<Shape> shape;
        bool broken;
    };
    // The word may stand anywhere in the file's own name, between a prefix and a number as in
    // "arnsword2", and several words share a shape: vat and jar, chair and stool, bamboo and pole.
    // It does not count in a folder's name, so "items/jdjar/1.png" is no jar. "items/" may have
    // "res/" before it, but "glowitem/" is another folder.
    const Case cases[] = {
        {"items/weapon/dao_0005.png", Shape::Blade, false},
        {"items/weapon/dao_0005_broken.png", Shape::Blade, true},
        {"items/weapon/sword_0012.png", Shape::Sword, false},
        {"items/weapon/spear_0001_broken.png", Shape::Spear, true},
        {"items/weapon/staff_0006.png", Shape::Staff, false},
        {"items/weapon/weaponStaff.png", Shape::Staff, false},
        {"items/weapon/dart_0001.png", Shape::Dart, false},
        {"items/weapon/gloves_0005.png", Shape::Gloves, false},
        {"items/jdtable1.png", Shape::Table, false},
        {"res/items/hgtable.png", Shape::Table, false},
        {"items/thstool1.png", Shape::Stool, false},
        {"items/smjar.png", Shape::Jar, false},
        {"items/ver20bmbarrel.png", Shape::Barrel, false},
        {"items/whbox1.png", Shape::Box, false},
        {"items/whbamboo1.png", Shape::Pole, false},
        {"items/smpole2.png", Shape::Pole, false},
        {"items/arngong.png", Shape::Gong, false},
        {"items/smlantern.png", Shape::Lantern, false},
        {"items/pkstone1.png", Shape::Stone, false},
        {"items/arnsword2.png", Shape::Sword, false},
        {"items/weapon.png", Shape::Staff, false},
        {"items/jdvat.png", Shape::Jar, false},
        {"items/ver20bmchair.png", Shape::Stool, false},
        {"items/arnspear.png", Shape::Spear, false},
        // fragments, other folders, other kinds and other files keep their placeholders
        {"items/jdjar/1.png", std::nullopt, false},
        {"items/weapon/unknown_0001.png", std::nullopt, false},
        {"glowitem/weapon/dao_0001.png", std::nullopt, false},
        {"items/hgtree.png", std::nullopt, false},
        {"stage/table.png", std::nullopt, false},
        {"items/smjar.plist", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const auto kind = propgen::propKindOf(c.name);
        ASSERT_EQ(kind.has_value(), c.shape.has_value()) << c.name;
        // Both sides are empty here, so there is no shape to compare; `broken` in such a case is
        // not looked at.
        if (!kind) continue;
        EXPECT_EQ(kind->shape, *c.shape) << c.name;
        EXPECT_EQ(kind->broken, c.broken) << c.name;
    }
}

// How much of the picture's area the shape covers, and whether its corners are clear.
struct Coverage {
    // A share from 0 to 1 of the columns looked at, which need not be the whole picture.
    double filled = 0;
    bool clearCorners = true;
};

// Counts from column `fromX` to the right edge, which must lie beyond it or the area divided by is
// zero. The corners are those of the whole picture, whatever `fromX` is.
Coverage coverageOf(const eng::Canvas& picture, int fromX = 0) {
    const int w = picture.getWidth(), h = picture.getHeight();
    int opaque = 0;
    for (int y = 0; y < h; ++y)
        for (int x = fromX; x < w; ++x)
            opaque += picture.getPixel(x, y).a > 128;
    Coverage c;
    // For a 256x48 picture from column 160 the area is 96 * 48 = 4608 pixels, so the share is that
    // of the right-hand part alone.
    c.filled = static_cast<double>(opaque) / ((w - fromX) * h);
    // A corner may hold a faint trace, alpha up to 63, while a pixel counts as filled only above
    // 128; the soft edges between the two count as neither.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
        c.clearCorners = c.clearCorners && picture.getPixel(x, y).a < 64;
    return c;
}

TEST(PropPicture, EveryShapeFillsPartOfItsPictureAtTheGivenSize) {
    struct Case {
        Shape shape;
        int width, height;
        double least;  // the share of the picture the shape covers at least
    };
    // The sword comes lying and standing, 256x48 and 90x260, since a shape must fit itself to both
    // directions. The last case, a jar of one pixel, only has to give a picture of that size.
    const Case cases[] = {
        {Shape::Staff, 256, 48, 0.3},  {Shape::Blade, 256, 48, 0.3},  {Shape::Sword, 256, 48, 0.2},
        {Shape::Spear, 256, 48, 0.15}, {Shape::Dart, 80, 20, 0.15},   {Shape::Gloves, 256, 48, 0.4},
        {Shape::Sword, 90, 260, 0.15}, {Shape::Table, 260, 120, 0.3}, {Shape::Stool, 100, 80, 0.25},
        {Shape::Jar, 130, 150, 0.5},   {Shape::Barrel, 120, 160, 0.6}, {Shape::Box, 150, 150, 0.8},
        {Shape::Pole, 60, 900, 0.6},   {Shape::Gong, 180, 260, 0.3},  {Shape::Lantern, 80, 120, 0.4},
        {Shape::Stone, 200, 160, 0.4}, {Shape::Jar, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.shape)) + " at " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        const auto png = propgen::propPicture({c.shape}, c.width, c.height);
        const auto picture = eng::Canvas::fromPng(png);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getWidth(), c.width);
        EXPECT_EQ(picture->getHeight(), c.height);
        // In so small a picture there is no room for both a shape and clear corners, so the shares
        // are not judged.
        if (c.width < 4) continue;
        const Coverage cover = coverageOf(*picture);
        // For the box of 150x150, 22500 pixels, this asks for at least 18000 filled, and the next
        // line for more than 675 left unfilled.
        EXPECT_GE(cover.filled, c.least);
        EXPECT_LT(cover.filled, 0.97) << "a shape, not a filled rectangle";
        // A box may reach into its corners; the other shapes must leave all four clear.
        EXPECT_TRUE(cover.clearCorners || c.shape == Shape::Box);
    }
}

TEST(PropPicture, ABrokenWeaponEndsPastItsMiddle) {
    // The dart is left out: the list holds the shapes whose broken picture is tested.
    for (Shape shape : {Shape::Staff, Shape::Blade, Shape::Sword, Shape::Spear, Shape::Gloves}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const auto whole = eng::Canvas::fromPng(propgen::propPicture({shape, false}, 256, 48));
        const auto broken = eng::Canvas::fromPng(propgen::propPicture({shape, true}, 256, 48));
        ASSERT_TRUE(whole && broken);
        // Column 160 is five eighths of the way along. The whole weapon must have more than 460 of
        // the 4608 pixels beyond it, or the zero asked of the broken one would prove nothing.
        EXPECT_GT(coverageOf(*whole, 160).filled, 0.1);
        // An exact comparison is sound here: no filled pixels over any area is exactly 0.
        EXPECT_EQ(coverageOf(*broken, 160).filled, 0) << "nothing beyond the break";
        // Measured over the whole picture of 12288 pixels, so more than 1228 must remain; a broken
        // picture that came out empty would pass the line above but not this one.
        EXPECT_GT(coverageOf(*broken).filled, 0.1) << "the grip end stays";
    }
}

class PropCommandLine : public eng::testing::EngineTest {};

TEST_F(PropCommandLine, DrawsTheListedWeaponsAndPropsOverTheirPlaceholders) {
    const auto out = sandbox() / "res";
    // Only "items" is made. "items/weapon" is left for the command line to create when it writes
    // the blade.
    std::filesystem::create_directories(out / "items");
    std::ofstream(out / "items/smjar.png") << "placeholder";
    std::ofstream(out / "items/hgtree.png") << "placeholder";
    // One line for each way through: a comment, a prop over its placeholder, a name that is no
    // prop, a picture whose folder is absent, and a size that cannot be read.
    std::ofstream(sandbox() / "pictures.list") << "# a comment\n"
                                                  "items/smjar.png 130x150\n"
                                                  "items/hgtree.png 600x900\n"
                                                  "items/weapon/dao_0001.png 256x48\n"
                                                  "items/jdtable1.png wide\n";
    std::ostringstream err;
    // The unreadable size in the last line does not make the run fail: the line is reported and
    // skipped, and the result is still 0.
    ASSERT_EQ(propgen::runCommandLine({(sandbox() / "pictures.list").string(), out.string()}, err), 0) << err.str();
    auto read = [&](const char* name) {
        std::ifstream file(out / name, std::ios::binary);
        // The empty braces are the end-of-stream iterator. A file that could not be opened reads
        // as no bytes, which is no picture either.
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
    };
    const auto jar = eng::Canvas::fromPng(read("items/smjar.png"));
    ASSERT_TRUE(jar) << "the jar's placeholder is replaced by its picture";
    EXPECT_EQ(jar->getWidth(), 130);
    EXPECT_EQ(jar->getHeight(), 150);
    const auto blade = eng::Canvas::fromPng(read("items/weapon/dao_0001.png"));
    ASSERT_TRUE(blade) << "folders are made as needed";
    EXPECT_EQ(blade->getWidth(), 256);
    const auto tree = read("items/hgtree.png");
    // The tree has a valid size in the list, so its name alone keeps it from being drawn over.
    EXPECT_EQ(std::string(tree.begin(), tree.end()), "placeholder") << "not a prop: left alone";
    EXPECT_FALSE(std::filesystem::exists(out / "items/jdtable1.png"));
    EXPECT_NE(err.str().find("skipped items/jdtable1.png"), std::string::npos) << err.str();

    std::ostringstream usage;
    // Both failing runs write to the same stream; the text looked for below is the one about the
    // list that cannot be read.
    EXPECT_EQ(propgen::runCommandLine({}, usage), 1);
    EXPECT_EQ(propgen::runCommandLine({(sandbox() / "absent.list").string(), out.string()}, usage), 1);
    EXPECT_NE(usage.str().find("cannot read"), std::string::npos);
}

}  // namespace
