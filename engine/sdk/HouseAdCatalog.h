#pragma once
// HouseAdCatalog: the house ads, read from a content file under resources:
//
//     { "asset": "HouseAdCatalog",
//       "ads": [ { "picture": "Ads/Shop.png", "caption": "New skins in the shop!",
//                  "kinds": ["banner", "interstitial", "rewarded"] } ] }
//
// "picture" is a path under content/resources (optional: an ad without one is drawn as its
// caption on a plain panel); "kinds" is optional and defaults to all three. Broken entries are
// skipped with a warning; a catalog with no usable entry gets one plain stand-in ad, so the
// network can always fill.

#include "engine/sdk/AdKind.h"

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Log;
class Resources;

// Lets the content check (and anything else that loads resources) read catalogs as the asset type
// "HouseAdCatalog".
void RegisterSdkAssetTypes(Resources& resources);

struct HouseAdCreative {
    std::string picture;  // under content/resources; empty: none
    std::string caption;
    bool banner = true;
    bool interstitial = true;
    bool rewarded = true;

    bool Suits(AdKind kind) const
    {
        return kind == AdKind::Banner ? banner : kind == AdKind::Interstitial ? interstitial : rewarded;
    }
};

struct HouseAdCatalog {
    static constexpr size_t kMaxCaption = 120;

    std::vector<HouseAdCreative> creatives;

    // `source` names the file in log lines.
    static HouseAdCatalog Parse(std::string_view json, std::string_view source, Log& log);
    static HouseAdCatalog FromDocument(const nlohmann::json& doc, std::string_view source, Log& log);
    static HouseAdCatalog LoadFile(const std::string& path, Log& log);
    // Adds the stand-in when nothing usable is listed for some kind.
    void EnsureEveryKind();
};
