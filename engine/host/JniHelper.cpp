#include "engine/host/JniHelper.h"

#include "engine/host/HostRegistry.h"
#include "engine/host/JniSignature.h"
#include "engine/platform/Log.h"

struct _jstring {
    std::string utf8;
};

struct _JNIEnv {
    jint version;
};

namespace engine {
namespace {

constexpr std::string_view kTag = "JniHelper";

JniSignature::Type expectedType(JniHelper::ResultKind kind) {
    switch (kind) {
        case JniHelper::ResultKind::Boolean:
            return JniSignature::Type::Boolean;
        case JniHelper::ResultKind::Long:
            return JniSignature::Type::Long;
        case JniHelper::ResultKind::String:
            return JniSignature::Type::String;
        case JniHelper::ResultKind::Void:
            break;
    }
    return JniSignature::Type::Void;
}

bool resultFits(JniHelper::ResultKind kind, const HostValue& value) {
    switch (kind) {
        case JniHelper::ResultKind::Void:
            return true;
        case JniHelper::ResultKind::Boolean:
            return value.isBool();
        case JniHelper::ResultKind::Long:
            return value.isInt();
        case JniHelper::ResultKind::String:
            return value.isString() || value.isNull();
    }
    return false;
}

std::string describe(const std::string& classPath, const std::string& method, const std::string& signature) {
    return classPath + "." + method + signature;
}

std::string argumentsJson(const std::vector<HostValue>& args) {
    std::string text = "[";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ",";
        text += args[i].toJson();
    }
    return text + "]";
}

// Why the call cannot be made, or "" when it can.
std::string checkCall(const std::string& classPath, const std::string& method, const std::string& signature,
                      JniHelper::ResultKind expected, const std::vector<HostValue>& args,
                      HostHandler* handler) {
    switch (HostRegistry::getInstance().find(classPath, method, signature, handler)) {
        case HostRegistry::Lookup::NoClass:
            return "Failed to find class " + classPath + " (calling " + method + signature + ")";
        case HostRegistry::Lookup::NoMethod:
            return "Failed to find static method id of " + describe(classPath, method, signature);
        case HostRegistry::Lookup::Found:
            break;
    }
    std::optional<JniSignature> parsed = JniSignature::parse(signature);
    if (!parsed) return "Malformed signature of " + describe(classPath, method, signature);
    if (parsed->result() != expectedType(expected)) {
        return "Wrong result type requested from " + describe(classPath, method, signature);
    }
    if (!parsed->acceptsArguments(args)) {
        return "Arguments " + argumentsJson(args) + " do not fit " + describe(classPath, method, signature);
    }
    return {};
}

}  // namespace

std::optional<HostValue> JniHelper::call(const std::string& classPath, const std::string& method,
                                         const std::string& signature, ResultKind expected,
                                         std::vector<HostValue> args) {
    HostHandler handler;
    std::string failure = checkCall(classPath, method, signature, expected, args, &handler);
    HostCall record{classPath, method, signature, std::move(args), HostValue(), false};
    std::optional<HostValue> answer;
    if (failure.empty()) {
        record.result = handler(record.args);
        record.called = true;
        if (resultFits(expected, record.result)) {
            answer = record.result;
        } else {
            failure = describe(classPath, method, signature) + " answered " + record.result.toJson();
        }
    }
    if (!failure.empty()) log(kTag, failure);
    HostRegistry::getInstance().notifyObserver(record);
    return answer;
}

JNIEnv* JniHelper::getEnv() {
    static JNIEnv env{JNI_VERSION_1_6};
    return &env;
}

jstring JniHelper::newStringUTF(std::string_view utf8) {
    return new _jstring{std::string(utf8)};
}

void JniHelper::deleteLocalRef(jstring string) {
    delete string;
}

std::string JniHelper::jstring2string(jstring string) {
    return string ? string->utf8 : std::string();
}

}  // namespace engine
