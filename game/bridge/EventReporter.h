#pragma once
// The game's side of the host analytics class: turns an event's parameters into one compact
// JSON object text and hands it to the host together with the event name.

#include <map>
#include <string>

class EventReporter {
  public:
    // The parameters as a compact JSON object, members in the map's (byte-wise) key order, every
    // value a JSON string; an empty map gives "{}".
    static std::string toJsonText(const std::map<std::string, std::string>& params);

    // One synchronous host call; a missing host method only makes the engine log its line.
    void logEvent(const std::string& name, const std::map<std::string, std::string>& params) const;
};
