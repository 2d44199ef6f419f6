#include "gm/JsonFastRead.h"

#include <cmath>
#include <cstring>

#if INKFIST_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include "gm/LastingTexts.h"

namespace GM {

#if INKFIST_HAVE_SIMDJSON

namespace {

// JsonCpp throws past 1000 levels; far below that the two always agree.
constexpr int kMaxFastDepth = 500;

// Gives the value its payload without a temporary's assignment (which also moves the
// comments JsonCpp keeps beside every value).
void take(Json::Value& out, Json::Value&& value) {
    out.swapPayload(value);
}

// `out` is a null value in its final place. Names and short texts come from the lasting
// store where it takes them (the caller holds it), as static strings JsonCpp does not copy.
bool build(simdjson::dom::element element, Json::Value& out, int depth, LastingTexts& texts) {
    using simdjson::dom::element_type;
    switch (element.type()) {
        case element_type::NULL_VALUE:
            return true;
        case element_type::BOOL:
            take(out, Json::Value(element.get_bool().value_unsafe()));
            return true;
        case element_type::INT64:
            take(out, Json::Value(static_cast<Json::Int64>(element.get_int64().value_unsafe())));
            return true;
        case element_type::UINT64:
            take(out, Json::Value(static_cast<Json::UInt64>(element.get_uint64().value_unsafe())));
            return true;
        case element_type::DOUBLE: {
            const double value = element.get_double().value_unsafe();
            // "-0" is an integer 0 to JsonCpp and "-0.0" a real: only the text tells.
            if (value == 0 && std::signbit(value)) return false;
            take(out, Json::Value(value));
            return true;
        }
        case element_type::STRING: {
            const std::string_view text = element.get_string().value_unsafe();
            if (const char* kept = texts.keep(text))
                take(out, Json::Value(Json::StaticString(kept)));
            else
                take(out, Json::Value(text.data(), text.data() + text.size()));
            return true;
        }
        case element_type::ARRAY: {
            if (depth >= kMaxFastDepth) return false;
            take(out, Json::Value(Json::arrayValue));
            // Held by name: iterating the result's value in place would outlive the result.
            const simdjson::dom::array array = element.get_array().value_unsafe();
            for (simdjson::dom::element child : array)
                if (!build(child, out.append(Json::Value()), depth + 1, texts)) return false;
            return true;
        }
        case element_type::OBJECT: {
            if (depth >= kMaxFastDepth) return false;
            take(out, Json::Value(Json::objectValue));
            const simdjson::dom::object object = element.get_object().value_unsafe();
            for (simdjson::dom::key_value_pair field : object) {
                const char* kept = texts.keep(field.key);
                Json::Value& slot = kept ? out[Json::StaticString(kept)]
                                         : *out.demand(field.key.data(), field.key.data() + field.key.size());
                // A name given twice keeps its last value, as in JsonCpp.
                if (!slot.isNull()) slot = Json::Value();
                if (!build(field.value, slot, depth + 1, texts)) return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

bool fastJsonReadAvailable() {
    return true;
}

FastJsonRead readJsonFast(std::string_view text, Json::Value& target) {
    thread_local simdjson::dom::parser parser;
    // simdjson reads past the text's end, so the text goes into a padded buffer. The buffer is
    // kept for the next document up to a few megabytes: a data file's worth of allocation and
    // release at each read was a tenth of the read.
    constexpr std::size_t kKeptBuffer = std::size_t{4} << 20;
    thread_local simdjson::padded_string kept;
    simdjson::padded_string once;
    simdjson::padded_string& padded = text.size() <= kKeptBuffer ? kept : once;
    if (padded.size() < text.size()) padded = simdjson::padded_string(text.size());
    if (!padded.data()) return FastJsonRead::AskJsonCpp;
    std::memcpy(padded.data(), text.data(), text.size());
    std::memset(padded.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    if (parser.parse(padded.data(), text.size(), false).get(root) != simdjson::SUCCESS)
        return FastJsonRead::AskJsonCpp;
    target = Json::Value();
    LastingTexts& texts = LastingTexts::shared();
    const auto held = texts.hold();
    return build(root, target, 0, texts) ? FastJsonRead::Parsed : FastJsonRead::AskJsonCpp;
}

#else

bool fastJsonReadAvailable() {
    return false;
}

FastJsonRead readJsonFast(std::string_view, Json::Value&) {
    return FastJsonRead::AskJsonCpp;
}

#endif

}  // namespace GM
