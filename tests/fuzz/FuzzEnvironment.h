// What every fuzz target runs in: a temporary writable folder, the built resource folder as
// the resource root, the desktop stand-ins, fixed clocks and a seeded random source, log
// lines swallowed. Made once per process; the targets reset what they touch per input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

class Environment {
  public:
    static Environment& get();

    const std::string& writablePath() const { return writablePath_; }
    // Writes bytes to a file under the writable folder (folders are made as needed) and
    // returns its full path.
    std::string writeWritable(const std::string& name, std::string_view bytes) const;
    void removeWritable(const std::string& name) const;
    // The stand-in cipher under the data-file key.
    std::string encipher(std::string_view plainText) const;
    // Loads every configuration document of the sample resources into the game manager.
    void loadSampleConfiguration();

  private:
    Environment();
    // Removes the temporary folder when the run ends.
    ~Environment();
    std::string root_;
    std::string writablePath_;
    bool configurationLoaded_ = false;
};

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
