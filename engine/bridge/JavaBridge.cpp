/*
 * Finds a C++ handler by its exact class, method and signature and runs it with text arguments.
 * One process-wide registry holds the handlers and the misses already logged, both guarded by its
 * mutex. The typed helpers go through JniHelper::answer, which calls the bridge and turns an
 * absent handler or a result of another type into that type's default.
 */
#include "engine/bridge/JavaBridge.h"

#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "engine/base/Log.h"

namespace eng {

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

// Keys compare all three strings, so Java overloads that differ only in signature have separate
// handlers and separate miss reports.
struct Registry {
    std::mutex mutex;
    std::map<Key, JavaBridge::Handler> handlers;
    std::set<Key> reportedMisses;
};

Registry& registry() {
    // Created on first use, so registration works even from another file's static initialiser, and
    // C++ makes that first creation thread-safe.
    static Registry instance;
    return instance;
}

}  // namespace

void JavaBridge::registerStatic(const std::string& cls, const std::string& method,
                                const std::string& signature, Handler handler) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.handlers[Key{cls, method, signature}] = std::move(handler);
}

bool JavaBridge::isRegistered(const std::string& cls, const std::string& method,
                              const std::string& signature) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.handlers.count(Key{cls, method, signature}) > 0;
}

void JavaBridge::unregisterAll() {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.handlers.clear();
    r.reportedMisses.clear();
}

std::optional<JavaResult> JavaBridge::call(const std::string& cls, const std::string& method,
                                           const std::string& signature, const JavaArgs& args) {
    auto& r = registry();
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        Key key{cls, method, signature};
        auto it = r.handlers.find(key);
        if (it == r.handlers.end()) {
            // insert reports true only when the key is new, so a method called every frame without
            // a handler logs a single line until unregisterAll clears the set.
            if (r.reportedMisses.insert(key).second) {
                log("JavaBridge: no static method %s.%s%s", cls.c_str(), method.c_str(), signature.c_str());
            }
            return std::nullopt;
        }
        // The copy stays valid if the entry is replaced or removed while the handler runs. An
        // empty std::function still counts as registered and answers with no value.
        handler = it->second;
    }
    // Called unlocked: a handler may call the bridge again.
    return handler ? handler(args) : JavaResult{};
}

template <class T>
T JniHelper::answer(const std::string& cls, const std::string& method, const std::string& signature,
                    const JavaArgs& args) {
    auto result = JavaBridge::call(cls, method, signature, args);
    if (!result) return T{};
    // The held type must match exactly, with no numeric conversion: a handler answering int 3 to a
    // float call gives 0.f and a log line, repeated on each such call.
    if (const T* value = std::get_if<T>(&*result)) return *value;
    log("JavaBridge: %s.%s%s answered a value of another type", cls.c_str(), method.c_str(),
        signature.c_str());
    return T{};
}

// The template body is in this file, so callers elsewhere link against these four instantiations;
// a further result type needs its own line here.
template bool JniHelper::answer<bool>(const std::string&, const std::string&, const std::string&,
                                      const JavaArgs&);
template int JniHelper::answer<int>(const std::string&, const std::string&, const std::string&,
                                    const JavaArgs&);
template float JniHelper::answer<float>(const std::string&, const std::string&, const std::string&,
                                        const JavaArgs&);
template std::string JniHelper::answer<std::string>(const std::string&, const std::string&,
                                                    const std::string&, const JavaArgs&);

}  // namespace eng
