// The remote document is untrusted: what is kept, what is refused, and typed reads that fall back
// to the caller's default without ever logging a value.

#include "engine/core/Log.h"
#include "engine/sdk/RemoteConfigValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One document and its expected verdict; the error text is only looked at when the document should
// be refused.
struct ParseCase {
    const char* name;
    std::string document;
    bool ok;
    const char* errorContains;
};

class RemoteDocumentParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RemoteDocumentParse, AcceptsOnlyAFlatObjectWithinTheLimit)
{
    const ParseCase& c = GetParam();
    std::string error;
    // The limit of 256 bytes is small so that short documents can fall on either side of it.
    auto values = RemoteConfigValues::Parse(c.document, 256, error);
    EXPECT_EQ(values.has_value(), c.ok) << error;
    if (!c.ok) {
        EXPECT_NE(error.find(c.errorContains), std::string::npos) << error;
    }
}

// The oversized document is 309 bytes: 300 letters and 9 of framing. The nested one has 120
// brackets each way and 7 other bytes, 247 in all, so it passes the limit and its depth is really
// put to the test.
INSTANTIATE_TEST_SUITE_P(
    Documents, RemoteDocumentParse,
    ::testing::Values(ParseCase{"Object", R"({"a": true, "b": "x", "c": 3})", true, ""},
                      ParseCase{"EmptyObject", "{}", true, ""},
                      ParseCase{"Truncated", R"({"a": tr)", false, "not valid JSON"},
                      ParseCase{"TrailingGarbage", R"({"a": true} x)", false, "not valid JSON"},
                      ParseCase{"Empty", "", false, "not valid JSON"},
                      ParseCase{"TopLevelArray", R"([1, 2])", false, "not a JSON object"},
                      ParseCase{"TopLevelString", R"("hello")", false, "not a JSON object"},
                      ParseCase{"TooLarge", "{\"a\": \"" + std::string(300, 'x') + "\"}", false, "larger than 256"},
                      // Far deeper than any recursive reader would survive, and still within the limit.
                      ParseCase{"DeeplyNested", "{\"a\": " + std::string(120, '[') + std::string(120, ']') + "}", true,
                                ""}),
    [](const auto& info) { return info.param.name; });

TEST(RemoteDocument, KeepsScalarsAndDropsNestedMembersAndNulls)
{
    std::string error;
    auto values = RemoteConfigValues::Parse(
        R"({"on": true, "list": [1, {"deep": 2}], "obj": {"x": 1}, "none": null, "name": "k", "n": 2})", 4096, error);
    ASSERT_TRUE(values) << error;
    // Kept are "on", "name" and "n"; dropped are "list", "obj" and "none". Each nested member
    // counts as one drop, whatever it holds inside.
    EXPECT_EQ(values->Count(), 3u);
    EXPECT_EQ(values->Dropped(), 3u);
    EXPECT_TRUE(values->GetBool("on"));
    EXPECT_FALSE(values->HasKey("list"));
    EXPECT_FALSE(values->HasKey("deep")) << "members of nested objects are not lifted to the top";
    EXPECT_FALSE(values->HasKey("x"));
    EXPECT_EQ(values->GetString("name"), "k");
}

TEST(RemoteDocument, TypedReadsGiveTheDefaultForAbsentKeysAndWrongTypes)
{
    Log log;
    log.SetConsole(false);
    LogCapture capture(log);
    std::string error;
    auto values = RemoteConfigValues::Parse(
        R"({"flag": "true", "key": "secret-value-123", "count": 3.0, "half": 3.5, "big": 1e12, "on": true})", 4096,
        error);
    ASSERT_TRUE(values) << error;
    // Reads report a wrong type through this log, so it has to be set before the reads whose
    // warnings are counted below.
    values->SetLog(&log);

    // Asks for true, so that the result can only be the caller's default and not a plain false.
    EXPECT_TRUE(values->GetBool("absent", true));
    EXPECT_FALSE(values->GetBool("flag", false)) << "a string \"true\" is not a boolean";
    EXPECT_TRUE(values->GetBool("on", false));
    // 3.0 is a whole number and reads as 3, while 3.5 is refused rather than rounded. 1e12 is
    // whole too, but lies far above the largest 32-bit int, 2,147,483,647.
    EXPECT_EQ(values->GetInt("count", -1), 3);
    EXPECT_EQ(values->GetInt("half", -1), -1);
    EXPECT_EQ(values->GetInt("big", -1), -1) << "out of the int range";
    EXPECT_FLOAT_EQ(values->GetFloat("half", 0.0f), 3.5f);
    EXPECT_EQ(values->GetString("count", "dflt"), "dflt");
    EXPECT_EQ(values->GetInt("key", 7), 7);
    EXPECT_EQ(values->GetString("key"), "secret-value-123");

    // The five are "flag" read as a boolean, "half", "big" and "key" as integers, and "count" as a
    // string. Another mismatched read above would change this number.
    EXPECT_EQ(capture.Warnings(), 5) << "one warning per read of a key with the wrong type, none for absent keys";
    EXPECT_TRUE(capture.Contains("\"flag\" is not a boolean"));
    EXPECT_FALSE(capture.Contains("secret-value-123")) << "values never reach the log";
}

// The JSON standard leaves repeated names to the reader, so this pins down one choice: the
// document is accepted and the last value is kept.
TEST(RemoteDocument, ALaterDuplicateKeyWins)
{
    std::string error;
    auto values = RemoteConfigValues::Parse(R"({"a": "first", "a": "second"})", 4096, error);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->GetString("a"), "second");
}

}  // namespace
