// Placeholder pictures: decoded here with an inflater of our own, so a stream that only
// looks right (sizes in the header, bad deflate bits or sums) fails.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PlaceholderPicture.h"
#include "tests/engine/services/Sandbox.h"

namespace {

using inkfist_test::TempDir;

std::uint32_t big32(const std::string& s, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(s[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(s[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(s[at + 2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(s[at + 3])};
}

// Bit-at-a-time CRC, independent of the table the writer uses.
std::uint32_t slowCrc(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Inflates stored and fixed-Huffman blocks (all a placeholder may use); nothing when the
// stream is malformed.
class Inflater {
  public:
    explicit Inflater(const std::string& data) : data_(data) {}

    std::optional<std::string> run() {
        std::string out;
        bool last = false;
        while (!last) {
            last = bits(1) == 1;
            const std::uint32_t type = bits(2);
            if (type == 0) {
                bit_ = (bit_ + 7) / 8 * 8;
                const std::uint32_t length = bits(16), inverse = bits(16);
                if ((length ^ 0xffffu) != inverse) return std::nullopt;
                for (std::uint32_t i = 0; i < length; ++i)
                    out += static_cast<char>(bits(8));
            } else if (type == 1) {
                if (!fixedBlock(out)) return std::nullopt;
            } else {
                return std::nullopt;
            }
            if (overrun_) return std::nullopt;
        }
        end_ = (bit_ + 7) / 8;
        return out;
    }
    std::size_t endByte() const { return end_; }

  private:
    std::uint32_t bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++bit_) {
            if (bit_ / 8 >= data_.size()) {
                overrun_ = true;
                return 0;
            }
            value |= ((static_cast<unsigned char>(data_[bit_ / 8]) >> (bit_ % 8)) & 1u) << i;
        }
        return value;
    }
    std::uint32_t huffman(int count) {
        std::uint32_t code = 0;
        for (int i = 0; i < count; ++i)
            code = (code << 1) | bits(1);
        return code;
    }
    int literalOrLength() {
        std::uint32_t code = huffman(7);
        if (code <= 23) return static_cast<int>(256 + code);
        code = (code << 1) | bits(1);
        if (code >= 48 && code <= 191) return static_cast<int>(code - 48);
        if (code >= 192 && code <= 199) return static_cast<int>(280 + code - 192);
        code = (code << 1) | bits(1);
        return static_cast<int>(144 + code - 400);
    }
    bool fixedBlock(std::string& out) {
        static const int lengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (;;) {
            const int symbol = literalOrLength();
            if (overrun_ || symbol > 285) return false;
            if (symbol < 256) {
                out += static_cast<char>(symbol);
                continue;
            }
            if (symbol == 256) return true;
            const int length = lengthBase[symbol - 257] + static_cast<int>(bits(lengthExtra[symbol - 257]));
            const std::uint32_t distanceCode = huffman(5);
            if (distanceCode > 29) return false;
            const int extra = distanceCode < 4 ? 0 : static_cast<int>(distanceCode / 2 - 1);
            const std::size_t base =
                distanceCode < 4 ? distanceCode + 1 : (std::size_t{2} + (distanceCode & 1u)) << extra;
            const std::size_t distance = (distanceCode < 4 ? base : base + 1) + bits(extra);
            if (distance == 0 || distance > out.size()) return false;
            for (int i = 0; i < length; ++i)
                out += out[out.size() - distance];
        }
    }

    const std::string& data_;
    std::size_t bit_ = 0;
    std::size_t end_ = 0;
    bool overrun_ = false;
};

std::uint32_t adler(const std::string& bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

TEST(PlaceholderPictureTest, EveryPictureDecodesToItsSizeOfBlackRows) {
    // Row lengths around the longest deflate copy (258) and a screen-sized picture.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 1},   {3, 2},    {256, 1},    {257, 1},
                                                             {258, 3}, {97, 148}, {2048, 1152}};
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::string png = resbuild::placeholderPng(width, height);
        ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));

        std::vector<std::string> types;
        std::string idat;
        for (std::size_t at = 8; at < png.size();) {
            ASSERT_LE(at + 12, png.size());
            const std::uint32_t length = big32(png, at);
            ASSERT_LE(at + 12 + length, png.size());
            const std::string typeAndData = png.substr(at + 4, 4 + length);
            EXPECT_EQ(big32(png, at + 8 + length), slowCrc(typeAndData)) << typeAndData.substr(0, 4);
            types.push_back(typeAndData.substr(0, 4));
            if (types.back() == "IHDR") {
                ASSERT_EQ(length, 13u);
                EXPECT_EQ(big32(png, at + 8), width);
                EXPECT_EQ(big32(png, at + 12), height);
                EXPECT_EQ(typeAndData.substr(12), std::string("\x08\x00\x00\x00\x00", 5));
            }
            if (types.back() == "IDAT") idat += typeAndData.substr(4);
            at += 12 + length;
        }
        EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

        ASSERT_GE(idat.size(), 6u);
        EXPECT_EQ((static_cast<unsigned char>(idat[0]) * 256 + static_cast<unsigned char>(idat[1])) % 31, 0);
        EXPECT_EQ(static_cast<unsigned char>(idat[0]) & 0x0f, 8);  // deflate
        const std::string deflate = idat.substr(2, idat.size() - 6);
        Inflater inflater(deflate);
        const auto raw = inflater.run();
        ASSERT_TRUE(raw.has_value());
        EXPECT_EQ(inflater.endByte(), deflate.size());
        ASSERT_EQ(raw->size(), static_cast<std::size_t>(width + 1) * height);
        EXPECT_EQ(raw->find_first_not_of('\0'), std::string::npos);
        EXPECT_EQ(big32(idat, idat.size() - 4), adler(*raw));
    }
}

TEST(PlaceholderPictureTest, ChecksumsMatchTheirStandards) {
    EXPECT_EQ(resbuild::crc32("IEND"), 0xae426082u);
    EXPECT_EQ(resbuild::crc32("123456789"), 0xcbf43926u);
    for (std::uint64_t count : {0ull, 1ull, 65520ull, 65521ull, 200000ull})
        EXPECT_EQ(resbuild::adler32Zeros(count), adler(std::string(count, '\0'))) << count;
}

TEST(PlaceholderPictureTest, ListLinesNeedANameAndAPlainSize) {
    const auto good = resbuild::parsePictureLine("ver20ui/task/pop.png 1200x800");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->name, "ver20ui/task/pop.png");
    EXPECT_EQ(good->width, 1200u);
    EXPECT_EQ(good->height, 800u);
    for (const char* bad :
         {"pop.png", "pop.png 0x5", "pop.png 5x0", "pop.png 10x", "pop.png x10", "pop.png 10X20",
          "pop.png -1x5", "pop.png 16385x1", "pop.png 10x20 more", "pop.png 1.5x2", ""}) {
        EXPECT_FALSE(resbuild::parsePictureLine(bad).has_value()) << bad;
    }
}

struct ToolRun {
    int status;
    std::string out;
};

ToolRun runTool(const std::string& arguments) {
    const std::string command = std::string("'") + INKFIST_RESBUILD_TOOL + "' " + arguments + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PlaceholderPictureToolTest, WritesEachListedPictureUnderItsName) {
    TempDir dir;
    writeText(dir.file("pictures.list"), "# comment\n\nlogo.png 600x300\r\nver20ui/task/pop.png 12x8\n");
    const ToolRun run = runTool("pictures '" + dir.file("pictures.list") + "' '" + dir.file("out") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    std::ifstream in(dir.file("out/ver20ui/task/pop.png"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), resbuild::placeholderPng(12, 8));
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/logo.png")));
}

TEST(PlaceholderPictureToolTest, AMalformedOrEscapingLineStopsTheBuildWithItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.png 4x4\nb.png four\n", ":2:"}, {"../outside.png 4x4\n", ":1:"}, {"/abs.png 4x4\n", ":1:"}};
    for (auto [list, where] : cases) {
        SCOPED_TRACE(list);
        TempDir dir;
        writeText(dir.file("pictures.list"), list);
        const ToolRun run = runTool("pictures '" + dir.file("pictures.list") + "' '" + dir.file("out") + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(where), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(dir.file("outside.png")));
    }
    const ToolRun missing = runTool("pictures '/nonexistent/pictures.list' out");
    EXPECT_EQ(missing.status, 1);
}

TEST(ResourceToolTest, BadOutputPlacesAndEscapingSoundNamesFailWithAMessage) {
    TempDir dir;
    writeText(dir.file("blocker"), "a file where a folder should be");
    writeText(dir.file("pictures.list"), "a.png 4x4\n");
    writeText(dir.file("fragment.json"), "{\"k\": \"v\"}");
    writeText(dir.file("escaping.list"), "../escaped.wav\n");
    writeText(dir.file("absolute.list"), "/tmp/inkfist-absolute.wav\n");
    const std::string cases[] = {
        "pictures '" + dir.file("pictures.list") + "' '" + dir.file("blocker") + "'",
        "sounds '" + dir.file("pictures.list") + "' '" + dir.file("blocker") + "'",
        "merge-lang '" + dir.file("blocker") + "/lang.json' '" + dir.file("fragment.json") + "'",
        "merge-lang '" + dir.path() + "' '" + dir.file("fragment.json") + "'",
        "sounds '" + dir.file("escaping.list") + "' '" + dir.file("out") + "'",
        "sounds '" + dir.file("absolute.list") + "' '" + dir.file("out") + "'",
    };
    for (const std::string& arguments : cases) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, 1) << arguments << "\n" << run.out;
        EXPECT_NE(run.out.find("inkfist_resbuild:"), std::string::npos) << arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("escaped.wav")));
    EXPECT_FALSE(std::filesystem::exists("/tmp/inkfist-absolute.wav"));
}

}  // namespace
