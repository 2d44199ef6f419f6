// A JSON document that copies share until one of them writes into it. A fighter takes a
// working copy of a skill record for every skill it sets up and the battle one for every
// hit; the configuration entry they carry is only read there, and copying its tree each
// time was a large part of a battle frame.
#pragma once

#include <json/json.h>

#include <memory>
#include <utility>

class SharedDocument {
  public:
    SharedDocument() = default;
    SharedDocument(Json::Value value) : doc_(std::make_shared<Json::Value>(std::move(value))) {}
    SharedDocument& operator=(Json::Value value) {
        doc_ = std::make_shared<Json::Value>(std::move(value));
        return *this;
    }

    // The document; a null value when there is none.
    const Json::Value& get() const { return doc_ ? *doc_ : null(); }
    operator const Json::Value&() const { return get(); }

    // The document to write into, this copy's own from now on.
    Json::Value& writable() {
        if (!doc_)
            doc_ = std::make_shared<Json::Value>();
        else if (doc_.use_count() > 1)
            doc_ = std::make_shared<Json::Value>(*doc_);
        return *doc_;
    }

    // The document's identity and a watch on it that does not keep it alive: for what is
    // read from a document and kept beside it.
    const Json::Value* identity() const { return doc_.get(); }
    std::weak_ptr<const Json::Value> watch() const { return doc_; }

    bool isNull() const { return get().isNull(); }
    bool isObject() const { return get().isObject(); }
    bool empty() const { return get().empty(); }
    bool isMember(const char* key) const { return get().isMember(key); }
    Json::Value::const_iterator begin() const { return get().begin(); }
    Json::Value::const_iterator end() const { return get().end(); }
    // Reads only, so that a look never ends the sharing; writes go through writable().
    const Json::Value& operator[](const char* key) const { return get()[key]; }

  private:
    static const Json::Value& null() {
        static const Json::Value none;
        return none;
    }

    std::shared_ptr<Json::Value> doc_;
};
