#pragma once
// One ad placement's switch from the remote ad table.

#include <string>
#include <utility>

class AdConfig {
  public:
    AdConfig(std::string id, bool enabled, int playTime, int playCount)
        : id(std::move(id)), enabled(enabled), playTime(playTime), playCount(playCount) {}

    const std::string& getId() const { return id; }
    bool isEnabled() const { return enabled; }
    // Seconds since the first launch after which the placement may show; -1 when not set.
    int getPlayTime() const { return playTime; }
    // Battles after which the placement may show; -1 when not set.
    int getPlayCount() const { return playCount; }

  private:
    std::string id;
    bool enabled;
    int playTime;
    int playCount;
};
