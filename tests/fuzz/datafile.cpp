// The data-file read path: deciphering and parsing a data file. The first byte chooses
// between the rest as the file's raw bytes and the rest as plain text that is enciphered
// first, so the parser behind the cipher sees any text too.
#include <json/json.h>

#include "FuzzEnvironment.h"
#include "gm/GameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Environment& env = fuzz::Environment::get();
    const std::string_view rest = fuzz::asText(data + 1, size - 1);
    env.writeWritable("fuzz.json", (data[0] & 1) ? env.encipher(rest) : std::string(rest));
    Json::Value document;
    GM::GameManager::sharedManager()->loadJsonDataFromFile("fuzz.json", &document);
    return 0;
}
