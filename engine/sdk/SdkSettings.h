#pragma once
// SdkSettings: the settings of the ad, social and remote-configuration services, read from
// content/config/sdk.json:
//
//     { "ads": { "bannerId": "ca-app-pub-<16 digits>/<10 digits>", "interstitialId": "...",
//                "rewardedId": "...",
//                "house": { "initDelaySeconds": 0.5, "loadDelaySeconds": 1, "fillRate": 1,
//                           "interstitialCloseDelaySeconds": 3, "rewardedSeconds": 5,
//                           "bannerRefreshSeconds": 30, "seed": 1, "catalog": "Ads/HouseAds.json" } },
//       "remoteConfig": { "url": "", "timeoutSeconds": 5, "maxBytes": 65536 } }
//
// Every entry is optional. A missing or broken file, a value of the wrong type or out of range,
// or an ad unit identifier not of the form above, is logged and the default used (an empty
// identifier for a bad one: the house network serves it anyway, a vendor network would not).

#include "engine/sdk/HouseAdNetwork.h"
#include "engine/sdk/HttpRemoteConfig.h"

#include <string>
#include <string_view>

class Log;

struct AdUnitIds {
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};

// The ad network's prefix, a 16-digit publisher number, a slash and a 10-digit slot number.
bool IsValidAdUnitId(std::string_view id);

struct SdkSettings {
    static constexpr const char* kFileName = "config/sdk.json";  // under the content folder

    AdUnitIds adUnits;
    HouseAdSettings houseAds;
    std::string houseAdCatalog = "Ads/HouseAds.json";  // under content/resources
    RemoteConfigSettings remoteConfig;

    static SdkSettings Parse(std::string_view json, std::string_view source, Log& log);
    static SdkSettings LoadFile(const std::string& path, Log& log);
};
