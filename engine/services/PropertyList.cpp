#include "engine/services/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace eng {

namespace {

constexpr int kMaxDepth = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
};

// A reader for the XML that property lists use: elements without meaningful
// attributes, text with the five named entities and numeric references, comments,
// processing instructions, a doctype and CDATA sections.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<Value> document() {
        skipMisc();
        auto tag = readTag();
        if (!tag) return std::nullopt;
        if (tag->name != "plist") return value(*tag, 0);
        if (tag->closing || tag->selfClosing) return fail("empty plist element");
        skipMisc();
        auto inner = readTag();
        if (!inner) return std::nullopt;
        std::optional<Value> root;
        if (inner->closing) {
            if (inner->name != "plist") return fail("mismatched </" + inner->name + ">");
            return Value(ValueMap{});
        }
        root = value(*inner, 0);
        if (!root) return std::nullopt;
        skipMisc();
        auto end = readTag();
        if (!end) return std::nullopt;
        if (!end->closing || end->name != "plist") return fail("expected </plist>");
        return root;
    }

    const std::string& error() const { return error_; }

  private:
    std::nullopt_t fail(std::string message) {
        if (error_.empty()) error_ = message + " at offset " + std::to_string(pos_);
        return std::nullopt;
    }

    bool startsWith(std::string_view prefix) const { return text_.substr(pos_).starts_with(prefix); }

    bool skipPast(std::string_view terminator) {
        auto found = text_.find(terminator, pos_);
        if (found == std::string_view::npos) return false;
        pos_ = found + terminator.size();
        return true;
    }

    // Whitespace, comments, processing instructions and declarations between elements.
    void skipMisc() {
        while (pos_ < text_.size()) {
            if (isSpace(text_[pos_])) {
                ++pos_;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) pos_ = text_.size();
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) pos_ = text_.size();
            } else if (startsWith("<!") && !startsWith("<![CDATA[")) {
                if (!skipPast(">")) pos_ = text_.size();
            } else {
                return;
            }
        }
    }

    std::optional<Tag> readTag() {
        if (pos_ >= text_.size() || text_[pos_] != '<') return fail("expected an element");
        ++pos_;
        Tag tag;
        if (pos_ < text_.size() && text_[pos_] == '/') {
            tag.closing = true;
            ++pos_;
        }
        std::size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_]) && text_[pos_] != '>' && text_[pos_] != '/')
            ++pos_;
        tag.name = std::string(text_.substr(start, pos_ - start));
        if (tag.name.empty()) return fail("element without a name");
        // Attributes carry nothing we use; skip them, minding quoted values.
        char quote = 0;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
            ++pos_;
        }
        if (pos_ >= text_.size()) return fail("unterminated <" + tag.name);
        if (pos_ > start && text_[pos_ - 1] == '/') tag.selfClosing = true;
        ++pos_;
        return tag;
    }

    bool appendEntity(std::string& out) {
        auto end = text_.find(';', pos_);
        if (end == std::string_view::npos || end - pos_ > 12) return false;
        std::string_view name = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "amp")
            out += '&';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.starts_with('#'))
            return appendCodePoint(name.substr(1), out);
        else
            return false;
        return true;
    }

    static bool appendCodePoint(std::string_view digits, std::string& out) {
        int base = 10;
        if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
            base = 16;
            digits.remove_prefix(1);
        }
        std::uint32_t cp = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, base);
        if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return false;
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        return true;
    }

    // The text of a leaf element up to its closing tag, which is consumed.
    std::optional<std::string> leafText(const Tag& open) {
        std::string out;
        if (open.selfClosing) return out;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (startsWith("<![CDATA[")) {
                pos_ += 9;
                auto end = text_.find("]]>", pos_);
                if (end == std::string_view::npos) return fail("unterminated CDATA");
                out.append(text_.substr(pos_, end - pos_));
                pos_ = end + 3;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) return fail("unterminated comment");
            } else if (c == '<') {
                auto close = readTag();
                if (!close) return std::nullopt;
                if (!close->closing || close->name != open.name) return fail("expected </" + open.name + ">");
                return out;
            } else if (c == '&') {
                if (!appendEntity(out)) return fail("bad entity");
            } else {
                out += c;
                ++pos_;
            }
        }
        return fail("unterminated <" + open.name + ">");
    }

    static std::string_view trimmed(std::string_view s) {
        while (!s.empty() && isSpace(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && isSpace(s.back()))
            s.remove_suffix(1);
        return s;
    }

    std::optional<Value> value(const Tag& tag, int depth) {
        if (tag.closing) return fail("unexpected </" + tag.name + ">");
        if (depth > kMaxDepth) return fail("nesting too deep");
        const std::string& n = tag.name;
        if (n == "dict") return dict(tag, depth);
        if (n == "array") return array(tag, depth);
        if (n == "true" || n == "false") {
            if (!tag.selfClosing && !leafText(tag)) return std::nullopt;
            return Value(n == "true");
        }
        if (n == "string" || n == "date" || n == "data") {
            auto text = leafText(tag);
            if (!text) return std::nullopt;
            return Value(std::move(*text));
        }
        if (n == "integer") {
            auto text = leafText(tag);
            if (!text) return std::nullopt;
            auto digits = trimmed(*text);
            if (digits.starts_with('+')) digits.remove_prefix(1);
            std::int64_t v = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            if (ec != std::errc() || end != digits.data() + digits.size()) return fail("bad integer");
            return Value(v);
        }
        if (n == "real") {
            auto text = leafText(tag);
            if (!text) return std::nullopt;
            auto digits = trimmed(*text);
            if (digits.starts_with('+')) digits.remove_prefix(1);
            double v = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            if (ec != std::errc() || end != digits.data() + digits.size()) return fail("bad real");
            return Value(v);
        }
        return fail("unknown element <" + n + ">");
    }

    std::optional<Value> dict(const Tag& open, int depth) {
        ValueMap map;
        if (open.selfClosing) return Value(std::move(map));
        while (true) {
            skipMisc();
            auto tag = readTag();
            if (!tag) return std::nullopt;
            if (tag->closing) {
                if (tag->name != "dict") return fail("expected </dict>");
                return Value(std::move(map));
            }
            if (tag->name != "key") return fail("expected <key>");
            auto key = leafText(*tag);
            if (!key) return std::nullopt;
            skipMisc();
            auto valueTag = readTag();
            if (!valueTag) return std::nullopt;
            auto v = value(*valueTag, depth + 1);
            if (!v) return std::nullopt;
            map[std::move(*key)] = std::move(*v);
        }
    }

    std::optional<Value> array(const Tag& open, int depth) {
        ValueVector items;
        if (open.selfClosing) return Value(std::move(items));
        while (true) {
            skipMisc();
            auto tag = readTag();
            if (!tag) return std::nullopt;
            if (tag->closing) {
                if (tag->name != "array") return fail("expected </array>");
                return Value(std::move(items));
            }
            auto v = value(*tag, depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
}

void writeValue(std::string& out, const Value& v, int depth) {
    std::string indent(static_cast<std::size_t>(depth), '\t');
    switch (v.getType()) {
        case Value::Type::Boolean:
            out += indent + (v.asBool() ? "<true/>\n" : "<false/>\n");
            break;
        case Value::Type::Integer:
            out += indent + "<integer>" + std::to_string(v.asInt64()) + "</integer>\n";
            break;
        case Value::Type::Float: {
            char buffer[64];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v.asDouble());
            out += indent + "<real>" + std::string(buffer, ec == std::errc() ? end : buffer) + "</real>\n";
            break;
        }
        case Value::Type::Null:
        case Value::Type::String:
            out += indent + "<string>";
            appendEscaped(out, v.asString());
            out += "</string>\n";
            break;
        case Value::Type::Vector:
            if (v.asValueVector().empty()) {
                out += indent + "<array/>\n";
                break;
            }
            out += indent + "<array>\n";
            for (const auto& item : v.asValueVector())
                writeValue(out, item, depth + 1);
            out += indent + "</array>\n";
            break;
        case Value::Type::Map: {
            const ValueMap& map = v.asValueMap();
            if (map.empty()) {
                out += indent + "<dict/>\n";
                break;
            }
            std::vector<const ValueMap::value_type*> entries;
            for (const auto& entry : map)
                entries.push_back(&entry);
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
            out += indent + "<dict>\n";
            for (const auto* entry : entries) {
                out += indent + "\t<key>";
                appendEscaped(out, entry->first);
                out += "</key>\n";
                writeValue(out, entry->second, depth + 1);
            }
            out += indent + "</dict>\n";
            break;
        }
    }
}

}  // namespace

std::optional<Value> parsePropertyList(std::string_view xml, std::string* error) {
    Reader reader(xml);
    auto root = reader.document();
    if (!root && error) *error = reader.error();
    return root;
}

std::string writePropertyList(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace eng
