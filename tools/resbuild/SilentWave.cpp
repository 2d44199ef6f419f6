#include "SilentWave.h"

#include <cstdint>

namespace resbuild {

namespace {

void put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8);
}

}  // namespace

std::string silentWave() {
    const std::uint32_t sampleRate = 8000;
    const std::uint32_t samples = sampleRate / 20;
    std::string out = "RIFF";
    put32(out, 36 + samples);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, sampleRate);
    put32(out, sampleRate);  // bytes per second
    put16(out, 1);           // block align
    put16(out, 8);           // bits per sample
    out += "data";
    put32(out, samples);
    out.append(samples, static_cast<char>(0x80));  // 8-bit silence is the midpoint
    return out;
}

}  // namespace resbuild
