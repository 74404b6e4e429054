#pragma once
// A string handed to a native entry point, freed when it goes out of scope (the desktop host
// and tests call the entry points with these).

#include <string_view>

#include "engine/host/JniTypes.h"

namespace engine {

class JniString {
  public:
    explicit JniString(std::string_view utf8);
    ~JniString();
    JniString(const JniString&) = delete;
    JniString& operator=(const JniString&) = delete;

    jstring get() const { return _string; }
    operator jstring() const { return _string; }

  private:
    jstring _string;
};

}  // namespace engine
