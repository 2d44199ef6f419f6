#include "gm/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace GM {

namespace {

bool carriesComments(const Json::Value& value) {
    return value.hasComment(Json::commentBefore) || value.hasComment(Json::commentAfterOnSameLine) ||
           value.hasComment(Json::commentAfter);
}

// JsonCpp turns bytes above 0x7F into \u escapes by its own reading of UTF-8 (invalid
// sequences included) and control characters into \u00xx; such texts are rare in the
// game's files, so its own quoting is used for them.
bool needsJsonCppQuoting(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x7F) return true;
        if (byte < 0x20 && c != '\b' && c != '\f' && c != '\n' && c != '\r' && c != '\t') return true;
    }
    return false;
}

// Which bytes a quoted text cannot hold as they are; looked up, since every name and
// text of a save passes here.
struct EscapeTable {
    bool escaped[256] = {};
    constexpr EscapeTable() {
        for (int c = 0; c < 256; ++c)
            escaped[c] = c < 0x20 || c > 0x7F || c == '"' || c == '\\';
    }
};
constexpr EscapeTable kEscapes;

bool needsEscaping(std::string_view text) {
    for (char c : text)
        if (kEscapes.escaped[static_cast<unsigned char>(c)]) return true;
    return false;
}

// "%.17g" costs far more than the rest of the writer, and saves repeat the same few reals
// (the training log's scores, the exchanges' distances): the last texts are kept.
struct RealText {
    std::uint64_t bits = 0;
    std::uint8_t length = 0;  // 0: nothing kept
    char text[31] = {};
};

std::string_view realText(double value, RealText& slot) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if (slot.length != 0 && slot.bits == bits) return std::string_view(slot.text, slot.length);
    char* const begin = slot.text;
    char* end = std::to_chars(begin, begin + sizeof slot.text - 2, value, std::chars_format::general, 17).ptr;
    // JsonCpp marks a whole number as a real with ".0".
    bool whole = true;
    for (const char* c = begin; c != end; ++c)
        if (*c == '.' || *c == 'e') whole = false;
    if (whole) {
        *end++ = '.';
        *end++ = '0';
    }
    slot.bits = bits;
    slot.length = static_cast<std::uint8_t>(end - begin);
    return std::string_view(begin, slot.length);
}

constexpr std::size_t kRealCacheSize = 512;

std::size_t realCacheSlot(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits ^= bits >> 29;
    bits *= 0xbf58476d1ce4e5b9u;
    return static_cast<std::size_t>(bits >> 32) % kRealCacheSize;
}

// Tabs enough for any depth a save reaches; deeper levels are added one by one.
constexpr std::string_view kNewlineTabs =
    "\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";

}  // namespace

struct JsonTextWriter::RealTexts {
    RealText slots[kRealCacheSize];
};

JsonTextWriter::JsonTextWriter() = default;
JsonTextWriter::~JsonTextWriter() = default;

std::string jsonText(const Json::Value& value) {
    JsonTextWriter writer;
    if (writer.value(value)) return writer.take();
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, value);
}

void JsonTextWriter::newlineIndent() {
    const auto depth = static_cast<std::size_t>(depth_);
    if (depth < kNewlineTabs.size()) {
        out_.append(kNewlineTabs.data(), depth + 1);
    } else {
        out_ += '\n';
        out_.append(depth, '\t');
    }
}

void JsonTextWriter::writeWithIndent(std::string_view text) {
    if (!indented_) newlineIndent();
    out_ += text;
    indented_ = false;
}

// An array element starts on a line of its own, right after the comma of the one before.
void JsonTextWriter::beforeValue() {
    if (open_.empty() || !open_.back().array) return;
    Open& array = open_.back();
    if (array.count > 0) out_ += ',';
    ++array.count;
    if (!indented_) newlineIndent();
    indented_ = true;
}

void JsonTextWriter::afterValue() {
    if (!open_.empty() && open_.back().array) indented_ = false;
}

void JsonTextWriter::scalar(std::string_view text) {
    beforeValue();
    out_ += text;
    afterValue();
}

void JsonTextWriter::beginObject() {
    beforeValue();
    open_.push_back({false, 0, out_.size(), indented_});
    writeWithIndent("{");
    ++depth_;
}

void JsonTextWriter::beginArray() {
    beforeValue();
    open_.push_back({true, 0, out_.size(), indented_});
    writeWithIndent("[");
    ++depth_;
}

void JsonTextWriter::key(std::string_view name) {
    Open& object = open_.back();
    if (object.count > 0) out_ += ',';
    ++object.count;
    if (!indented_) newlineIndent();
    quoted(name);
    indented_ = false;
    out_ += " : ";
}

void JsonTextWriter::endObject() {
    const Open object = open_.back();
    open_.pop_back();
    --depth_;
    if (object.count == 0) {
        // An empty object is written where it stands, with no line of its own.
        out_.resize(object.mark);
        out_ += "{}";
        indented_ = object.indentedAtBegin;
    } else {
        writeWithIndent("}");
    }
    afterValue();
}

void JsonTextWriter::endArray() {
    const Open array = open_.back();
    open_.pop_back();
    --depth_;
    if (array.count == 0) {
        out_.resize(array.mark);
        out_ += "[]";
        indented_ = array.indentedAtBegin;
    } else {
        writeWithIndent("]");
    }
    afterValue();
}

void JsonTextWriter::null() {
    scalar("null");
}

void JsonTextWriter::boolean(bool value) {
    scalar(value ? "true" : "false");
}

void JsonTextWriter::integer(std::int64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    scalar(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void JsonTextWriter::unsignedInteger(std::uint64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    scalar(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void JsonTextWriter::real(double value) {
    if (!std::isfinite(value)) {
        scalar(std::isnan(value) ? "null" : value < 0 ? "-1e+9999" : "1e+9999");
        return;
    }
    // "%.17g", which to_chars gives exactly and without the locale.
    if (!realCache_) realCache_ = std::make_unique<RealTexts>();
    scalar(realText(value, realCache_->slots[realCacheSlot(value)]));
}

void JsonTextWriter::string(std::string_view value) {
    beforeValue();
    quoted(value);
    afterValue();
}

void JsonTextWriter::quoted(std::string_view text) {
    if (!needsEscaping(text)) {
        out_ += '"';
        out_ += text;
        out_ += '"';
        return;
    }
    if (needsJsonCppQuoting(text)) {
        Json::StreamWriterBuilder builder;
        out_ += Json::writeString(builder, Json::Value(text.data(), text.data() + text.size()));
        return;
    }
    out_ += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                out_ += c;
                break;
        }
    }
    out_ += '"';
}

bool JsonTextWriter::value(const Json::Value& value) {
    if (carriesComments(value)) return false;
    switch (value.type()) {
        case Json::nullValue:
            null();
            return true;
        case Json::intValue:
            integer(value.asLargestInt());
            return true;
        case Json::uintValue:
            unsignedInteger(value.asLargestUInt());
            return true;
        case Json::realValue:
            real(value.asDouble());
            return true;
        case Json::booleanValue:
            boolean(value.asBool());
            return true;
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            if (value.getString(&begin, &end))
                string(std::string_view(begin, static_cast<std::size_t>(end - begin)));
            else
                scalar("");
            return true;
        }
        case Json::arrayValue: {
            beginArray();
            // Elements in index order; the iterator walks them without a lookup each.
            for (const Json::Value& element : value)
                if (!this->value(element)) return false;
            endArray();
            return true;
        }
        case Json::objectValue: {
            beginObject();
            for (auto it = value.begin(), last = value.end(); it != last; ++it) {
                const char* end = nullptr;
                const char* name = it.memberName(&end);
                key(std::string_view(name, static_cast<std::size_t>(end - name)));
                if (!this->value(*it)) return false;
            }
            endObject();
            return true;
        }
    }
    return true;
}

}  // namespace GM
