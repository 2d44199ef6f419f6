// The property-list reader and the settings store that keeps its values in one.
#include "FuzzEnvironment.h"
#include "engine/services/PropertyList.h"
#include "engine/services/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Environment& env = fuzz::Environment::get();
    const std::string_view text = fuzz::asText(data, size);
    std::string error;
    // What the reader accepts is written out again, so the writer runs on parsed input too.
    if (auto value = eng::parsePropertyList(text, &error)) eng::writePropertyList(*value);

    env.writeWritable(eng::UserDefault::kFileName, text);
    // The store is one shared instance; dropping it makes the next one start from the file just
    // written, not from the previous input's values.
    eng::UserDefault::resetInstance();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->getIntegerForKey("_Launched_", 0);
    store->getFloatForKey("_mapLevellayout_", 0);
    store->getBoolForKey("__GameSoundEffect__", true);
    store->setIntegerForKey("_Launched_", 1);
    store->flush();
    // Dropped again so that nothing of this input stays in memory for the next.
    eng::UserDefault::resetInstance();
    env.removeWritable(eng::UserDefault::kFileName);
    return 0;
}
