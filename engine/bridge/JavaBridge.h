// The bridge to the app's Java classes: the game calls their static methods by class
// name, method name and JNI signature. Here a registry maps each such triple to a C++
// handler that the platform installs; a call nobody answers logs once per method and
// yields the type's default (false, 0, 0.f, empty text), as a missing Java method does.
//
// Calls may come from any thread; handlers run on the calling thread.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

using JavaArgs = std::vector<std::string>;
// What a handler answers: nothing for ()V methods, else the value of the signature's type.
using JavaResult = std::variant<std::monostate, bool, int, float, std::string>;

class JavaBridge {
  public:
    using Handler = std::function<JavaResult(const JavaArgs& args)>;

    // Replaces an earlier handler of the same triple.
    static void registerStatic(const std::string& cls, const std::string& method,
                               const std::string& signature, Handler handler);
    static bool isRegistered(const std::string& cls, const std::string& method, const std::string& signature);
    // Forgets every handler and which misses were logged (tests).
    static void unregisterAll();

    // The handler's answer, or nothing (after one log line per triple) when none is registered.
    static std::optional<JavaResult> call(const std::string& cls, const std::string& method,
                                          const std::string& signature, const JavaArgs& args);
};

class JniHelper {
  public:
    template <std::convertible_to<std::string>... Args>
    static void callStaticVoidMethod(const std::string& cls, const std::string& method,
                                     const std::string& signature, const Args&... args) {
        JavaBridge::call(cls, method, signature, JavaArgs{std::string(args)...});
    }
    template <std::convertible_to<std::string>... Args>
    static bool callStaticBooleanMethod(const std::string& cls, const std::string& method,
                                        const std::string& signature, const Args&... args) {
        return answer<bool>(cls, method, signature, JavaArgs{std::string(args)...});
    }
    template <std::convertible_to<std::string>... Args>
    static int callStaticIntMethod(const std::string& cls, const std::string& method,
                                   const std::string& signature, const Args&... args) {
        return answer<int>(cls, method, signature, JavaArgs{std::string(args)...});
    }
    template <std::convertible_to<std::string>... Args>
    static float callStaticFloatMethod(const std::string& cls, const std::string& method,
                                       const std::string& signature, const Args&... args) {
        return answer<float>(cls, method, signature, JavaArgs{std::string(args)...});
    }
    template <std::convertible_to<std::string>... Args>
    static std::string callStaticStringMethod(const std::string& cls, const std::string& method,
                                              const std::string& signature, const Args&... args) {
        return answer<std::string>(cls, method, signature, JavaArgs{std::string(args)...});
    }

  private:
    // The handler's value when it has the asked type; the type's default otherwise.
    // Instantiated in JavaBridge.cpp for bool, int, float and std::string.
    template <class T>
    static T answer(const std::string& cls, const std::string& method, const std::string& signature,
                    const JavaArgs& args);
};

}  // namespace eng
