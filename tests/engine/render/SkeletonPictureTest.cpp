// Skeleton attachments drawn from their atlas pictures: placed by the bone, tinted by the
// slot colour and by the tint a program stands for, and rectangles where the page is missing.
#include <cairo.h>
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/draw/Renderer.h"
#include "engine/render/Canvas.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng::testing {
namespace {

// A 16x8 page: the region "bar" is its left 12x4 block, white on its top half (rows 0-1)
// and black below; the rest of the page is clear.
const char* const kAtlas =
    "page.png\nsize: 16, 8\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n"
    "bar\n  xy: 0, 0\n  size: 12, 4\n";
// One bone turned straight up at (40, 10), its attachment 48 along it and 16 across: the
// picture stands upright, 16 wide, from y 10 to 58, its white half on the bone's left.
const char* const kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "up", "parent": "root", "x": 40, "y": 10, "rotation": 90}],
  "slots": [{"name": "bar", "bone": "up", "attachment": "bar", "color": "FF8080FF"}],
  "skins": {"default": {"bar": {"bar": {"x": 24, "width": 48, "height": 16}}}},
  "animations": {}
})";

// Writes the figure and its atlas but not page.png, so a test gets the picture only by calling
// writePage() first; without it the attachment falls back to a rectangle.
class SkeletonPictureTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        PictureCache::getInstance()->clear();
        SkeletonData::purgeCache();
        SkeletonData::setFileReader(nullptr);
        writeFile("fig/stick.json", kSkeleton);
        writeFile("fig/stick.atlas", kAtlas);
    }
    void TearDown() override {
        // The tint function is set for the whole process and may hold a pointer to a program of
        // this test, so it must not outlive it.
        setProgramTint(nullptr);
        PictureCache::getInstance()->clear();
        SkeletonData::purgeCache();
        UiTest::TearDown();
    }

    void writePage() {
        auto page = Canvas::create(16, 8);
        page->fill(Color4B(0, 0, 0, 0));
        cairo_t* cr = cairo_create(page->getSurface());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 0, 0, 12, 2);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, 0, 2, 12, 2);
        cairo_fill(cr);
        cairo_destroy(cr);
        const auto png = page->encodePng();
        writeFile("fig/page.png", std::string(png.begin(), png.end()));
    }

    // The figure on a grey 80x80 scene, drawn 1:1; rows from the top.
    Canvas draw(GLProgramState* state = nullptr) {
        // Builds a new scene and figure for each call, so one test can draw several times, with
        // another state each time or to see what the log repeats.
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(100, 100, 100, 255), 80, 80), -1);
        SkeletonAnimation* figure = SkeletonAnimation::createWithFile("fig/stick.json", "fig/stick.atlas");
        EXPECT_NE(figure, nullptr);
        if (figure) {
            figure->updateWorldTransform();
            if (state) figure->setGLProgramState(state);
            scene->addChild(figure);
        }
        std::string error;
        auto picture = renderScene(scene, {Size(80, 80), 80, 80}, error);
        EXPECT_TRUE(picture) << error;
        return std::move(*picture);
    }
};

struct Probe {
    int x, y;  // picture pixel, rows from the top
    Color4B colour;
    const char* what;
};

void expectProbes(const Canvas& picture, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        const Color4B got = picture.getPixel(p.x, p.y);
        // Alpha is left out, and each other channel may be 6 off for filtering and rounding. The
        // casts to int below make the stream print numbers; a std::uint8_t would print as a
        // character.
        const int most = std::max({std::abs(got.r - p.colour.r), std::abs(got.g - p.colour.g),
                                   std::abs(got.b - p.colour.b)});
        EXPECT_LE(most, 6) << p.what << " at " << p.x << "," << p.y << ": got " << int(got.r) << ","
                           << int(got.g) << "," << int(got.b);
    }
}

TEST_F(SkeletonPictureTest, AnAttachmentShowsItsRegionAlongItsBoneInTheSlotColour) {
    writePage();
    // The 12 x 4 region is stretched four times to 48 x 16. White times the slot's FF8080 is (255,
    // 128, 128) and black stays black, so one draw shows both placement and tint. Columns 32 to 48
    // belong to the bar; column 20 and row 15 lie outside it.
    const Canvas picture = draw();
    // Scene y 10..58 is rows 70..22; the bone's left (x 32..40) is the picture's top half.
    expectProbes(picture, {
                              {35, 40, Color4B(255, 128, 128, 255), "white half, in the slot's colour"},
                              {45, 40, Color4B(0, 0, 0, 255), "black half"},
                              {35, 25, Color4B(255, 128, 128, 255), "near the far end"},
                              {40, 15, Color4B(100, 100, 100, 255), "beyond the end: background"},
                              {20, 40, Color4B(100, 100, 100, 255), "beside it: background"},
                          });
    // The missing-page message must not appear when the page is there.
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(SkeletonPictureTest, TheProgramTintMultipliesTheSkeletonsPictures) {
    writePage();
    // The sources are not real shaders; the programs only have to be two different objects, as the
    // tint function tells them apart by pointer.
    GLProgram* tinting = GLProgram::createWithByteArrays("v", "tinting");
    GLProgram* plain = GLProgram::createWithByteArrays("v", "plain");
    // An empty result means no tint, given for any program but tinting and for a state without a
    // vec3 sColor. The pointer is captured by value, and TearDown drops the function again.
    setProgramTint([tinting](const GLProgramState& state) -> std::optional<Color4F> {
        if (state.getGLProgram() != tinting) return std::nullopt;
        const auto c = state.getUniformVec3("sColor");
        return c ? std::optional(Color4F(c->x, c->y, c->z, 1)) : std::nullopt;
    });
    struct Case {
        GLProgramState* state;
        Color4B white;
        const char* what;
    };
    GLProgramState* tinted = GLProgramState::create(tinting);
    // On white times the slot colour (255, 128, 128) this gives 127.5, 128 and 0, the first case's
    // (128, 128, 0) within the tolerance. The second state has the same program without the
    // uniform, the third the plain program.
    tinted->setUniformVec3("sColor", Vec3(0.5f, 1, 0));
    const Case cases[] = {
        {tinted, Color4B(128, 128, 0, 255), "slot colour times the program's"},
        {GLProgramState::create(tinting), Color4B(255, 128, 128, 255), "no colour uniform: untinted"},
        {GLProgramState::create(plain), Color4B(255, 128, 128, 255), "another program: untinted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectProbes(draw(c.state), {{35, 40, c.white, c.what}, {20, 40, Color4B(100, 100, 100, 255), "background"}});
    }
}

TEST_F(SkeletonPictureTest, WithoutItsPagePictureAnAttachmentIsItsRectangleAndTheLogSaysSoOnce) {
    // Drawn once only for the log: the second figure meets the same missing page, and the single
    // line checked below shows that it isn't reported again.
    draw();
    const Canvas picture = draw();
    // The rectangle has no picture, so x 45, black when the page is there, takes the slot colour
    // as well.
    expectProbes(picture, {
                              {35, 40, Color4B(255, 128, 128, 255), "the rectangle's inside"},
                              {45, 40, Color4B(255, 128, 128, 255), "the whole rectangle, one colour"},
                              {20, 40, Color4B(100, 100, 100, 255), "beside it: background"},
                          });
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("page.png"), std::string::npos) << logLines_[0];
}

TEST_F(SkeletonPictureTest, APieceFlattenedToNothingIsLeftOutAndTheRestOfTheFigureDraws) {
    writePage();
    // Before the upright bar, drawn first: a piece on a bone scaled to 0 across, and a piece
    // scaled to 0 itself.
    writeFile("fig/flat.json", R"({
      "bones": [{"name": "root"}, {"name": "up", "parent": "root", "x": 40, "y": 10, "rotation": 90},
                {"name": "flat", "parent": "root", "x": 10, "y": 10, "scaleY": 0}],
      "slots": [{"name": "onFlat", "bone": "flat", "attachment": "bar"},
                {"name": "flatPiece", "bone": "up", "attachment": "bar"},
                {"name": "bar", "bone": "up", "attachment": "bar", "color": "FF8080FF"}],
      "skins": {"default": {"onFlat": {"bar": {"width": 48, "height": 16}},
                            "flatPiece": {"bar": {"x": 24, "width": 48, "height": 16, "scaleX": 0}},
                            "bar": {"bar": {"x": 24, "width": 48, "height": 16}}}},
      "animations": {}
    })");
    // Built by hand, because draw() loads stick.json. The flattened pieces come first in the slot
    // order, so the bar shows only if they leave the drawing of later slots intact; flatPiece at
    // full scale would lie exactly under it.
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(100, 100, 100, 255), 80, 80), -1);
    SkeletonAnimation* figure = SkeletonAnimation::createWithFile("fig/flat.json", "fig/stick.atlas");
    ASSERT_NE(figure, nullptr);
    figure->updateWorldTransform();
    scene->addChild(figure);
    std::string error;
    auto picture = renderScene(scene, {Size(80, 80), 80, 80}, error);
    ASSERT_TRUE(picture) << error;
    // Unflattened, the first piece would be 48 x 16 around (10, 10), covering x up to 34 and rows
    // 62 to 78, so (10, 70) is at its middle and grey there shows that it was left out.
    expectProbes(*picture, {
                               {35, 40, Color4B(255, 128, 128, 255), "the upright bar draws"},
                               {10, 70, Color4B(100, 100, 100, 255), "the flattened bone's piece draws nothing"},
                           });
}

}  // namespace
}  // namespace eng::testing
