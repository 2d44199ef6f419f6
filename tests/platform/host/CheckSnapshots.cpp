// Checks the host's snapshot pictures: each file must be a PNG of the design frame's size
// that shows something (not one flat colour), and no two may show the same screen.
// Usage: host_snapshot_check WIDTH HEIGHT FILE.png...

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"

namespace {

// A picture counts as showing something when no single colour covers nearly all of it.
constexpr double kMostOfOneColour = 0.98;
// Two screens differ when at least this share of their pixels differ.
constexpr double kLeastDifference = 0.02;
// Pixels are compared on a grid of this step: plenty for whole screens, and quick.
constexpr int kStep = 4;

std::optional<eng::Canvas> readPicture(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return eng::Canvas::fromPng(bytes);
}

std::uint32_t packed(const eng::Color4B& c) {
    return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
           static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

// The share of the sampled pixels held by the commonest colour.
double commonestColourShare(const eng::Canvas& picture) {
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < picture.getHeight(); y += kStep)
        for (int x = 0; x < picture.getWidth(); x += kStep)
            colours.push_back(packed(picture.getPixel(x, y)));
    std::multiset<std::uint32_t> counted(colours.begin(), colours.end());
    std::size_t most = 0;
    for (auto it = counted.begin(); it != counted.end(); it = counted.upper_bound(*it))
        most = std::max(most, counted.count(*it));
    return colours.empty() ? 1.0 : static_cast<double>(most) / static_cast<double>(colours.size());
}

double differingShare(const eng::Canvas& a, const eng::Canvas& b) {
    std::size_t sampled = 0, differing = 0;
    for (int y = 0; y < a.getHeight(); y += kStep)
        for (int x = 0; x < a.getWidth(); x += kStep) {
            ++sampled;
            if (packed(a.getPixel(x, y)) != packed(b.getPixel(x, y))) ++differing;
        }
    return sampled == 0 ? 0.0 : static_cast<double>(differing) / static_cast<double>(sampled);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: host_snapshot_check WIDTH HEIGHT FILE.png...\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    std::vector<std::string> files(argv + 3, argv + argc);
    std::vector<eng::Canvas> pictures;
    int faults = 0;
    for (const std::string& file : files) {
        std::optional<eng::Canvas> picture = readPicture(file);
        if (!picture) {
            std::printf("FAIL %s: missing or not a PNG picture\n", file.c_str());
            return 1;
        }
        if (picture->getWidth() != width || picture->getHeight() != height) {
            std::printf("FAIL %s: %dx%d, not the design frame's %dx%d\n", file.c_str(), picture->getWidth(),
                        picture->getHeight(), width, height);
            ++faults;
        }
        const double flat = commonestColourShare(*picture);
        if (flat >= kMostOfOneColour) {
            std::printf("FAIL %s: %.1f%% of it is one colour\n", file.c_str(), flat * 100);
            ++faults;
        }
        std::printf("%s: %dx%d, commonest colour %.1f%%\n", file.c_str(), picture->getWidth(),
                    picture->getHeight(), flat * 100);
        pictures.push_back(std::move(*picture));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            if (pictures[i].getWidth() != pictures[j].getWidth() ||
                pictures[i].getHeight() != pictures[j].getHeight())
                continue;  // said above
            const double differ = differingShare(pictures[i], pictures[j]);
            if (differ < kLeastDifference) {
                std::printf("FAIL %s and %s: only %.1f%% of their pixels differ\n", files[i].c_str(),
                            files[j].c_str(), differ * 100);
                ++faults;
            }
        }
    std::printf("%s\n", faults == 0 ? "every picture passed" : "some pictures failed");
    return faults == 0 ? 0 : 1;
}
