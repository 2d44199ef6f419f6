// The desktop host's settings file.
#include "FuzzEnvironment.h"
#include "platform/desktop/DesktopSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    desktop::parseDesktopSettings(std::string(fuzz::asText(data, size)));
    return 0;
}
