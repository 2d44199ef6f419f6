// The layout loader: any text as a layout file, built into a node tree and released.
#include "FuzzEnvironment.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/ui/LayoutLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Environment& env = fuzz::Environment::get();
    env.writeWritable("fuzz.csb", fuzz::asText(data, size));
    {
        eng::AutoreleasePool pool;
        eng::ui::LayoutLoader::createNode("fuzz.csb");
    }
    eng::ui::LayoutLoader::purgeCache();
    return 0;
}
