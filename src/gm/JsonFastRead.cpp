#include "gm/JsonFastRead.h"

#include <cmath>

#if INKFIST_HAVE_SIMDJSON
#include <simdjson.h>
#endif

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

// `out` is a null value in its final place.
bool build(simdjson::dom::element element, Json::Value& out, int depth) {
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
            take(out, Json::Value(text.data(), text.data() + text.size()));
            return true;
        }
        case element_type::ARRAY: {
            if (depth >= kMaxFastDepth) return false;
            take(out, Json::Value(Json::arrayValue));
            // Held by name: iterating the result's value in place would outlive the result.
            const simdjson::dom::array array = element.get_array().value_unsafe();
            for (simdjson::dom::element child : array)
                if (!build(child, out.append(Json::Value()), depth + 1)) return false;
            return true;
        }
        case element_type::OBJECT: {
            if (depth >= kMaxFastDepth) return false;
            take(out, Json::Value(Json::objectValue));
            const simdjson::dom::object object = element.get_object().value_unsafe();
            for (simdjson::dom::key_value_pair field : object) {
                Json::Value& slot = *out.demand(field.key.data(), field.key.data() + field.key.size());
                // A name given twice keeps its last value, as in JsonCpp.
                if (!slot.isNull()) slot = Json::Value();
                if (!build(field.value, slot, depth + 1)) return false;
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
    const simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) return FastJsonRead::AskJsonCpp;
    target = Json::Value();
    return build(root, target, 0) ? FastJsonRead::Parsed : FastJsonRead::AskJsonCpp;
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
