// Writing JSON: numbers in their shortest exact text, strings escaped so that any saved text
// reads back, and values that have no JSON form refused with the field named.

#include "engine/storage/JsonWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/JsonRecord.h"

namespace {

using engine::FromJson;
using engine::JsonError;
using engine::JsonValue;
using engine::JsonWriter;
using engine::ToJson;

// Checks the text that ToJson and JsonWriter produce against exact strings, and reads much of it
// back through FromJson. Floats and doubles are compared by bit pattern, so a lost sign or last
// bit counts as a difference. Records declared with MOTEL_RECORD give errors and warnings a field
// path to name. The later tests drive a JsonWriter by hand: every Begin has its End, a Key comes
// before each member's value, and Take hands over the finished text.
TEST(JsonWriterTest, FloatsAreWrittenInTheirShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    // Exponents appear at 1e-7 and 1e20, while 16777216 stays in plain digits. The smallest
    // denormal is about 1.4e-45, yet "1e-45" is enough because no other float lies nearer to that
    // text.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1e-7f, "1e-7"},
        {1.0f, "1"},
        {-0.0f, "-0"},
        {0.3f, "0.3"},
        {123456.7f, "123456.7"},
        {16777216.0f, "16777216"},
        {1e20f, "1e20"},
        {-2.5e-12f, "-2.5e-12"},
        {std::numeric_limits<float>::max(), "3.4028235e38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToJson(c.value), c.text);
        // Compared as bits because == would accept 0 for -0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(FromJson<float>(c.text)),
                  std::bit_cast<std::uint32_t>(c.value));
    }
    EXPECT_EQ(ToJson(0.1), "0.1");
    // The sum is not the double nearest to 0.3, so a shorter text would read back as a different
    // number.
    EXPECT_EQ(ToJson(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(ToJson(1e-300), "1e-300");
    EXPECT_EQ(ToJson(static_cast<double>(0.1f)), "0.10000000149011612")
        << "a float widened is another number";
}

// Every float and a spread of doubles come back to the bit.
TEST(JsonWriterTest, FloatsAndDoublesReadBackExactly) {
    int mismatches = 0;
    // The step 0x10001 puts the same 16 bits in both halves, so 65,536 patterns cover every
    // combination of sign, exponent and top mantissa bits and end exactly on 0xFFFFFFFF. The
    // counter has 64 bits because a 32-bit one would wrap there and never leave the loop.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu && mismatches < 5; bits += 0x10001u) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // NaN and the infinities are skipped because ToJson throws for them.
        if (!std::isfinite(value)) continue;
        const std::string text = ToJson(value);
        if (std::bit_cast<std::uint32_t>(FromJson<float>(text)) != bits) {
            ++mismatches;
            ADD_FAILURE() << "float bits " << bits << " written as " << text;
        }
    }
    // The fixed seed gives the same doubles on every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    // The mismatch count carries over from the floats: five failures there and no double is tried.
    for (int i = 0; i < 20000 && mismatches < 5; ++i) {
        const std::uint64_t bits = random();
        const double value = std::bit_cast<double>(bits);
        if (!std::isfinite(value)) continue;
        const std::string text = ToJson(value);
        if (std::bit_cast<std::uint64_t>(FromJson<double>(text)) != bits) {
            ++mismatches;
            ADD_FAILURE() << "double bits " << bits << " written as " << text;
        }
    }
}

// One field of each width, because the refusal says whether a float or a double was at fault.
struct Mover {
    float speed = 0;
    double weight = 0;
};
MOTEL_RECORD(Mover, speed, weight)

struct Team {
    std::vector<Mover> movers;
};
MOTEL_RECORD(Team, movers)

TEST(JsonWriterTest, ANumberWithoutAJsonFormIsRefusedNamingTheField) {
    struct Case {
        float speed;
        double weight;
        const char* reason;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.0, "at movers[1].speed: NaN has no JSON form"},
        {-std::numeric_limits<float>::infinity(), 0.0,
         "at movers[1].speed: an infinite float has no JSON form"},
        {0.0f, std::numeric_limits<double>::infinity(),
         "at movers[1].weight: an infinite double has no JSON form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The first Mover can be written, so the error has to come from the second and carry the
        // index 1.
        const Team team{{Mover{}, Mover{c.speed, c.weight}}};
        try {
            ToJson(team);
            ADD_FAILURE() << "written";
        } catch (const JsonError& error) {
            // The reason is looked for inside the message, which may hold more text around it.
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(JsonWriterTest, StringsAreEscapedOnlyWhereJsonAsks) {
    struct Case {
        // A std::string rather than a C string, because one case contains a NUL byte.
        std::string value;
        const char* text;
    };
    // The slash, 0x7F and UTF-8 sequences of two, three and four bytes go out as they are; quotes,
    // backslashes and bytes below 0x20 are escaped, with the short form where JSON has one.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash/", R"("back\\slash/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
        {"\x7F", "\"\x7F\""},
        {"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", "\"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToJson(c.value), c.text);
        EXPECT_EQ(FromJson<std::string>(c.text), c.value);
    }
}

struct Label {
    std::string text;
};
MOTEL_RECORD(Label, text)

TEST(JsonWriterTest, BytesThatAreNotUtf8AreReplacedSoTheTextStillReadsBack) {
    engine::LogCapture log;
    // C3 opens a two-byte sequence but "(" cannot continue it, so C3 alone is replaced and "("
    // stays. ED A0 80 would encode a surrogate, which UTF-8 forbids, and each of its three bytes
    // is replaced separately: four U+FFFD in all.
    const Label label{"ok\xC3(\xED\xA0\x80"};
    const std::string text = ToJson(label);
    EXPECT_EQ(text, "{\"text\":\"ok\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_EQ(FromJson<Label>(text).text, "ok\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the string at text is not valid UTF-8"));
}

TEST(JsonWriterTest, TheWriterPutsCommasAndNothingElseBetweenValues) {
    JsonWriter writer;
    writer.BeginObject();
    writer.Key("a");
    writer.BeginArray();
    writer.BeginArray();
    writer.EndArray();
    writer.Int(-5);
    // The largest 64-bit unsigned value, which would not fit a signed one.
    writer.UInt(18446744073709551615u);
    writer.BeginObject();
    writer.EndObject();
    writer.EndArray();
    writer.Key("b");
    // A parsed value loses its spaces but keeps its number text: 1.50 does not become 1.5.
    writer.Value(JsonValue::Parse(R"( { "x" : [ 1.50 , null ] } )"));
    writer.EndObject();
    EXPECT_EQ(writer.Take(), R"({"a":[[],-5,18446744073709551615,{}],"b":{"x":[1.50,null]}})");
}

// For people: members and entries a line each, two spaces a level, ": " after keys; empty
// containers stay "[]"; a one-line container (and all inside it) keeps its members on its line.
TEST(JsonWriterTest, IndentedTextPutsEachMemberOnItsLineAndOneLineRowsOnOne) {
    JsonWriter writer(2);
    writer.BeginObject();
    writer.Key("seed");
    writer.Int(3);
    writer.Key("empty");
    writer.BeginArray();
    writer.EndArray();
    writer.Key("rows");
    writer.BeginArray();
    for (int i = 0; i < 2; ++i) {
        writer.BeginObject(true);
        writer.Key("at");
        // Gives 0.00 and then 10.00: trailing zeros are kept, unlike in the shortest form.
        writer.Fixed(10.0 * i, 2);
        writer.Key("list");
        writer.BeginArray();
        writer.Int(i);
        writer.Int(i + 1);
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("totals");
    writer.BeginObject();
    writer.Key("cleared");
    writer.Bool(false);
    writer.EndObject();
    writer.EndObject();
    EXPECT_EQ(writer.Take(),
              "{\n"
              "  \"seed\": 3,\n"
              "  \"empty\": [],\n"
              "  \"rows\": [\n"
              "    {\"at\": 0.00, \"list\": [0, 1]},\n"
              "    {\"at\": 10.00, \"list\": [1, 2]}\n"
              "  ],\n"
              "  \"totals\": {\n"
              "    \"cleared\": false\n"
              "  }\n"
              "}");
}

// Fixed decimals round the double's exact value, whatever the locale, and read back as the
// number written; what has no JSON form is refused as for Double.
TEST(JsonWriterTest, FixedDecimalsRoundTheExactValue) {
    // 2.5 and 0.125 are exact in binary, so they are true ties and go to the even digit: 2 and
    // 0.12. The double for -1.005 lies slightly nearer zero than its text, so it gives -1.00.
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {36.48333, 2, "36.48"},      {0.0, 2, "0.00"},    {2.5, 0, "2"},
        {0.125, 2, "0.12"},          {0.1251, 2, "0.13"}, {-1.005, 2, "-1.00"},
        {1234.5678, 4, "1234.5678"},
    };
    for (const Case& c : cases) {
        JsonWriter writer;
        writer.Fixed(c.value, c.decimals);
        EXPECT_EQ(writer.Take(), c.text) << c.value;
    }
    JsonWriter writer;
    writer.BeginObject();
    writer.Key("at");
    EXPECT_THROW(writer.Fixed(std::nan(""), 2), JsonError);
}

}  // namespace
