/*
 * Turns the text of a settings document into a filled SdkSettings, starting from the defaults and
 * overwriting one field at a time. LoadFile reads the whole file and hands it to Parse, which
 * walks the sections through a Reader. Each Reader call checks one entry and writes its target
 * only when the value is acceptable, so a bad entry costs a warning and leaves its neighbours
 * alone. Text that is not JSON, or whose top level is not an object, gives the defaults as a
 * whole.
 */
#include "engine/sdk/SdkSettings.h"

#include "engine/core/Log.h"
#include "engine/scene/ContentJson.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace {

using Json = nlohmann::json;

// Checks entries and words the warnings. It keeps a view of the source name and a reference to the
// log, so both must outlive it; Parse uses it only as a local.
class Reader {
public:
    Reader(std::string_view source, Log& log) : _source(source), _log(log) {}

    // The object under `key`, or null (with a warning when it is there but not an object).
    const Json* Section(const Json& parent, const char* key, std::string_view where)
    {
        // An absent section is normal and stays silent; only one of the wrong type is warned
        // about.
        if (!parent.contains(key)) return nullptr;
        const Json& v = parent[key];
        if (v.is_object()) return &v;
        Warn(where, key, "is not an object");
        return nullptr;
    }
    // Unknown entries are reported but reject nothing, so a misspelt name shows up in the log
    // while the rest of the section still loads.
    void Known(const Json& object, std::string_view where, std::initializer_list<const char*> keys)
    {
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) _log.Warning("SDK settings: {}: unknown entry {}{} ignored", _source, where, key);
        }
    }
    // The caller passes the field with its default already in it; an absent or refused value
    // leaves that untouched. Both bounds are allowed values.
    void Number(const Json& object, std::string_view where, const char* key, double& out, double min, double max)
    {
        if (!object.contains(key)) return;
        const Json& v = object[key];
        // The type test comes first because get<double> throws on a value that is not a number.
        // The finite test is needed since NaN would pass both range comparisons.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max) {
            Warn(where, key, fmt::format("is not a number from {:g} to {:g}", min, max));
            return;
        }
        out = v.get<double>();
    }
    // False means only that the entry has the wrong type. An absent key returns true and leaves
    // the target as it was.
    bool Text(const Json& object, std::string_view where, const char* key, std::string& out)
    {
        if (!object.contains(key)) return true;
        const Json& v = object[key];
        if (!v.is_string()) {
            Warn(where, key, "is not a string");
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    void AdUnit(const Json& object, const char* key, std::string& out)
    {
        std::string id;
        // The key is looked up here as well because Text returns true for an absent one, and the
        // empty id would then be warned about as malformed.
        if (!object.contains(key) || !Text(object, "ads.", key, id)) return;
        if (IsValidAdUnitId(id))
            out = id;
        else
            Warn("ads.", key, "is not an ad unit identifier (ca-app-pub-<16 digits>/<10 digits>)");
    }
    void Warn(std::string_view where, std::string_view key, std::string_view why)
    {
        _log.Warning("SDK settings: {}: {}{} {}; using the default", _source, where, key, why);
    }

private:
    std::string_view _source;
    Log& _log;
};

}  // namespace

bool IsValidAdUnitId(std::string_view id)
{
    // The prefix has 11 characters, so a valid identifier is exactly 11 + 16 + 1 + 10 = 38 long.
    // Checking the length first keeps the index test below simple.
    constexpr std::string_view prefix = "ca-app-pub-";
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = id.substr(prefix.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        // isdigit is undefined for negative values, which a plain char can hold for bytes above
        // 127.
        bool digit = std::isdigit(static_cast<unsigned char>(rest[i])) != 0;
        // Counted after the prefix, index 16 must be the slash; indexes 0 to 15 and 17 to 26 must
        // be digits.
        if (i == 16 ? rest[i] != '/' : !digit) return false;
    }
    return true;
}

SdkSettings SdkSettings::Parse(std::string_view text, std::string_view source, Log& log)
{
    SdkSettings s;
    std::string error;
    std::optional<Json> parsed = ParseContentJson(text, error);
    if (!parsed) {
        log.Warning("SDK settings: {} is not valid JSON ({}); using the defaults", source, error);
        return s;
    }
    const Json& doc = *parsed;
    if (!doc.is_object()) {
        log.Warning("SDK settings: {} is not a JSON object; using the defaults", source);
        return s;
    }
    Reader r(source, log);
    r.Known(doc, "", {"ads", "remoteConfig"});

    if (const Json* ads = r.Section(doc, "ads", "")) {
        r.Known(*ads, "ads.", {"bannerId", "interstitialId", "rewardedId", "house"});
        r.AdUnit(*ads, "bannerId", s.adUnits.banner);
        r.AdUnit(*ads, "interstitialId", s.adUnits.interstitial);
        r.AdUnit(*ads, "rewardedId", s.adUnits.rewarded);
        if (const Json* house = r.Section(*ads, "house", "ads.")) {
            const char* where = "ads.house.";
            r.Known(*house, where,
                    {"initDelaySeconds", "loadDelaySeconds", "fillRate", "interstitialCloseDelaySeconds",
                     "rewardedSeconds", "bannerRefreshSeconds", "seed", "catalog"});
            HouseAdSettings& h = s.houseAds;
            r.Number(*house, where, "initDelaySeconds", h.initDelaySeconds, 0.0, 60.0);
            r.Number(*house, where, "loadDelaySeconds", h.loadDelaySeconds, 0.0, 60.0);
            r.Number(*house, where, "fillRate", h.fillRate, 0.0, 1.0);
            r.Number(*house, where, "interstitialCloseDelaySeconds", h.interstitialCloseDelaySeconds, 0.0, 60.0);
            r.Number(*house, where, "rewardedSeconds", h.rewardedSeconds, 0.0, 120.0);
            r.Number(*house, where, "bannerRefreshSeconds", h.bannerRefreshSeconds, 1.0, 3600.0);
            // Number works on doubles, so the seed makes a round trip through one. The upper
            // bound, 2^32 - 1, is held exactly by a double, and a fraction is cut off: 7.9 becomes
            // 7.
            double seed = static_cast<double>(h.seed);
            r.Number(*house, where, "seed", seed, 0.0, 4294967295.0);
            h.seed = static_cast<uint64_t>(seed);
            r.Text(*house, where, "catalog", s.houseAdCatalog);
        }
    }
    if (const Json* remote = r.Section(doc, "remoteConfig", "")) {
        const char* where = "remoteConfig.";
        r.Known(*remote, where, {"url", "timeoutSeconds", "maxBytes"});
        r.Text(*remote, where, "url", s.remoteConfig.url);
        r.Number(*remote, where, "timeoutSeconds", s.remoteConfig.timeoutSeconds, 0.05, 60.0);
        // Same round trip as the seed: the default goes in, so it comes back unchanged when the
        // entry is absent or refused. The upper bound is 4194304 bytes.
        double maxBytes = static_cast<double>(s.remoteConfig.maxBytes);
        r.Number(*remote, where, "maxBytes", maxBytes, 256.0, 4.0 * 1024 * 1024);
        s.remoteConfig.maxBytes = static_cast<size_t>(maxBytes);
    }
    return s;
}

SdkSettings SdkSettings::LoadFile(const std::string& path, Log& log)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.Warning("SDK settings: cannot read {}; using the defaults (no ad unit identifiers, no remote "
                    "configuration)",
                    path);
        return SdkSettings();
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path, log);
}
