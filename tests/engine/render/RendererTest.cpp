// The software renderer: a small scene against a reference picture kept beside this
// file, and what it does with pictures it cannot read and sizes it cannot draw.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "UiTestFixture.h"
#include "engine/director/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/PictureCache.h"
#include "engine/draw/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/ImageView.h"

namespace eng::testing {
namespace {

// Names the page stick.png, which smallScene() never writes, so the figure is drawn as plain
// rectangles in its slot colours.
const char* const kSkeletonAtlas =
    "stick.png\nsize: 64, 64\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n"
    "limb\n  xy: 0, 0\n  size: 4, 4\nhead\n  xy: 8, 0\n  size: 4, 4\n";
// A standing stick figure: a torso, a head and two legs, in the setup pose.
const char* const kSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "torso", "parent": "root", "y": 24, "rotation": 90, "length": 20},
    {"name": "head", "parent": "torso", "x": 26},
    {"name": "legL", "parent": "root", "y": 22, "rotation": -110, "length": 22},
    {"name": "legR", "parent": "root", "y": 22, "rotation": -70, "length": 22}
  ],
  "slots": [
    {"name": "torso", "bone": "torso", "attachment": "limb"},
    {"name": "head", "bone": "head", "attachment": "head", "color": "FFD000FF"},
    {"name": "legL", "bone": "legL", "attachment": "limb"},
    {"name": "legR", "bone": "legR", "attachment": "limb"}
  ],
  "skins": {"default": {
    "torso": {"limb": {"x": 10, "width": 22, "height": 4}},
    "head": {"head": {"width": 10, "height": 10}},
    "legL": {"limb": {"x": 11, "width": 22, "height": 4}},
    "legR": {"limb": {"x": 11, "width": 22, "height": 4}}
  }},
  "animations": {}
})";

// Clears the picture and skeleton caches around each test, because they are shared by the process
// and the tests write different scenes and pictures under names that may already be cached.
class RendererTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        PictureCache::getInstance()->clear();
        SkeletonData::purgeCache();
        SkeletonData::setFileReader(nullptr);
    }
    void TearDown() override {
        PictureCache::getInstance()->clear();
        SkeletonData::purgeCache();
        UiTest::TearDown();
    }

    // A 24x16 picture: red on the left, yellow on the right, so a mirror shows.
    void writeArrow(const std::string& name) {
        auto canvas = Canvas::create(24, 16);
        cairo_t* cr = cairo_create(canvas->getSurface());
        cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
        cairo_rectangle(cr, 0, 0, 12, 16);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 0.9, 0);
        cairo_rectangle(cr, 12, 0, 12, 16);
        cairo_fill(cr);
        cairo_destroy(cr);
        const auto png = canvas->encodePng();
        writeFile(name, std::string(png.begin(), png.end()));
    }

    static std::filesystem::path referencePath() {
        return std::filesystem::path(INKFIST_SOURCE_DIR) / "tests/engine/render/reference/small-scene.png";
    }

    // Writes its files and builds new nodes at each call, so a test may call it more than once.
    // Design y runs upwards from the bottom of a 160 x 100 scene, so design y is picture row 100 -
    // y. Sprites are placed by their centre, colour layers by their lower left corner.
    Scene* smallScene() {
        writeArrow("arrow.png");
        writeFile("stick.json", kSkeleton);
        writeFile("stick.atlas", kSkeletonAtlas);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(40, 44, 60, 255), 160, 100), -1);

        Sprite* sprite = Sprite::create("arrow.png");
        // Covers x 12 to 36 and rows 16 to 32, with red and yellow meeting at x 24.
        sprite->setPosition(24, 76);
        scene->addChild(sprite);
        Sprite* flipped = Sprite::create("arrow.png");
        // At 1.5 times 24 x 16 it is 36 x 24: x 6 to 42, rows 38 to 62, the colours again meeting
        // at x 24 but swapped.
        flipped->setPosition(24, 50);
        flipped->setFlippedX(true);
        flipped->setScale(1.5f);
        scene->addChild(flipped);

        Label* label = Label::createWithSystemFont("Hi", "DejaVu Sans", 14);
        label->setPosition(70, 78);
        scene->addChild(label);

        DrawNode* stencil = DrawNode::create();
        stencil->drawSolidCircle(Vec2(0, 0), 12, Color4F(1, 1, 1, 1));
        ClippingNode* clipping = ClippingNode::create(stencil);
        clipping->setPosition(70, 36);
        // Centred on the clipping node, the square spans x 50 to 90 and rows 44 to 84; only the
        // circle of radius 12 around (70, 64) in picture pixels may show.
        LayerColor* square = LayerColor::create(Color4B(40, 200, 80, 255), 40, 40);
        square->setPosition(-20, -20);
        clipping->addChild(square);
        scene->addChild(clipping);

        SkeletonAnimation* figure = SkeletonAnimation::createWithFile("stick.json", "stick.atlas");
        // A function that returns a value can't use ASSERT, which returns without one, so the null
        // case is recorded here and stepped over.
        EXPECT_NE(figure, nullptr);
        if (figure) {
            figure->setPosition(125, 8);
            figure->updateWorldTransform();
            scene->addChild(figure);
        }
        return scene;
    }
};

TEST_F(RendererTest, SmallSceneMatchesTheReferencePicture) {
    std::string error;
    auto picture = renderScene(smallScene(), {Size(160, 100), 160, 100}, error);
    ASSERT_TRUE(picture) << error;
    const auto png = picture->encodePng();
    // Setting the variable at all, even to nothing, rewrites the reference. The test then reads
    // the new file back and compares the picture with itself, so such a run can't tell whether the
    // picture changed.
    if (std::getenv("INKFIST_UPDATE_REFERENCE")) {
        std::ofstream(referencePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::ifstream file(referencePath(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    auto reference = Canvas::fromPng(bytes);
    ASSERT_TRUE(reference) << "no reference picture at " << referencePath();
    ASSERT_EQ(reference->getWidth(), 160);
    ASSERT_EQ(reference->getHeight(), 100);
    // Channels may differ a little (filtering, font hinting); a few text pixels more.
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x) {
            const Color4B a = picture->getPixel(x, y), b = reference->getPixel(x, y);
            // The largest difference of the four channels decides. Channels widen to int before
            // the subtraction, so a smaller minus a larger one gives abs a negative number and
            // doesn't wrap.
            const int most = std::max(
                {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            if (most > 8) ++differing;
        }
    // 40 of 16,000 pixels, a quarter of a percent, may be off by more than 8. The plain arrow
    // alone covers 24 * 16 = 384, so losing it fails.
    EXPECT_LE(differing, 40) << "pixels off the reference; rerun with INKFIST_UPDATE_REFERENCE=1 to review";
}

TEST_F(RendererTest, DrawsTransformFlipAndClipWhereTheNodesSay) {
    std::string error;
    auto picture = renderScene(smallScene(), {Size(160, 100), 160, 100}, error);
    ASSERT_TRUE(picture) << error;
    // Rows run from the top: design y 76 is row 24.
    EXPECT_GT(picture->getPixel(16, 24).r, 200) << "red half on the left";
    EXPECT_GT(picture->getPixel(32, 24).g, 200) << "yellow half on the right";
    EXPECT_GT(picture->getPixel(10, 50).g, 200) << "flipped: yellow on the left, scaled to 36 wide";
    EXPECT_LT(picture->getPixel(10, 50).b, 40);
    EXPECT_LT(picture->getPixel(38, 50).g, 60) << "flipped: red on the right";
    // Row 64 is design y 36, the circle's centre. The next probe at (52, 46) lies inside the
    // square but 18 across and 18 up, about 25 away from that centre, beyond the radius of 12.
    EXPECT_GT(picture->getPixel(70, 64).g, 150) << "inside the circle the square shows";
    EXPECT_EQ(picture->getPixel(52, 46).g, 44) << "outside it the background";
    EXPECT_EQ(picture->getPixel(0, 0), Color4B(40, 44, 60, 255));
}

TEST_F(RendererTest, FitsTheDesignShowAllWithBlackBars) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 100, 100));
    std::string error;
    // The fit takes the smaller of 200 / 100 and 100 / 100, so the design keeps scale 1 and sits
    // at x 50 to 150 with a 50 pixel bar on each side.
    auto picture = renderScene(scene, {Size(100, 100), 200, 100}, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->getPixel(10, 50), Color4B(0, 0, 0, 255));
    EXPECT_EQ(picture->getPixel(100, 50), Color4B(255, 255, 255, 255));
    EXPECT_EQ(picture->getPixel(190, 50), Color4B(0, 0, 0, 255));
}

// A node on its way through a scale of 0 (an intro's zoom, a pop) has no inverse transform;
// it and what it holds draw nothing, and the frame still draws.
TEST_F(RendererTest, ANodeFlattenedToNothingIsLeftOutAndTheRestDraws) {
    const Color4B red(220, 30, 30, 255), yellow(240, 220, 0, 255), black(0, 0, 0, 255);
    struct Case {
        const char* name;
        std::function<Node*()> flattened;  // the flattened node, holding a green square
    };
    const auto greenSquare = [] { return LayerColor::create(Color4B(30, 200, 60, 255), 20, 20); };
    const Case cases[] = {
        {"scaled to 0 across",
         [&] {
             Node* node = greenSquare();
             node->setScaleX(0);
             node->addChild(greenSquare());
             return node;
         }},
        {"scaled to 0 up",
         [&] {
             Node* node = greenSquare();
             node->setScaleY(0);
             node->addChild(greenSquare());
             return node;
         }},
        // Each scale alone can be undone; together they come to less than a double holds.
        {"under scales too small together",
         [&] {
             Node* outer = Node::create();
             Node* inner = outer;
             // Six nested scales of 1e-30 make 1e-180 on each axis, which a double still holds,
             // but the determinant needed for an inverse is the product of both axes, 1e-360, and
             // that underflows to 0. A single level has 1e-60 and can be inverted. The outer node
             // itself keeps scale 1, so placing it works as usual.
             for (int level = 0; level < 6; ++level) {
                 Node* next = Node::create();
                 next->setScale(1e-30f);
                 inner->addChild(next);
                 inner = next;
             }
             inner->addChild(greenSquare());
             return outer;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(red, 20, 20));
        Node* flattened = c.flattened();
        flattened->setPosition(20, 0);
        scene->addChild(flattened);
        // Drawn after the flattened node: cairo ignores later drawing on a context once it was
        // given a matrix without an inverse, and that would show as a missing yellow square.
        LayerColor* right = LayerColor::create(yellow, 20, 20);
        right->setPosition(40, 0);
        scene->addChild(right);
        std::string error;
        auto picture = renderScene(scene, {Size(60, 20), 60, 20}, error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->getPixel(10, 10), red);
        EXPECT_EQ(picture->getPixel(25, 10), black) << "the flattened node and its child draw nothing";
        EXPECT_EQ(picture->getPixel(35, 10), black);
        EXPECT_EQ(picture->getPixel(50, 10), yellow);
        auto recording = recordScene(scene, {Size(60, 20), 60, 20}, error);
        ASSERT_TRUE(recording) << error;
        auto later = recording->draw();
        ASSERT_TRUE(later);
        EXPECT_EQ(later->getPixel(50, 10), yellow) << "recorded for later, the same";
    }
}

TEST_F(RendererTest, RefusesZeroAndHugeSizesWithAMessage) {
    Scene* scene = Scene::create();
    // Design size and output size are both limited: the first two targets break the limit with the
    // design, at 0 and at 100000, the last two with the output, at 0 and at 9000. Each starts with
    // an empty message, so a reason left by an earlier one can't pass for its own.
    for (const RenderTarget& target :
         {RenderTarget{Size(0, 0), 10, 10}, RenderTarget{Size(100000, 10), 10, 10},
          RenderTarget{Size(10, 10), 0, 10}, RenderTarget{Size(10, 10), 10, 9000}}) {
        std::string error;
        EXPECT_FALSE(renderScene(scene, target, error));
        EXPECT_NE(error.find("between 1 and 8192"), std::string::npos) << error;
    }
}

TEST_F(RendererTest, PictureThatCannotBeDecodedDrawsNothingAndLogsOnce) {
    writePng("header-only.png", 20, 20);  // a size but no pixels
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create("header-only.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(25, 25);
    scene->addChild(sprite);
    std::string error;
    // The second draw meets the same broken picture again, and the count of 1 below shows that it
    // adds no second line.
    for (int i = 0; i < 2; ++i) {
        auto picture = renderScene(scene, {Size(50, 50), 50, 50}, error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->getPixel(25, 25), Color4B(0, 0, 0, 255)) << "nothing drawn over the black screen";
    }
    int lines = 0;
    for (const auto& line : logLines_)
        lines += line.find("header-only.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(RendererTest, AStencilsAlphaThresholdLetsThroughWhollyWhereItsPictureIsMoreOpaque) {
    // A 20x10 stencil picture: alpha 64 on the left half, 200 on the right.
    auto stencilPicture = Canvas::create(20, 10);
    cairo_t* cr = cairo_create(stencilPicture->getSurface());
    // 64 / 255 is about 0.25 and 200 / 255 about 0.78, the opacities that the thresholds below are
    // held against.
    cairo_set_source_rgba(cr, 1, 1, 1, 64 / 255.0);
    cairo_rectangle(cr, 0, 0, 10, 10);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 200 / 255.0);
    cairo_rectangle(cr, 10, 0, 10, 10);
    cairo_fill(cr);
    cairo_destroy(cr);
    const auto png = stencilPicture->encodePng();
    writeFile("stencil.png", std::string(png.begin(), png.end()));

    const Color4B green(30, 200, 60, 255), black(0, 0, 0, 255);
    struct Case {
        float threshold;
        Color4B left, right;
    };
    // 0.5 lies between the halves and lets only the right one through, 0.1 is under both and 0.9
    // over both. 1.0 is not a stricter 0.9: it turns the test on alpha off, so the stencil's whole
    // 20 x 10 area lets the green through at full strength.
    for (const Case& c : {Case{0.5f, black, green}, Case{0.1f, green, green}, Case{0.9f, black, black},
                          Case{1.0f, green, green}}) {
        Scene* scene = Scene::create();
        Sprite* stencil = Sprite::create("stencil.png");
        ASSERT_NE(stencil, nullptr);
        // Centred at x 20, the stencil spans x 10 to 30: 14 falls in its faint half, 26 in the
        // denser one and 4 outside.
        stencil->setPosition(20, 10);
        ClippingNode* clipping = ClippingNode::create(stencil);
        clipping->setAlphaThreshold(c.threshold);
        clipping->addChild(LayerColor::create(green, 40, 20));
        scene->addChild(clipping);
        std::string error;
        auto picture = renderScene(scene, {Size(40, 20), 40, 20}, error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->getPixel(14, 10), c.left) << "threshold " << c.threshold << ", the faint half";
        EXPECT_EQ(picture->getPixel(26, 10), c.right) << "threshold " << c.threshold << ", the denser half";
        EXPECT_EQ(picture->getPixel(4, 10), black) << "beside the stencil";
    }
}

// Every pixel of a recording drawn later is the pixel drawn at once: pictures, mirrored
// and scaled sprites, text, a clipping node, a skeleton, a letterboxed frame, and stencils
// cut by alpha thresholds, which are drawn into pixels while recording.
TEST_F(RendererTest, ARecordingDrawnLaterGivesThePictureDrawnAtOnce) {
    auto stencilPicture = Canvas::create(20, 10);
    // An even alpha of 64, about 0.25: a threshold of 0.1 lets it through and 0.5 holds it back.
    stencilPicture->fill(Color4B(255, 255, 255, 64));
    const auto png = stencilPicture->encodePng();
    writeFile("faint.png", std::string(png.begin(), png.end()));
    const auto thresholdScene = [&](float threshold) {
        Scene* scene = smallScene();
        Sprite* stencil = Sprite::create("faint.png");
        stencil->setPosition(120, 80);
        ClippingNode* clipping = ClippingNode::create(stencil);
        clipping->setAlphaThreshold(threshold);
        clipping->setPosition(0, 0);
        clipping->addChild(LayerColor::create(Color4B(200, 30, 90, 255), 160, 100));
        scene->addChild(clipping);
        return scene;
    };
    struct Case {
        const char* name;
        std::function<Scene*()> scene;
        RenderTarget target;
    };
    // 333 x 121 gives a scale of min(2.08, 1.21) = 1.21 and a picture 193.6 wide, so its sides
    // fall between whole pixels; recording and drawing have to treat them alike.
    const Case cases[] = {
        {"the small scene", [&] { return smallScene(); }, {Size(160, 100), 160, 100}},
        {"letterboxed and scaled", [&] { return smallScene(); }, {Size(160, 100), 333, 121}},
        {"a stencil threshold that lets through",
         [&] { return thresholdScene(0.1f); },
         {Size(160, 100), 160, 100}},
        {"a stencil threshold that holds back",
         [&] { return thresholdScene(0.5f); },
         {Size(160, 100), 160, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        Scene* scene = c.scene();
        // This comes first because it decodes the pictures, which the warm recording then finds in
        // the cache. The same scene object serves all three.
        auto atOnce = renderScene(scene, c.target, error);
        ASSERT_TRUE(atOnce) << error;
        // Recorded with its pictures decoded already, and before any is decoded.
        auto warm = recordScene(scene, c.target, error);
        ASSERT_TRUE(warm) << error;
        // Looks the picture up in the cache by its full path, null meaning that it isn't decoded
        // there. After the cold recording this must hold for the thresholded stencil as well,
        // though its cut is made while recording.
        const auto decoded = [](const char* name) {
            return PictureCache::getInstance()->findDecoded(FileUtils::getInstance()->fullPathForFilename(name));
        };
        EXPECT_NE(decoded("arrow.png"), nullptr) << "drawn at once";
        PictureCache::getInstance()->clear();  // the recording holds its pictures itself
        auto cold = recordScene(scene, c.target, error);
        ASSERT_TRUE(cold) << error;
        // (The skeleton's atlas page is missing here: its figure is drawn as rectangles.)
        for (const char* drawn : {"arrow.png", "faint.png"})
            EXPECT_EQ(decoded(drawn), nullptr) << "recording decodes " << drawn;
        for (const SceneRecording* recording : {&*warm, &*cold}) {
            auto later = recording->draw();
            ASSERT_TRUE(later);
            ASSERT_EQ(later->getWidth(), atOnce->getWidth());
            ASSERT_EQ(later->getHeight(), atOnce->getHeight());
            // No tolerance here, unlike the reference test: both pictures come from the same run
            // with the same fonts and filters, so a single differing pixel is a failure.
            int differing = 0;
            for (int y = 0; y < atOnce->getHeight(); ++y)
                for (int x = 0; x < atOnce->getWidth(); ++x)
                    differing += !(later->getPixel(x, y) == atOnce->getPixel(x, y));
            EXPECT_EQ(differing, 0) << (recording == &*warm ? "warm" : "cold");
        }
    }
}

TEST_F(RendererTest, ARecordingRefusesTheSizesDrawingRefuses) {
    Scene* scene = Scene::create();
    for (const RenderTarget& target :
         {RenderTarget{Size(0, 0), 10, 10}, RenderTarget{Size(10, 10), 10, 9000}}) {
        std::string error;
        EXPECT_FALSE(recordScene(scene, target, error));
        EXPECT_NE(error.find("between 1 and 8192"), std::string::npos) << error;
    }
}

// Counts the log lines that name `fragment`.
int linesNaming(const std::vector<std::string>& lines, const std::string& fragment) {
    int count = 0;
    for (const auto& line : lines)
        count += line.find(fragment) != std::string::npos;
    return count;
}

TEST_F(RendererTest, MissingPicturesDrawNothingAndAreLoggedOnce) {
    // A widget whose picture was never there, and a sprite whose file went after it loaded.
    writeArrow("gone.png");
    Sprite* sprite = Sprite::create("gone.png");
    ASSERT_NE(sprite, nullptr);
    // The file goes after the sprite is made but before the first draw, the moment its pixels are
    // wanted.
    std::filesystem::remove(sandbox() / "gone.png");
    Scene* scene = Scene::create();
    sprite->setPosition(12, 25);
    scene->addChild(sprite);
    ui::ImageView* image = ui::ImageView::create("never.png");
    ASSERT_NE(image, nullptr);
    // With no picture to take a size from, the widget gets one here: it covers x 28 to 48, so the
    // probe at x 38 falls where a drawn picture would be.
    image->setContentSize(Size(20, 20));
    image->setPosition(Vec2(38, 25));
    scene->addChild(image);
    std::string error;
    for (int i = 0; i < 3; ++i) {
        auto picture = renderScene(scene, {Size(50, 50), 50, 50}, error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->getPixel(12, 25), Color4B(0, 0, 0, 255)) << "the sprite draws nothing";
        EXPECT_EQ(picture->getPixel(38, 25), Color4B(0, 0, 0, 255)) << "the widget draws nothing";
    }
    EXPECT_EQ(linesNaming(logLines_, "gone.png"), 1);
    EXPECT_EQ(linesNaming(logLines_, "never.png"), 1);
}

TEST_F(RendererTest, CaptureOfAFrameTooLargeToDrawFailsWithAMessage) {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(160, 100, ResolutionPolicy::SHOW_ALL);
    // 125 times the design both ways, so the proportions fit and only the size itself is over
    // 8192.
    director->setFrameSize(Size(20000, 12500));
    runScene(smallScene());
    // success starts true and called false, so neither a callback that never runs nor one that
    // reports success can pass.
    bool called = false, success = true;
    utils::captureScreen(
        [&](bool ok, const std::string&) {
            called = true;
            success = ok;
        },
        "huge.png");
    // The callback has to have run by the end of this frame; it writes to locals captured by
    // reference, which are still alive here.
    runFrames(1);
    EXPECT_TRUE(called);
    EXPECT_FALSE(success);
    EXPECT_FALSE(std::filesystem::exists(sandbox() / "huge.png"));
    EXPECT_TRUE(logged("20000x12500 is not between 1 and 8192")) << "the reason is said";
}

TEST_F(RendererTest, ScreenCaptureHoldsTheRunningSceneAtTheFrameSize) {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(160, 100, ResolutionPolicy::SHOW_ALL);
    director->setFrameSize(Size(320, 200));
    runScene(smallScene());
    bool success = false;
    std::string written;
    utils::captureScreen(
        [&](bool ok, const std::string& file) {
            success = ok;
            written = file;
        },
        "capture.png");
    runFrames(1);
    ASSERT_TRUE(success);
    auto picture = Canvas::fromPng(FileUtils::getInstance()->getDataFromFile(written));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 320);
    EXPECT_EQ(picture->getHeight(), 200);
    // At twice the size, (32, 48) is (16, 24) in the small picture, which lies in the red half of
    // the plain arrow.
    EXPECT_GT(picture->getPixel(32, 48).r, 200) << "the sprite, at twice the design size";
}

}  // namespace
}  // namespace eng::testing
