/*
 * Builds a catalog of house ads from JSON, read from a file by LoadFile and Parse or handed over
 * by Resources as an asset; both routes meet in FromDocument. Entries are checked one at a time,
 * and a bad one is skipped with a warning without costing the others. Whatever the input,
 * EnsureEveryKind runs last and fills in a plain ad for each kind that has none.
 */
#include "engine/sdk/HouseAdCatalog.h"

#include "engine/core/Log.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::json;

bool SafeRelativePath(const std::string& path)
{
    // Backslashes are refused outright because the split below knows only '/'. "a/../b" splits
    // into "a", ".." and "b" and fails on the second part.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

}  // namespace

HouseAdCatalog HouseAdCatalog::Parse(std::string_view text, std::string_view source, Log& log)
{
    std::string error;
    std::optional<Json> doc = ParseContentJson(text, error);
    if (!doc) {
        log.Warning("House ads: {} is not valid JSON ({}); using a plain ad", source, error);
        HouseAdCatalog catalog;
        catalog.EnsureEveryKind();
        return catalog;
    }
    return FromDocument(*doc, source, log);
}

HouseAdCatalog HouseAdCatalog::FromDocument(const Json& doc, std::string_view source, Log& log)
{
    HouseAdCatalog catalog;
    // The order matters: on a const document, operator[] may only be used with a key that exists,
    // so contains comes first.
    if (!doc.is_object() || !doc.contains("ads") || !doc["ads"].is_array()) {
        log.Warning("House ads: {} is not a catalog (an object with an \"ads\" list); using a plain ad", source);
        catalog.EnsureEveryKind();
        return catalog;
    }
    int index = 0;
    for (const Json& entry : doc["ads"]) {
        // Counted before any check, so warnings give the entry's place in the file, starting at 1
        // and including skipped entries.
        ++index;
        auto skip = [&](std::string_view why) { log.Warning("House ads: {} entry {} skipped: {}", source, index, why); };
        if (!entry.is_object()) {
            skip("not an object");
            continue;
        }
        HouseAdCreative ad;
        if (!entry.contains("caption") || !entry["caption"].is_string()) {
            skip("no caption");
            continue;
        }
        ad.caption = entry["caption"].get<std::string>();
        // size() counts bytes, not characters: an accented letter in UTF-8 takes two or more. A
        // caption of exactly kMaxCaption bytes passes.
        if (ad.caption.size() > kMaxCaption) {
            skip("caption longer than " + std::to_string(kMaxCaption) + " bytes");
            continue;
        }
        // A picture is optional, but one that is given and refused costs the whole entry.
        if (entry.contains("picture")) {
            if (!entry["picture"].is_string() || !SafeRelativePath(entry["picture"].get<std::string>())) {
                skip("the picture is not a relative path inside the resources");
                continue;
            }
            ad.picture = entry["picture"].get<std::string>();
        }
        if (entry.contains("kinds")) {
            const Json& kinds = entry["kinds"];
            if (!kinds.is_array()) {
                skip("\"kinds\" is not a list");
                continue;
            }
            // Without "kinds" the creative keeps its default flags. A list replaces them, so
            // ["banner"] leaves the other two off.
            ad.banner = ad.interstitial = ad.rewarded = false;
            bool bad = false;
            for (const Json& k : kinds) {
                // A value that is not a string becomes an empty name, which matches no kind and
                // counts as bad.
                std::string name = k.is_string() ? k.get<std::string>() : std::string();
                if (name == "banner")
                    ad.banner = true;
                else if (name == "interstitial")
                    ad.interstitial = true;
                else if (name == "rewarded")
                    ad.rewarded = true;
                else
                    bad = true;
            }
            // One unknown name rejects the entry, even beside valid ones as in ["banner",
            // "popup"]. The flag is needed because a continue inside the inner loop would not
            // leave the entry.
            if (bad) {
                skip("\"kinds\" may hold only \"banner\", \"interstitial\" and \"rewarded\"");
                continue;
            }
        }
        catalog.creatives.push_back(std::move(ad));
    }
    catalog.EnsureEveryKind();
    return catalog;
}

HouseAdCatalog HouseAdCatalog::LoadFile(const std::string& path, Log& log)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.Warning("House ads: cannot read {}; using a plain ad", path);
        HouseAdCatalog catalog;
        catalog.EnsureEveryKind();
        return catalog;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path, log);
}

void HouseAdCatalog::EnsureEveryKind()
{
    // A catalog with only a banner ad gains two plain ads, one interstitial and one rewarded. Each
    // serves just the kind that was lacking, so existing ads keep their kinds to themselves.
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        bool any = false;
        for (const HouseAdCreative& c : creatives) any = any || c.Suits(kind);
        if (!any) {
            HouseAdCreative standIn;
            standIn.caption = "Legwork";
            standIn.banner = kind == AdKind::Banner;
            standIn.interstitial = kind == AdKind::Interstitial;
            standIn.rewarded = kind == AdKind::Rewarded;
            creatives.push_back(std::move(standIn));
        }
    }
}

void RegisterSdkAssetTypes(Resources& resources)
{
    resources.RegisterAssetType<HouseAdCatalog>("HouseAdCatalog", [](AssetSource& source) {
        // FromDocument reads the document directly and not through Read, so "ads" would otherwise
        // be reported as unknown. Other top-level keys still are.
        source.Known("ads");
        // The result is not null even for a document of the wrong shape. A missing or unparsable
        // file never gets here: Resources returns null for it.
        return std::make_shared<HouseAdCatalog>(
            HouseAdCatalog::FromDocument(source.Document(), source.ShownFile(), source.GetResources().GetLog()));
    });
}
