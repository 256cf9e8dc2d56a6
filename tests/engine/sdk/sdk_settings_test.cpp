// The SDK settings file and the house-ad catalog: good values are taken, bad ones are logged and
// replaced by defaults, and the files shipped in content read without a single warning.

#include "engine/core/Log.h"
#include "engine/sdk/HouseAdCatalog.h"
#include "engine/sdk/SdkSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Settings : public ::testing::Test {
protected:
    Settings() { log.SetConsole(false); }
    Log log;
    LogCapture capture{log};
};

TEST(AdUnitId, FormatIsPrefixPublisherSlashSlot)
{
    struct Case {
        const char* id;
        bool valid;
    };
    for (Case c : {Case{"ca-app-pub-3940256099942544/6300978111", true},
                   Case{"ca-app-pub-394025609994254/6300978111", false},    // 15-digit publisher
                   Case{"ca-app-pub-3940256099942544/630097811", false},    // 9-digit slot
                   Case{"ca-app-pub-3940256099942544~6300978111", false},   // an app id, not an ad unit
                   Case{"ca-app-pub-39402560999425x4/6300978111", false},
                   Case{"xx-app-pub-3940256099942544/6300978111", false},
                   Case{"", false}}) {
        EXPECT_EQ(IsValidAdUnitId(c.id), c.valid) << c.id;
    }
}

TEST_F(Settings, ReadsEveryEntry)
{
    SdkSettings s = SdkSettings::Parse(R"({
        "ads": {"bannerId": "ca-app-pub-1111111111111111/2222222222",
                "interstitialId": "ca-app-pub-1111111111111111/3333333333",
                "rewardedId": "ca-app-pub-1111111111111111/4444444444",
                "house": {"initDelaySeconds": 0.25, "loadDelaySeconds": 2, "fillRate": 0.5,
                          "interstitialCloseDelaySeconds": 4, "rewardedSeconds": 6, "bannerRefreshSeconds": 20,
                          "seed": 7, "catalog": "Ads/Other.json"}},
        "remoteConfig": {"url": "https://example.com/c.json", "timeoutSeconds": 3, "maxBytes": 1024}})",
                                       "test", log);
    EXPECT_EQ(capture.Warnings(), 0);
    EXPECT_EQ(s.adUnits.banner, "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(s.adUnits.interstitial, "ca-app-pub-1111111111111111/3333333333");
    EXPECT_EQ(s.adUnits.rewarded, "ca-app-pub-1111111111111111/4444444444");
    EXPECT_DOUBLE_EQ(s.houseAds.initDelaySeconds, 0.25);
    EXPECT_DOUBLE_EQ(s.houseAds.loadDelaySeconds, 2.0);
    EXPECT_DOUBLE_EQ(s.houseAds.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(s.houseAds.interstitialCloseDelaySeconds, 4.0);
    EXPECT_DOUBLE_EQ(s.houseAds.rewardedSeconds, 6.0);
    EXPECT_DOUBLE_EQ(s.houseAds.bannerRefreshSeconds, 20.0);
    EXPECT_EQ(s.houseAds.seed, 7u);
    EXPECT_EQ(s.houseAdCatalog, "Ads/Other.json");
    EXPECT_EQ(s.remoteConfig.url, "https://example.com/c.json");
    EXPECT_DOUBLE_EQ(s.remoteConfig.timeoutSeconds, 3.0);
    EXPECT_EQ(s.remoteConfig.maxBytes, 1024u);
}

TEST_F(Settings, BadValuesAreLoggedAndReplacedByDefaults)
{
    SdkSettings defaults;
    SdkSettings s = SdkSettings::Parse(R"({
        "ads": {"bannerId": "ca-app-pub-123/456", "interstitialId": 5,
                "house": {"fillRate": 1.5, "loadDelaySeconds": "soon", "rewardedSeconds": -1}},
        "remoteConfig": {"url": 3, "timeoutSeconds": 0, "maxBytes": 1e12},
        "extra": true})",
                                       "test", log);
    EXPECT_EQ(s.adUnits.banner, "");
    EXPECT_EQ(s.adUnits.interstitial, "");
    EXPECT_DOUBLE_EQ(s.houseAds.fillRate, defaults.houseAds.fillRate);
    EXPECT_DOUBLE_EQ(s.houseAds.loadDelaySeconds, defaults.houseAds.loadDelaySeconds);
    EXPECT_DOUBLE_EQ(s.houseAds.rewardedSeconds, defaults.houseAds.rewardedSeconds);
    EXPECT_EQ(s.remoteConfig.url, "");
    EXPECT_DOUBLE_EQ(s.remoteConfig.timeoutSeconds, defaults.remoteConfig.timeoutSeconds);
    EXPECT_EQ(s.remoteConfig.maxBytes, defaults.remoteConfig.maxBytes);
    EXPECT_EQ(capture.Warnings(), 9);
    EXPECT_TRUE(capture.Contains("ads.bannerId is not an ad unit identifier"));
    EXPECT_TRUE(capture.Contains("unknown entry extra"));
}

TEST_F(Settings, ABrokenOrMissingFileGivesTheDefaults)
{
    for (const char* text : {"", "{", "[1]", "null"}) {
        capture.Clear();
        SdkSettings s = SdkSettings::Parse(text, "test", log);
        EXPECT_EQ(capture.Warnings(), 1) << text;
        EXPECT_EQ(s.remoteConfig.url, "");
    }
    capture.Clear();
    SdkSettings s = SdkSettings::LoadFile("/nonexistent/sdk.json", log);
    EXPECT_TRUE(capture.Contains("cannot read /nonexistent/sdk.json"));
    EXPECT_EQ(s.adUnits.banner, "");
}

TEST_F(Settings, TheShippedSettingsAndCatalogReadCleanly)
{
    std::string content = LEGWORK_CONTENT_DIR;
    SdkSettings s = SdkSettings::LoadFile(content + "/" + SdkSettings::kFileName, log);
    EXPECT_TRUE(IsValidAdUnitId(s.adUnits.banner));
    EXPECT_TRUE(IsValidAdUnitId(s.adUnits.interstitial));
    EXPECT_TRUE(IsValidAdUnitId(s.adUnits.rewarded));
    HouseAdCatalog catalog = HouseAdCatalog::LoadFile(content + "/resources/" + s.houseAdCatalog, log);
    EXPECT_EQ(capture.Warnings(), 0);
    ASSERT_GE(catalog.creatives.size(), 3u);
    for (const HouseAdCreative& ad : catalog.creatives) {
        EXPECT_FALSE(ad.caption.empty());
        ASSERT_FALSE(ad.picture.empty()) << ad.caption;
        EXPECT_TRUE(std::filesystem::exists(content + "/resources/" + ad.picture)) << ad.picture;
    }
}

TEST_F(Settings, CatalogEntriesThatAreBrokenAreSkipped)
{
    HouseAdCatalog c = HouseAdCatalog::Parse(R"({"ads": [
        {"caption": "Good", "picture": "Ads/Good.png", "kinds": ["banner"]},
        {"picture": "Ads/NoCaption.png"},
        {"caption": "Escapes", "picture": "../../etc/passwd"},
        {"caption": "Absolute", "picture": "/etc/passwd"},
        {"caption": "Bad kind", "kinds": ["popup"]},
        {"caption": "No picture"},
        7]})",
                                             "test", log);
    EXPECT_EQ(capture.Warnings(), 5);
    ASSERT_GE(c.creatives.size(), 2u);
    EXPECT_EQ(c.creatives[0].caption, "Good");
    EXPECT_TRUE(c.creatives[0].banner);
    EXPECT_FALSE(c.creatives[0].interstitial);
    EXPECT_EQ(c.creatives[1].caption, "No picture");
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        bool any = false;
        for (const auto& ad : c.creatives) any = any || ad.Suits(kind);
        EXPECT_TRUE(any) << AdKindName(kind);
    }
}

}  // namespace

TEST_F(Settings, BothFilesTakeCommentsAndSayWhereABrokenOneBreaks)
{
    SdkSettings s = SdkSettings::Parse(R"({
        // the test publisher's banner
        "ads": {"bannerId": "ca-app-pub-1111111111111111/2222222222" /* kept */}
    })",
                                       "sdk.json", log);
    EXPECT_EQ(s.adUnits.banner, "ca-app-pub-1111111111111111/2222222222");
    HouseAdCatalog c = HouseAdCatalog::Parse(R"({
        /* one ad only */
        "ads": [{"caption": "Hello", "picture": "Ads/Hello.png"}]  // the rest come by default
    })",
                                             "HouseAds.json", log);
    ASSERT_FALSE(c.creatives.empty());
    EXPECT_EQ(c.creatives[0].caption, "Hello");
    EXPECT_EQ(capture.Warnings(), 0) << capture.Lines().front().text;

    SdkSettings::Parse("{\n  \"ads\": {,}\n}", "sdk.json", log);
    EXPECT_TRUE(capture.Contains("SDK settings: sdk.json is not valid JSON (line 2, column 11: syntax error"))
        << capture.Lines().back().text;
    HouseAdCatalog::Parse("{\"ads\": [\n\n  {\"caption\" \"x\"}]}", "HouseAds.json", log);
    EXPECT_TRUE(capture.Contains("House ads: HouseAds.json is not valid JSON (line 3, column 16: syntax error"))
        << capture.Lines().back().text;
    EXPECT_FALSE(capture.Contains("is not a catalog")) << "a syntax error is not a wrong layout";
}
