#pragma once
// One prize of the lottery wheel.

#include <string>
#include <utility>

class LotteryConfig {
  public:
    static const char* const KEY_GOLD;
    static const char* const KEY_PROPS_ROLLBACK;
    static const char* const KEY_PROPS_HAMMER;
    static const char* const KEY_PROPS_REFLECTION;

    LotteryConfig(std::string id, std::string key, int count, int probability)
        : id(std::move(id)), key(std::move(key)), count(count), probability(probability) {}

    const std::string& getId() const { return id; }
    // One of the KEY_ texts: the kind of prize.
    const std::string& getKey() const { return key; }
    int getCount() const { return count; }
    // The prize's weight on the wheel.
    int getProbability() const { return probability; }

  private:
    std::string id;
    std::string key;
    int count;
    int probability;
};
