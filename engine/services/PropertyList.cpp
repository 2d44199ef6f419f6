/*
 * Converts property-list XML into a Value tree and back. Parsing goes in stages: the references in
 * the raw text are checked, pugixml builds its document, the depth of that document is measured,
 * and only then does the recursive conversion run, so hostile nesting cannot exhaust the stack. A
 * failure in the conversion travels up as an empty optional while the message waits in the
 * converter. Writing appends to one string that is passed down through the recursion.
 */
#include "engine/services/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>

#include <pugixml.hpp>

namespace eng {

namespace {

// Two counts share this limit. The walk over the XML puts the outermost element at 0 and counts
// text nodes as a level; the converter puts the root value at 0, inside any <plist>. For a wrapped
// document the walk is therefore the stricter of the two.
constexpr int kMaxDepth = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), isSpace);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Looks back for the nearest opening marker, then checks that its first closing marker lies beyond
// `at`. In "<!--a&b-->" the ampersand is at 5 and the close at 7, so it is inside. A section that
// never closes also counts, because npos is greater than any offset.
bool isInside(std::string_view xml, std::size_t at, std::string_view open, std::string_view close) {
    const auto opened = xml.rfind(open, at);
    return opened != std::string_view::npos && xml.find(close, opened) > at;
}

// The XML parser passes a reference it does not know through as text; a property list
// with one is refused, as is a numeric reference outside Unicode.
bool referencesAreKnown(std::string_view xml) {
    for (std::size_t at = xml.find('&'); at != std::string_view::npos; at = xml.find('&', at + 1)) {
        if (xml.substr(at).starts_with("&amp;") || xml.substr(at).starts_with("&lt;") ||
            xml.substr(at).starts_with("&gt;") || xml.substr(at).starts_with("&quot;") ||
            xml.substr(at).starts_with("&apos;"))
            continue;
        if (!xml.substr(at).starts_with("&#")) {
            // Inside CDATA or a comment an ampersand is plain text.
            if (isInside(xml, at, "<![CDATA[", "]]>") || isInside(xml, at, "<!--", "-->")) continue;
            return false;
        }
        const auto end = xml.find(';', at);
        if (end == std::string_view::npos) return false;
        // What stands between "&#" and ";". For "&#x41;" this is "x41"; the prefix then goes and
        // 41 is read in base 16, giving 65.
        std::string_view digits = xml.substr(at + 2, end - at - 2);
        int base = 10;
        if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
            base = 16;
            digits.remove_prefix(1);
        }
        std::uint32_t cp = 0;
        auto [stop, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, base);
        // from_chars stops quietly at the first character it cannot use, so the end must be
        // compared too: "&#12z;" would otherwise pass as 12. The error code catches numbers beyond
        // 32 bits, and the empty test catches "&#;" and "&#x;".
        if (digits.empty() || ec != std::errc() || stop != digits.data() + digits.size()) return false;
        // Zero and the surrogate range D800 to DFFF are not characters XML allows; 10FFFF is the
        // last code point there is.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    return true;
}

// Measured before the tree is converted, which recurses: the walk itself does not.
class DepthLimit : public pugi::xml_tree_walker {
  public:
    // Returning false makes pugixml end the traversal, so a huge document is walked no further
    // than its first node that lies too deep.
    bool for_each(pugi::xml_node&) override {
        exceeded = exceeded || depth() > kMaxDepth;
        return !exceeded;
    }
    bool exceeded = false;
};

bool nestsTooDeep(pugi::xml_document& doc) {
    DepthLimit limit;
    doc.traverse(limit);
    return limit.exceeded;
}

// Turns the element tree of a property list into a Value tree: dict, array, string,
// integer, real, true/false; date and data are kept as their text.
class Converter {
  public:
    // The <plist> wrapper is optional: a bare <dict> or other value element at the top is
    // converted directly.
    std::optional<Value> document(const pugi::xml_document& doc) {
        pugi::xml_node root = firstElement(doc);
        if (!root) return fail("expected an element");
        if (std::string_view(root.name()) != "plist") return value(root, 0);
        std::optional<pugi::xml_node> inner;
        for (pugi::xml_node child : root.children()) {
            if (isBlankText(child)) continue;
            // One value is the limit: a second element is refused, and so is stray text. Comments
            // do not reach this loop, since the parse flags in use leave them out of the tree.
            if (child.type() != pugi::node_element || inner) return fail("expected </plist>");
            inner = child;
        }
        // An empty <plist/> is an empty dictionary rather than an error.
        if (!inner) return Value(ValueMap{});
        return value(*inner, 0);
    }

    const std::string& error() const { return error_; }

  private:
    // Returns nullopt_t so that one call serves functions with different optional types. The first
    // message is kept, so a caller higher up cannot replace the precise reason with a vaguer one.
    std::nullopt_t fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return std::nullopt;
    }

    static pugi::xml_node firstElement(const pugi::xml_node& parent) {
        for (pugi::xml_node child : parent.children())
            if (child.type() == pugi::node_element) return child;
        return {};
    }

    static bool isText(const pugi::xml_node& node) {
        return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
    }

    static bool isBlankText(const pugi::xml_node& node) { return isText(node) && isBlank(node.value()); }

    // A leaf's text: its text and CDATA pieces; an element inside it is refused.
    std::optional<std::string> leafText(const pugi::xml_node& leaf) {
        std::string out;
        // Text may arrive in several nodes: "a<![CDATA[b]]>c" has three, joined here to "abc".
        for (pugi::xml_node child : leaf.children()) {
            if (!isText(child)) return fail(std::string("expected </") + leaf.name() + ">");
            out += child.value();
        }
        return out;
    }

    std::optional<Value> value(const pugi::xml_node& node, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        const std::string_view n = node.name();
        if (n == "dict") return dict(node, depth);
        if (n == "array") return array(node, depth);
        if (n == "true" || n == "false") {
            // Called only to refuse a nested element; any text between the tags is dropped.
            if (!leafText(node)) return std::nullopt;
            return Value(n == "true");
        }
        if (n == "string" || n == "date" || n == "data") {
            auto text = leafText(node);
            if (!text) return std::nullopt;
            return Value(std::move(*text));
        }
        if (n == "integer") {
            auto text = leafText(node);
            if (!text) return std::nullopt;
            auto digits = trimmed(*text);
            // from_chars takes a minus sign but not a plus, so " +42 " has to be cut down to "42"
            // first.
            if (digits.starts_with('+')) digits.remove_prefix(1);
            std::int64_t v = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            // Refuses empty text, trailing characters as in "12abc", and numbers that do not fit
            // in 64 bits, rather than storing a truncated value.
            if (ec != std::errc() || end != digits.data() + digits.size()) return fail("bad integer");
            return Value(v);
        }
        if (n == "real") {
            auto text = leafText(node);
            if (!text) return std::nullopt;
            auto digits = trimmed(*text);
            if (digits.starts_with('+')) digits.remove_prefix(1);
            double v = 0;
            // This reading ignores the locale, so the decimal point is a dot on every machine,
            // matching what writeValue produces.
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            if (ec != std::errc() || end != digits.data() + digits.size()) return fail("bad real");
            return Value(v);
        }
        return fail("unknown element <" + std::string(n) + ">");
    }

    std::optional<Value> dict(const pugi::xml_node& node, int depth) {
        ValueMap map;
        // Doubles as the state of the loop: empty means a <key> must come next, set means the next
        // element is the value for it.
        std::optional<std::string> key;
        for (pugi::xml_node child : node.children()) {
            if (isBlankText(child)) continue;
            if (child.type() != pugi::node_element) return fail("text inside <dict>");
            if (!key) {
                if (std::string_view(child.name()) != "key") return fail("expected <key>");
                key = leafText(child);
                if (!key) return std::nullopt;
                continue;
            }
            auto v = value(child, depth + 1);
            if (!v) return std::nullopt;
            // Assignment, so when a key is repeated the last value wins.
            map[std::move(*key)] = std::move(*v);
            // Moving the string out leaves the optional set. Without the reset the next <key>
            // would be taken for a value and refused as an unknown element.
            key.reset();
        }
        if (key) return fail("<key> without a value");
        return Value(std::move(map));
    }

    // Items keep their document order, and one bad item fails the whole array, so no partial list
    // is returned.
    std::optional<Value> array(const pugi::xml_node& node, int depth) {
        ValueVector items;
        for (pugi::xml_node child : node.children()) {
            if (isBlankText(child)) continue;
            if (child.type() != pugi::node_element) return fail("text inside <array>");
            auto v = value(child, depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
        }
        return Value(std::move(items));
    }

    std::string error_;
};

// For element content only: quotes are left as they are, which would not do inside an attribute.
// Escaping every ">" also keeps "]]>" from appearing in text, where XML forbids it.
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

// `depth` sets only the number of tabs. Those tabs and line breaks fall between elements, where
// the converter skips blank text; a string's own tags stay tight around it, because whitespace
// there would be read back as part of the value.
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
            // Without a precision, to_chars gives the shortest digits that read back as the same
            // double, well within the buffer. 2.0 comes out as "2" and is still a real, because
            // the element name carries the type.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v.asDouble());
            out += indent + "<real>" + std::string(buffer, ec == std::errc() ? end : buffer) + "</real>\n";
            break;
        }
        // A null has no element of its own, so it shares the string form and comes back as a
        // string after a round trip.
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
            // Pointers to the entries are sorted, which spares copying whole subtrees.
            std::vector<const ValueMap::value_type*> entries;
            for (const auto& entry : map)
                entries.push_back(&entry);
            // Plain string order, so "item10" comes before "item2".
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
    if (!referencesAreKnown(xml)) {
        if (error) *error = "bad entity";
        return std::nullopt;
    }
    pugi::xml_document doc;
    // Whitespace-only text is kept, so that a string of spaces stays a string of spaces.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    // Even a document that fails to parse keeps what was read, so a deep nest is named as
    // such and not only as the unclosed element it ends in.
    if (nestsTooDeep(doc)) {
        if (error) *error = "nesting too deep";
        return std::nullopt;
    }
    if (!parsed) {
        if (error) *error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
        return std::nullopt;
    }
    Converter converter;
    auto root = converter.document(doc);
    // `error` is written only on failure, so a caller that wants to test it afterwards must pass
    // in an empty string, as UserDefault::load does.
    if (!root && error) *error = converter.error();
    return root;
}

std::string writePropertyList(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // The root starts at depth 0, level with the <plist> tag around it.
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace eng
