#include "engine/host/JniString.h"

#include "engine/host/JniHelper.h"

namespace engine {

JniString::JniString(std::string_view utf8) : _string(JniHelper::newStringUTF(utf8)) {}

JniString::~JniString() {
    JniHelper::deleteLocalRef(_string);
}

}  // namespace engine
