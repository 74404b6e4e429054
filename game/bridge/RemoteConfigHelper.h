#pragma once
// The game's side of the host remote-configuration class: string, boolean and long values by
// key, used as the host returns them ("", false or 0 when the host cannot answer).

#include <cstdint>
#include <string>

class RemoteConfigHelper {
  public:
    static constexpr const char* CLASS_NAME = "com/zaf/merlok/integration/quick_start/RemoteConfigHelper";

    static std::string getString(const std::string& key);
    static bool getBoolean(const std::string& key);
    static int64_t getLong(const std::string& key);
};
