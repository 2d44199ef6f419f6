// The desktop host's settings file, read both ways: found beside the writable folder (every
// member it can't use falls back to its default) and named on the command line (the first
// such member refuses the file).
#include "FuzzEnvironment.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/JsonObjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::asText(data, size));
    desktop::parseDesktopSettings(text);
    std::string reason;
    if (const auto document = desktop::parseJsonObject(text, reason)) desktop::usableSettings(*document, reason);
    return 0;
}
