// The pause view: reporting the pressed button to its handler, fitting the scene picture
// into its frame, and the title's drop.
#include <cstdint>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gm/Local.h"
#include "screens/BattlePauseView.h"

namespace {

// Just the header that the picture loader reads for a picture's size.
std::string pngOfSize(std::uint32_t width, std::uint32_t height) {
    // The eight-byte signature that opens a PNG.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length keeps the zero bytes, which would otherwise end the string at once. The
    // value 13 is the size of the header data: two four-byte sizes and the five bytes after them.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores sizes with the high byte first, so a width of 300 (0x012c) is written as 00 00 01
    // 2c.
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xff);
    // Eight bits a channel, colour with alpha, and the standard methods. Four zero bytes fill the
    // place of the checksum, which is not computed, so the result suits only a reader that does
    // not verify it.
    bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return bytes;
}

// Puts each pause view straight into the test scene and supplies scene pictures of chosen sizes,
// so that the fitting can be checked against the frame's own size.
class BattlePauseViewTest : public screentest::ScreenTest {
  protected:
    BattlePauseView* makeView() {
        auto* view = new BattlePauseView();
        // Until autorelease is called the view belongs to this function alone, so a failed init
        // can delete it directly. Deleting it after that call would leave the pool to release a
        // dead object.
        if (!view->init()) {
            delete view;
            ADD_FAILURE() << "init failed";
            return nullptr;
        }
        view->autorelease();
        scene->addChild(view, BattlePauseView::kZOrder);
        return view;
    }
    static eng::Node* bg(BattlePauseView* view) { return view->getContentNode()->getChildByName("bg"); }
    static eng::ui::Button* button(BattlePauseView* view, const char* name) {
        return dynamic_cast<eng::ui::Button*>(bg(view)->getChildByName(name));
    }
    // Measures the frame on a throwaway view. Call it before writeScenePicture, because a view
    // that loads a picture gives "edge" the picture's size instead.
    eng::Size edgeFrame() {
        BattlePauseView* probe = makeView();
        const eng::Size size = bg(probe)->getChildByName("edge")->getContentSize();
        probe->removeFromParent();
        return size;
    }
    void writeScenePicture(std::uint32_t width, std::uint32_t height) {
        writeWritableFile(player()->getSelectedLevelRecordFilePath(false, false, false),
                          pngOfSize(width, height));
        // Every picture goes to the same path, so a texture cached from an earlier case could
        // otherwise be shown in place of the new file.
        eng::TextureCache::getInstance()->removeAllTextures();
    }
};

TEST_F(BattlePauseViewTest, APressReportsTheButtonOnceAndTheViewGoes) {
    for (const char* name : {"resume", "new", "exit"}) {
        BattlePauseView* view = makeView();
        ASSERT_NE(view, nullptr);
        std::vector<std::string> calls;
        bool inPlaceDuringHandler = false;
        // The handler records whether the view is still in the scene while it runs, which shows
        // that the report comes before the removal.
        view->setHandler([&, view](const std::string& pressed) {
            calls.push_back(pressed);
            inPlaceDuringHandler = view->getParent() == scene;
        });
        tapWidget(button(view, name));
        // Comparing the whole list checks the name and also that the handler ran just once.
        EXPECT_EQ(calls, std::vector<std::string>{name});
        EXPECT_TRUE(inPlaceDuringHandler);
        EXPECT_EQ(view->getParent(), nullptr);
        runFrames(1);
    }
}

TEST_F(BattlePauseViewTest, WithoutAHandlerAPressChangesNothing) {
    BattlePauseView* view = makeView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->getHandler());
    view->btnClickedAction(button(view, "resume"));
    EXPECT_EQ(view->getParent(), scene);
    auto* txt = dynamic_cast<eng::ui::TextBMFont*>(button(view, "exit")->getChildByName("txt"));
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->getString(), GM::Local::localString("退出游戏"));
    EXPECT_FLOAT_EQ(view->getContentNode()->getScale(), 1.2f);
}

TEST_F(BattlePauseViewTest, TheScenePictureFitsItsFrameAndIsNeverEnlarged) {
    const eng::Size frame = edgeFrame();
    // Keeps the halved picture at more than a pixel or two, so that dropping fractions cannot
    // empty it.
    ASSERT_GT(frame.width, 4.0f);
    const struct {
        float factor;
        float scale;
    } cases[] = {{0.5f, 1.0f}, {2.0f, 0.5f}};
    for (const auto& c : cases) {
        writeScenePicture(static_cast<std::uint32_t>(frame.width * c.factor),
                          static_cast<std::uint32_t>(frame.height * c.factor));
        BattlePauseView* view = makeView();
        ASSERT_NE(view, nullptr);
        eng::Node* edge = bg(view)->getChildByName("edge");
        EXPECT_NEAR(edge->getScale(), c.scale, 0.01f) << c.factor;
        // The content size stays that of the picture, with its fraction dropped; only the scale
        // does the fitting. For a frame 101 wide, factor 0.5 gives 50 and factor 2 gives 202,
        // drawn at about 101.
        EXPECT_NEAR(edge->getContentSize().width,
                    static_cast<float>(static_cast<int>(frame.width * c.factor)), 0.5f);
        view->removeFromParent();
    }
}

TEST_F(BattlePauseViewTest, TheTitleWordDropsIntoPlaceAfterTheWipe) {
    BattlePauseView* view = makeView();
    ASSERT_NE(view, nullptr);
    eng::Node* title = view->getContentNode()->getChildByName("title");
    eng::Node* word = title->getChildByName("pause");
    // The starting height is worked out from the two nodes' sizes: a word 40 high in a title 60
    // high starts at 20 + 60 = 80.
    const float raised = word->getContentSize().height * 0.5f + title->getContentSize().height;
    EXPECT_FLOAT_EQ(word->getPositionY(), raised);
    EXPECT_FALSE(title->getChildByName("cloud")->isVisible());
    runFrames(55);  // 0.92 s: not yet dropping
    EXPECT_FLOAT_EQ(word->getPositionY(), raised);
    runFrames(40);  // 1.58 s: settled; the clouds are out
    EXPECT_NE(word->getPositionY(), raised);
    EXPECT_TRUE(title->getChildByName("cloud")->isVisible());
}

}  // namespace
