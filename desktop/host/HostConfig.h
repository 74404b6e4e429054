#pragma once
// The simulated host's configuration: the remote-configuration values it answers and how its
// ads and store behave. Read from a JSON file shipped next to the binary:
//
//   {"remote_config": {"lottery_time": 14400, "lottery_level_config": [10, 15], ...},
//    "ads":   {"rewarded_loaded": true, "reward_pays": true, "reward_delay_seconds": 0.5,
//              "interstitial_loads": true},
//    "store": {"purchase_result_code": 0, "store_page_opens": true}}
//
// A remote value may be written as a string, a number, a boolean, or (for the tables the game
// reads as JSON text) directly as an array or object, which the host hands over as compact text.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// One remote value as each getter sees it.
struct RemoteValue {
    std::string text;                // getString
    std::optional<bool> boolean;     // getBoolean (false when unset)
    std::optional<int64_t> integer;  // getLong (0 when unset)
};

struct AdSettings {
    bool rewardedLoaded = true;       // isRewardAdLoaded answers this
    bool rewardPays = true;           // a shown rewarded ad pays out
    double rewardDelaySeconds = 0.5;  // from the show to the callbacks
    bool interstitialLoads = true;    // loadInterstitialAd succeeds (and reports it)
};

struct StoreSettings {
    int purchaseResultCode = 0;  // the code every purchase answers with
    bool storePageOpens = true;  // gotoGooglePlayAppDetail answers this
};

struct HostConfig {
    std::map<std::string, RemoteValue, std::less<>> remote;
    AdSettings ads;
    StoreSettings store;

    // Host configuration files are small; a larger file is refused.
    static constexpr size_t MAX_FILE_BYTES = 4u * 1024u * 1024u;

    // Nothing (with the reason in `error`) when the text is not a JSON object; members of the
    // wrong type are left at their defaults.
    static std::optional<HostConfig> parse(std::string_view text, std::string* error);
    // The file's configuration; the defaults (no remote values) when it is missing or broken,
    // with the reason in `error`.
    static HostConfig load(const std::string& path, std::string* error);

    static RemoteValue remoteValueFromText(const std::string& text);
};

}  // namespace desktop
