// The skeleton data and atlas readers: the input is an atlas text and a skeleton text
// separated by the first NUL byte (no NUL: the whole input is the skeleton, with no atlas).
#include <memory>
#include <string>

#include "FuzzEnvironment.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::asText(data, size);
    const std::size_t split = input.find('\0');
    const std::string atlasText(split == std::string_view::npos ? std::string_view()
                                                                : input.substr(0, split));
    const std::string skeletonText(split == std::string_view::npos ? input : input.substr(split + 1));
    std::string error;
    std::unique_ptr<eng::Atlas> atlas = eng::Atlas::parse(atlasText, error);
    if (!atlas) atlas = std::make_unique<eng::Atlas>();
    eng::SkeletonJson::parse(skeletonText, std::move(atlas), 1.0f, error);
    return 0;
}
