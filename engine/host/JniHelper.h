#pragma once
// Static calls into the host's classes, standing in for the Java native interface. Each call
// looks its method up at that moment by class path, method name and signature (nothing is
// cached) and checks the arguments and the result kind against the signature. When anything
// fails, one line goes to the log and the call answers false, 0 or "" (a void call does
// nothing). Calls run synchronously on the caller's thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/host/HostValue.h"
#include "engine/host/JniTypes.h"

namespace engine {

class JniHelper {
  public:
    enum class ResultKind { Void, Boolean, Long, String };

    template <class... Args>
    static void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature, Args&&... args) {
        call(classPath, method, signature, ResultKind::Void, {HostValue(std::forward<Args>(args))...});
    }

    // True only when the host answers a real bool true.
    template <class... Args>
    static bool callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature, Args&&... args) {
        std::optional<HostValue> r =
            call(classPath, method, signature, ResultKind::Boolean, {HostValue(std::forward<Args>(args))...});
        return r && r->asBool(false);
    }

    template <class... Args>
    static int64_t callStaticLongMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature, Args&&... args) {
        std::optional<HostValue> r =
            call(classPath, method, signature, ResultKind::Long, {HostValue(std::forward<Args>(args))...});
        return r ? r->asInt(0) : 0;
    }

    // UTF-8; a null string answers "".
    template <class... Args>
    static std::string callStaticStringMethod(const std::string& classPath, const std::string& method,
                                              const std::string& signature, Args&&... args) {
        std::optional<HostValue> r =
            call(classPath, method, signature, ResultKind::String, {HostValue(std::forward<Args>(args))...});
        return r ? r->asString() : std::string();
    }

    // The common path of the calls above: the handler's answer, or nothing when the call failed
    // (already logged). A result of the wrong kind also counts as a failure.
    static std::optional<HostValue> call(const std::string& classPath, const std::string& method,
                                         const std::string& signature, ResultKind expected,
                                         std::vector<HostValue> args);

    // The one environment of the engine thread, handed to native entry points.
    static JNIEnv* getEnv();
    // A new string holding a copy of the UTF-8 bytes; free it with deleteLocalRef.
    static jstring newStringUTF(std::string_view utf8);
    static void deleteLocalRef(jstring string);
    // The string's UTF-8 bytes; "" for a null string.
    static std::string jstring2string(jstring string);
};

}  // namespace engine
