// The decoded pictures the renderer draws, and their decoding ahead of time on a worker.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "UiTestFixture.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/render/Canvas.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FrameGate.h"

namespace {

using namespace eng;

class PictureCacheTest : public eng::testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        PictureCache::getInstance()->clear();
    }
    void TearDown() override {
        PictureCache::getInstance()->waitForPrefetch();
        PictureCache::getInstance()->clear();
        UiTest::TearDown();
    }
    void writePicture(const std::string& name, const Color4B& colour, int w = 8, int h = 6) {
        auto canvas = Canvas::create(w, h);
        canvas->fill(colour);
        const auto png = canvas->encodePng();
        writeFile(name, std::string(png.begin(), png.end()));
    }
    static Color4B pixelOf(cairo_surface_t* surface) {
        cairo_surface_flush(surface);
        const unsigned char* p = cairo_image_surface_get_data(surface);
        return Color4B(p[2], p[1], p[0], p[3]);
    }
};

TEST_F(PictureCacheTest, PrefetchedPicturesAreTheOnesTheLoopWouldDecode) {
    struct Case {
        const char* file;
        Color4B colour;
    };
    const Case cases[] = {{"red.png", Color4B(255, 0, 0, 255)},
                          {"deep/green.png", Color4B(0, 255, 0, 255)},
                          {"blue.png", Color4B(0, 0, 255, 255)}};
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        writePicture(c.file, c.colour);
        paths.push_back(c.file);
    }
    paths.push_back("missing.png");  // not found: left to the loop, which logs it once
    PictureCache* cache = PictureCache::getInstance();
    cache->prefetch(paths);
    cache->prefetch(paths);  // asked twice: decoded once
    cache->waitForPrefetch();
    EXPECT_FALSE(cache->prefetching());
    EXPECT_EQ(cache->size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        cairo_surface_t* picture = cache->getPicture(c.file);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(pixelOf(picture), c.colour);
        EXPECT_EQ(cairo_image_surface_get_width(picture), 8);
    }
    EXPECT_EQ(cache->size(), std::size(cases)) << "nothing decoded again";
    EXPECT_EQ(cache->getPicture("missing.png"), nullptr);
    EXPECT_EQ(cache->getPicture("missing.png"), nullptr);
    int lines = 0;
    for (const auto& line : logLines_)
        lines += line.find("missing.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(PictureCacheTest, APictureRewrittenAfterItsPrefetchIsDecodedAgainWhenDrawn) {
    writePicture("changing.png", Color4B(255, 0, 0, 255));
    PictureCache* cache = PictureCache::getInstance();
    cache->prefetch({"changing.png"});
    cache->waitForPrefetch();
    writePicture("changing.png", Color4B(0, 0, 255, 255), 9, 6);  // another size: another stamp
    cairo_surface_t* picture = cache->getPicture("changing.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(pixelOf(picture), Color4B(0, 0, 255, 255));
}

TEST_F(PictureCacheTest, ACaptureToComeHasTheSpritesPicturesDecodedAhead) {
    writePicture("stage/back.png", Color4B(10, 20, 30, 255));
    writePicture("stage/front.png", Color4B(40, 50, 60, 255));
    Scene* scene = Scene::create();
    Sprite* back = Sprite::create("stage/back.png");
    ASSERT_NE(back, nullptr);
    scene->addChild(back);
    Layer* layer = Layer::create();
    layer->addChild(Sprite::create("stage/front.png"));  // deeper in the tree
    scene->addChild(layer);
    utils::prefetchCapturePictures(scene);
    PictureCache::getInstance()->waitForPrefetch();
    EXPECT_EQ(PictureCache::getInstance()->size(), 2u);
}

// The pictures the worker begins, each held there until the test lets it go, so the test sees
// when the worker takes one.
class HeldPrefetch {
  public:
    HeldPrefetch() {
        PictureCache::getInstance()->setPrefetchHook([this](const std::string& file) {
            std::unique_lock<std::mutex> lock(mutex_);
            begun_.push_back(file);
            changed_.notify_all();
            changed_.wait(lock, [&] { return all_ || released_.count(file) != 0; });
        });
    }
    ~HeldPrefetch() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            all_ = true;
            changed_.notify_all();
        }
        PictureCache::getInstance()->waitForPrefetch();
        PictureCache::getInstance()->setPrefetchHook({});
    }
    // Whether `count` pictures were begun; the wait is only a guard against a test that would
    // never end.
    bool waitForBegun(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return begun_.size() >= count; });
    }
    std::size_t begun() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return begun_.size();
    }
    void release(const std::string& file) {
        const std::lock_guard<std::mutex> lock(mutex_);
        released_.insert(file);
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> begun_;
    std::set<std::string> released_;
    bool all_ = false;
};

// The worker is busy with the first picture when the frame begins, finishes it during the
// frame, and leaves the second, asked for in the frame, until the frame ends.
TEST_F(PictureCacheTest, APictureAskedForInAFrameIsDecodedOnlyAfterTheFrame) {
    const std::string first = (sandbox() / "first.png").string();
    const std::string second = (sandbox() / "second.png").string();
    writePicture("first.png", Color4B(1, 2, 3, 255));
    writePicture("second.png", Color4B(4, 5, 6, 255));
    PictureCache* cache = PictureCache::getInstance();
    HeldPrefetch held;
    cache->prefetch({first});
    ASSERT_TRUE(held.waitForBegun(1));
    FrameGate& gate = FrameGate::shared();
    gate.frameBegins();
    cache->prefetch({second});
    held.release(first);
    // The first picture done, the worker tests the gate under the cache's lock before it
    // can take the second: with one picture left it has decided.
    while (cache->prefetchCount() != 1)
        std::this_thread::yield();
    EXPECT_EQ(cache->prefetchWaiting(), 1u) << "the worker took the second picture during the frame";
    const std::size_t begunInTheFrame = held.begun();
    gate.frameEnds();
    EXPECT_EQ(begunInTheFrame, 1u) << "the worker began the second picture during the frame";
    EXPECT_TRUE(held.waitForBegun(2)) << "the frame's end did not wake the worker";
    held.release(second);
    cache->waitForPrefetch();
    EXPECT_FALSE(cache->prefetching());
    ASSERT_NE(cache->findDecoded(second), nullptr);
    EXPECT_EQ(pixelOf(cache->findDecoded(second)), Color4B(4, 5, 6, 255));
}

// Neither the worker nor the loop waits on a FIFO named as a picture, which nothing writes
// to: each refuses it at once, as a picture that does not decode.
TEST_F(PictureCacheTest, AFifoNamedAsAPictureIsRefusedWithoutWaiting) {
    const std::string fifo = (sandbox() / "fifo.png").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PictureCache* cache = PictureCache::getInstance();
    auto refusing = std::async(std::launch::async, [&] {
        cache->prefetch({fifo});
        cache->waitForPrefetch();
        return cache->findDecoded(fifo) == nullptr && cache->getPicture(fifo) == nullptr;
    });
    // A guard, not a measure: a read held in the FIFO's open is let go, so the test ends.
    bool waited = false;
    while (refusing.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        waited = true;
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
    }
    EXPECT_FALSE(waited) << "a read of the picture waits on the FIFO";
    EXPECT_TRUE(refusing.get());
}

TEST_F(PictureCacheTest, WaitingForThePrefetchInsideAFrameCompletes) {
    writePicture("inframe.png", Color4B(1, 2, 3, 255));
    FrameGate& gate = FrameGate::shared();
    gate.frameBegins();
    PictureCache* cache = PictureCache::getInstance();
    cache->prefetch({"inframe.png"});
    cache->waitForPrefetch();
    const bool closedAfterTheWait = gate.closed();
    gate.frameEnds();
    EXPECT_TRUE(closedAfterTheWait);
    EXPECT_EQ(cache->size(), 1u);
    ASSERT_NE(cache->findDecoded("inframe.png"), nullptr);
    EXPECT_EQ(pixelOf(cache->findDecoded("inframe.png")), Color4B(1, 2, 3, 255));
}

}  // namespace
