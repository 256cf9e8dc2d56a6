// What goes in comes out: typed reads, absent keys, replacing across types, deleting, and
// awkward keys and values, each checked on the open store and again after reopening the file.

#include "tests/engine/store/StoreFixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// The order must match the alternatives of StoreValue, because KindOf casts the variant's index
// straight to this enum.
enum class Kind { Int, Float, String };

// For example, a value holding 2.5f has index 1 and becomes Kind::Float.
Kind KindOf(const StoreValue& v) { return static_cast<Kind>(v.index()); }

// get_if returns null for every alternative but the one held, so exactly one setter runs for each
// call.
void Write(KeyValueStore& s, const std::string& key, const StoreValue& v)
{
    if (const auto* i = std::get_if<int32_t>(&v)) s.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
    if (const auto* t = std::get_if<std::string>(&v)) s.SetString(key, *t);
}

// Compares the bytes because == calls 0.0f and -0.0f equal, and a lost sign would go unnoticed.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Exactly one typed read gives a value, and it is the value written (floats bit for bit).
void ExpectHolds(const KeyValueStore& s, const std::string& key, const StoreValue& v)
{
    SCOPED_TRACE("key " + key);
    EXPECT_TRUE(s.Has(key));
    auto i = s.GetInt(key);
    auto f = s.GetFloat(key);
    auto t = s.GetString(key);
    EXPECT_EQ(i.has_value(), KindOf(v) == Kind::Int);
    EXPECT_EQ(f.has_value(), KindOf(v) == Kind::Float);
    EXPECT_EQ(t.has_value(), KindOf(v) == Kind::String);
    // A type mismatch was already reported by the checks above. Testing both sides here keeps a
    // failing run from dereferencing an empty optional or having std::get throw.
    if (i && KindOf(v) == Kind::Int) {
        EXPECT_EQ(*i, std::get<int32_t>(v));
    }
    if (f && KindOf(v) == Kind::Float) {
        float want = std::get<float>(v);
        // NaN is the exception to the bitwise rule: any NaN is accepted, whatever its payload
        // bits.
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(*f));
        } else {
            EXPECT_TRUE(SameBits(*f, want)) << *f << " != " << want;
        }
    }
    if (t && KindOf(v) == Kind::String) {
        // Comparing inside EXPECT_TRUE and printing only the size keeps a failure from dumping the
        // whole string, which can be 2 MiB long here.
        EXPECT_TRUE(*t == std::get<std::string>(v)) << "string of " << t->size() << " bytes differs";
    }
}

// Has and all three typed reads must agree, so a key that is merely held under another type does
// not pass as absent.
void ExpectAbsent(const KeyValueStore& s, const std::string& key)
{
    SCOPED_TRACE("key " + key);
    EXPECT_FALSE(s.Has(key));
    EXPECT_FALSE(s.GetInt(key).has_value());
    EXPECT_FALSE(s.GetFloat(key).has_value());
    EXPECT_FALSE(s.GetString(key).has_value());
}

}  // namespace

// Checking twice separates two kinds of fault: a failure traced "open store" lies in the values
// held while running, one traced only "reopened" lies in saving or loading.
class StoreValuesTest : public StoreFixture {
protected:
    // Runs `write` on a fresh store, then `check` on that store, and again on the file reopened
    // after a flush-free close.
    void CheckLiveAndReopened(const std::function<void(KeyValueStore&)>& write,
                              const std::function<void(const KeyValueStore&)>& check)
    {
        {
            // `s` is destroyed at the end of this block, before the file is opened again, so
            // whatever `write` left unflushed must be saved by the close. `check` runs twice and
            // therefore takes the store as const.
            auto s = Open();
            write(*s);
            SCOPED_TRACE("open store");
            check(*s);
        }
        auto reopened = Open();
        SCOPED_TRACE("reopened");
        check(*reopened);
        EXPECT_EQ(Captured().Warnings(), 0);
    }
};

TEST_F(StoreValuesTest, EachTypeReadsBackExactlyAndOnlyAsItsOwnType)
{
    // Covers the limits of both number types and the floats that are easily altered on the way:
    // negative zero, the smallest denormal, infinity and NaN.
    const std::vector<StoreValue> values = {
        int32_t{0},
        int32_t{-1},
        std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max(),
        0.1f,
        -0.0f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::string(),
        std::string("12"),  // a number as text stays text
        std::string("Skin_Robot"),
    };
    auto key = [](size_t i) { return "k" + std::to_string(i); };
    CheckLiveAndReopened(
        [&](KeyValueStore& s) {
            for (size_t i = 0; i < values.size(); ++i) Write(s, key(i), values[i]);
        },
        [&](const KeyValueStore& s) {
            // The count shows that no write landed on another value's key and that no row was
            // dropped on reload.
            EXPECT_EQ(s.Count(), values.size());
            for (size_t i = 0; i < values.size(); ++i) ExpectHolds(s, key(i), values[i]);
        });
}

TEST_F(StoreValuesTest, AbsentKeysGiveNoValueAndAreToldApartFromEmptyOnes)
{
    CheckLiveAndReopened(
        [](KeyValueStore& s) {
            // An empty string and a zero are real values, so their reads must return a filled
            // optional, while a missing key returns an empty one.
            s.SetString("Empty", "");
            s.SetInt("Zero", 0);
        },
        [](const KeyValueStore& s) {
            ExpectAbsent(s, "SelectedSkin");
            ExpectAbsent(s, "");
            ExpectAbsent(s, "zero");  // keys are case-sensitive
            EXPECT_EQ(s.GetString("Empty"), std::optional<std::string>(""));
            EXPECT_EQ(s.GetInt("Zero"), std::optional<int32_t>(0));
        });
}

TEST_F(StoreValuesTest, AWriteReplacesAValueOfAnyType)
{
    const StoreValue samples[] = {int32_t{7}, 2.5f, std::string("seven")};
    const StoreValue replacements[] = {int32_t{-3}, -1.25f, std::string("three")};
    // The key names the pair of types: "k02" starts as the integer 7 and ends as the string
    // "three". Three types by three give nine keys, including those where the type stays the same.
    auto key = [](int from, int to) { return "k" + std::to_string(from) + std::to_string(to); };
    CheckLiveAndReopened(
        [&](KeyValueStore& s) {
            for (int from = 0; from < 3; ++from)
                for (int to = 0; to < 3; ++to) Write(s, key(from, to), samples[from]);
            s.Flush();  // so the replacement also has to overwrite a row on disk
            for (int from = 0; from < 3; ++from)
                for (int to = 0; to < 3; ++to) Write(s, key(from, to), replacements[to]);
        },
        [&](const KeyValueStore& s) {
            EXPECT_EQ(s.Count(), 9u);
            for (int from = 0; from < 3; ++from)
                for (int to = 0; to < 3; ++to) ExpectHolds(s, key(from, to), replacements[to]);
        });
}

TEST_F(StoreValuesTest, DeleteRemovesOneKeyOnDiskToo)
{
    CheckLiveAndReopened(
        [](KeyValueStore& s) {
            s.SetInt("Bank", 120);
            s.SetInt("Difficulty", 2);
            s.SetString("SelectedSkin", "Skin_Ninja");
            // Flushing first puts the rows on disk, so the deletes below have something to remove
            // there and not just in the pending changes.
            s.Flush();
            s.Delete("Bank");
            s.Delete("NeverWritten");  // nothing happens
            // Delete and rewrite of one key fall between the same two saves, so the later write
            // has to win when they are applied.
            s.Delete("SelectedSkin");
            s.SetString("SelectedSkin", "Skin_Pirate");  // a key can come back after a delete
        },
        [](const KeyValueStore& s) {
            ExpectAbsent(s, "Bank");
            ExpectAbsent(s, "NeverWritten");
            ExpectHolds(s, "Difficulty", int32_t{2});
            ExpectHolds(s, "SelectedSkin", std::string("Skin_Pirate"));
            EXPECT_EQ(s.Count(), 2u);
        });
}

TEST_F(StoreValuesTest, DeleteAllEmptiesTheStoreButKeepsLaterWrites)
{
    CheckLiveAndReopened(
        [](KeyValueStore& s) {
            for (int i = 0; i < 20; ++i) s.SetInt("k" + std::to_string(i), i);
            s.Flush();
            // At DeleteAll the store holds both flushed rows and this pending one, and both must
            // go. "k3" was flushed as 3 and is written again as 33 afterwards, so a clear applied
            // too late would lose it.
            s.SetInt("Unflushed", 1);
            s.DeleteAll();
            s.SetInt("k3", 33);
            s.SetString("After", "yes");
        },
        [](const KeyValueStore& s) {
            EXPECT_EQ(s.Count(), 2u);
            ExpectAbsent(s, "k0");
            ExpectAbsent(s, "Unflushed");
            ExpectHolds(s, "k3", int32_t{33});
            ExpectHolds(s, "After", std::string("yes"));
        });
}

TEST_F(StoreValuesTest, AwkwardKeysAndValuesAreStoredAsTheyAre)
{
    // The texts mix SQL fragments, format placeholders, control characters, multi-byte characters
    // and bare spaces; the last pair tests size, with a 5000-byte key and a 2 MiB value.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"quote'single", "it's"},
        {"quote\"double", "say \"hi\""},
        {"'); DROP TABLE entries; --", "x'); DELETE FROM entries; --"},
        {"percent %s %d {}", "{0} {1}"},
        {"back\\slash/slash", "C:\\path\\"},
        {"tab\tnew\nline\r", "\x01\x1f control"},
        {"Ünïcødé ключ 鍵 🔑", "värde значение 值 😀"},
        {" spaces ", "  "},
        {std::string(5000, 'k'), std::string(2 * 1024 * 1024, 'v')},
    };
    CheckLiveAndReopened(
        [&](KeyValueStore& s) {
            // An ordinary row beside the odd ones: if one of the SQL fragments were ever executed,
            // this row would vanish with the table's contents.
            s.SetInt("Bank", 5);
            for (const auto& [k, v] : pairs) s.SetString(k, v);
        },
        [&](const KeyValueStore& s) {
            // Nine pairs and "Bank" make ten entries, so no two awkward keys were merged into one.
            EXPECT_EQ(s.Count(), pairs.size() + 1);
            ExpectHolds(s, "Bank", int32_t{5});
            for (const auto& [k, v] : pairs) ExpectHolds(s, k, v);
        });
}
