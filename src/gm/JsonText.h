// JSON text exactly as JsonCpp's stream writer writes it at its default settings (a tab per
// level, " : " after a name, every array element on its own line, reals with 17
// significant digits), written straight into one string. Stored data files and the tools
// that read them rely on those bytes, so the two must never differ.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GM {

// The text of a value; JsonCpp's own writer takes over for a value that carries comments.
std::string jsonText(const Json::Value& value);

// Writes a document piece by piece, for documents written straight from records: the
// calls follow the document's shape (a key before each member of an object, members in
// ascending byte order of their names, as JsonCpp keeps them).
class JsonTextWriter {
  public:
    JsonTextWriter();
    ~JsonTextWriter();
    JsonTextWriter(const JsonTextWriter&) = delete;
    JsonTextWriter& operator=(const JsonTextWriter&) = delete;

    void beginObject();
    void key(std::string_view name);
    void endObject();
    void beginArray();
    void endArray();

    void null();
    void boolean(bool value);
    void integer(std::int64_t value);
    void unsignedInteger(std::uint64_t value);
    void real(double value);
    void string(std::string_view value);
    // A whole value; false when it carries comments (only JsonCpp's writer writes them).
    bool value(const Json::Value& value);

    // Expected size, to grow the text once.
    void reserve(std::size_t bytes) { out_.reserve(bytes); }
    std::string take() { return std::move(out_); }

  private:
    struct Open {
        bool array;
        std::size_t count;
        std::size_t mark;  // where the container began, for an empty one
        bool indentedAtBegin;
    };
    void beforeValue();
    void afterValue();
    void newlineIndent();
    void writeWithIndent(std::string_view text);
    void scalar(std::string_view text);
    void quoted(std::string_view text);

    struct RealTexts;

    std::string out_;
    std::vector<Open> open_;
    std::unique_ptr<RealTexts> realCache_;
    int depth_ = 0;
    bool indented_ = true;
};

}  // namespace GM
