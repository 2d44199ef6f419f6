/*
 * Checks that TextureCache takes a picture's size from its file header, shares one texture per
 * name, refuses unreadable files and lets go of unused textures on a purge. The pictures are a few
 * header bytes with no pixel data, written by the fixture or by jpegWithSize, so loading here
 * depends on the header alone.
 */
#include "engine/director/Director.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

class TextureCacheTest : public UiTest {};

std::string jpegWithSize(unsigned width, unsigned height) {
    // SOI, an APP0 segment to skip, then a baseline frame header.
    std::string bytes("\xff\xd8\xff\xe0\x00\x04\x00\x00", 8);
    // The segment length 0x0011 is 17: two length bytes, one for precision, four for the size, one
    // for the component count and nine for the components. The explicit count of 5 keeps the zero
    // byte from ending the string.
    bytes += std::string("\xff\xc0\x00\x11\x08", 5);
    // JPEG stores the height before the width, high byte first: 1536 becomes 06 00 and 2048
    // becomes 08 00. A side above 65535 would lose its upper bits.
    bytes += static_cast<char>(height >> 8);
    bytes += static_cast<char>(height & 0xff);
    bytes += static_cast<char>(width >> 8);
    bytes += static_cast<char>(width & 0xff);
    // Three components, each sampled 1x1 from quantisation table 0.
    bytes += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    return bytes;
}

TEST_F(TextureCacheTest, ReadsPictureSizesFromPngAndJpegHeaders) {
    writePng("items/weapon/dao.png", 97, 148);
    writeFile("loadRes/loading.jpg", jpegWithSize(2048, 1536));

    Texture2D* png = TextureCache::getInstance()->addImage("items/weapon/dao.png");
    Texture2D* jpeg = TextureCache::getInstance()->addImage("loadRes/loading.jpg");

    ASSERT_NE(png, nullptr);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(png->getPixelsWide(), 97);
    EXPECT_EQ(png->getPixelsHigh(), 148);
    EXPECT_EQ(jpeg->getContentSize(), Size(2048, 1536));
    EXPECT_EQ(TextureCache::getInstance()->addImage("items/weapon/dao.png"), png)
        << "one texture per picture";
}

TEST_F(TextureCacheTest, MissingOrUnreadablePictureIsAFailedLoad) {
    writeFile("notapicture.png", "hello, this is text");
    // The signature is whole, but the file ends inside the length of the first chunk.
    writeFile("truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    // The APP0 segment claims 64 bytes and the file stops right after that length, so skipping it
    // runs past the end.
    writeFile("badjpeg.jpg", std::string("\xff\xd8\xff\xe0\x00\x40", 6));

    for (const char* name : {"missing.png", "notapicture.png", "truncated.png", "badjpeg.jpg", ""}) {
        EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr) << name;
        // A failed load must not leave an entry under its key.
        EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(name), nullptr) << name;
    }
    EXPECT_TRUE(logged("missing.png"));
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsThoseInUse) {
    writePng("a.png", 4, 4);
    writePng("b.png", 8, 8);
    // The RefPtr is what separates the two textures: after the frame ends, "b.png" is held by the
    // cache alone.
    RefPtr<Texture2D> kept = TextureCache::getInstance()->addImage("a.png");
    TextureCache::getInstance()->addImage("b.png");
    runFrames(1);  // the end of the frame drops the autoreleased references

    Director::getInstance()->purgeCachedData();

    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("a.png"), kept.get());
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("b.png"), nullptr);
}

TEST_F(TextureCacheTest, PlaceholderPngIsReadBackWithItsSize) {
    auto png = makePlaceholderPng(3, 2);
    auto size = readImageSize(png);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 3);
    EXPECT_EQ(size->height, 2);
    // A PNG closes with a chunk of length, type and checksum, four bytes apiece, so the type
    // starts eight bytes from the end.
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

}  // namespace
}  // namespace eng::testing
