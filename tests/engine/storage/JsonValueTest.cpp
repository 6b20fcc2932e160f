// The JSON document: parsing with exact places for faults, looking into unknown JSON, and
// agreement with an independent parser on what is JSON at all.

#include "engine/storage/JsonValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace engine {
// GoogleTest finds this through the namespace of its argument, so it has to stand in engine beside
// JsonValue. A failed comparison then shows the JSON text of both values.
void PrintTo(const JsonValue& value, std::ostream* out) {
    *out << value.ToString();
}
}  // namespace engine

namespace {

using engine::JsonError;
using engine::JsonPosition;
using engine::JsonType;
using engine::JsonValue;

TEST(JsonValueTest, AMalformedTextSaysTheLineColumnAndPathOfTheFirstFault) {
    struct Case {
        const char* name;
        // A std::string and not a plain pointer, because one case holds a zero byte, which would
        // end a C string early.
        std::string text;
        int line, column;
        const char* path;
        const char* reason;
    };
    // 300 open brackets where 256 levels are allowed. The 257th bracket, in column 257, is the one
    // refused, and the path to it has 256 steps of [0].
    const std::string deep(300, '[');
    // The table keeps a pointer to this string's characters, so the string must be complete before
    // the table is built and must stay unchanged while the table is used.
    std::string deepPath;
    for (int i = 0; i < 256; ++i) deepPath += "[0]";
    // A fault inside a value carries the path of that value, while a fault between members or
    // entries carries the path of the container. So [1,2,] reports [2], where a value was due, but
    // {"a":1,} reports an empty path, as no key was read. A string that does not end is placed at
    // its opening quote, a bad escape at its backslash. In the case with two-byte characters the
    // fault is in column 15; counting bytes would give 17. A byte order mark takes up no column,
    // and \r\n ends one line.
    const Case cases[] = {
        {"empty", "", 1, 1, "", "expected a value, found the end of the text"},
        {"only blanks", "   \n  ", 2, 3, "", "expected a value, found the end of the text"},
        {"trailing comma in object", R"({"a":1,})", 1, 8, "", "expected a key in double quotes, found '}'"},
        {"trailing comma in array", "[1,2,]", 1, 6, "[2]", "expected a value, found ']'"},
        {"key without quotes", "{a:1}", 1, 2, "", "expected a key in double quotes, found 'a'"},
        {"missing colon", R"({"a" 1})", 1, 6, "", "expected ':' after the key, found '1'"},
        {"missing comma", R"({"a":1 "b":2})", 1, 8, "", "expected ',' or '}' after a member, found '\"'"},
        {"missing comma in array", "[1 2]", 1, 4, "", "expected ',' or ']' after an entry, found '2'"},
        {"unclosed array", "[1,2", 1, 5, "", "expected ',' or ']' after an entry, found the end of the text"},
        {"bad literal deep inside", R"({"a":[1,{"b":tru}]})", 1, 14, "a[1].b",
         "expected a value, found 'tru'"},
        {"capital literal", "[True]", 1, 2, "[0]", "expected a value, found 'True'"},
        {"leading zero", R"({"a":01})", 1, 6, "a", "a number must not start with 0"},
        {"lone minus", "[-]", 1, 3, "[0]", "expected a digit in a number, found ']'"},
        {"no fraction digits", "[1.]", 1, 4, "[0]", "expected a digit after the decimal point, found ']'"},
        {"no exponent digits", "[1e+]", 1, 5, "[0]", "expected a digit in the exponent, found ']'"},
        {"leading point", "[.5]", 1, 2, "[0]", "expected a value, found '.'"},
        {"too large", "[1, 1e400]", 1, 5, "[1]", "the number 1e400 is too large"},
        {"unterminated string", R"(["abc)", 1, 2, "[0]", "a string that does not end"},
        {"line break in string", "[\"a\nb\"]", 1, 2, "[0]", "a string that does not end on its line"},
        {"raw tab in string", "\"a\tb\"", 1, 3, "",
         "a control character in a string must be escaped, found the byte 0x09"},
        {"unknown escape", R"("a\x")", 1, 3, "", "an unknown escape \\x in a string"},
        {"short unicode escape", R"("\u12")", 1, 2, "", "expected four hex digits after \\u"},
        {"lone high surrogate", R"("\ud800x")", 1, 2, "", "a high surrogate must be followed by a low one"},
        {"high then not low", R"("\ud800\u0041")", 1, 2, "",
         "a high surrogate must be followed by a low one"},
        {"lone low surrogate", R"("\udc00")", 1, 2, "", "a lone low surrogate"},
        {"cut UTF-8", "\"\xC3\"", 1, 2, "", "not valid UTF-8, found the byte 0xC3"},
        {"encoded surrogate", "\"\xED\xA0\x80\"", 1, 2, "", "not valid UTF-8"},
        {"overlong UTF-8", "\"\xC0\xAF\"", 1, 2, "", "not valid UTF-8, found the byte 0xC0"},
        {"past U+10FFFF", "\"\xF4\x90\x80\x80\"", 1, 2, "", "not valid UTF-8"},
        {"columns count characters", "{\"\xC3\xA9\":\"\xC3\xBC\", \"x\":}", 1, 15, "x",
         "expected a value, found '}'"},
        {"text after the value", "[1] [2]", 1, 5, "", "unexpected text after the value: '['"},
        {"comment", "[1] // one", 1, 5, "", "unexpected text after the value: '/'"},
        {"nested too deep", deep, 1, 257, deepPath.c_str(), "nested deeper than 256"},
        {"path through rows", R"({"payload":[{"a":1},{"b":[1,2,}]}]})", 1, 31, "payload[1].b[2]",
         "expected a value, found '}'"},
        {"later line", "{\n  \"a\": 1,\n  \"b\": [true, nul]\n}", 3, 15, "b[1]",
         "expected a value, found 'nul'"},
        {"after a byte order mark", "\xEF\xBB\xBF{,}", 1, 2, "",
         "expected a key in double quotes, found ','"},
        {"windows line ends", "{\r\n\"a\":x}", 2, 5, "a", "expected a value, found 'x'"},
        {"nul byte", std::string("[1,\0]", 5), 1, 4, "[1]", "expected a value, found the byte 0x00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The result is dropped because only the error matters. A text that parses is recorded
            // as a failure and the loop goes on to the next case.
            JsonValue::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const JsonError& error) {
            EXPECT_EQ(error.Line(), c.line) << error.what();
            EXPECT_EQ(error.Column(), c.column) << error.what();
            EXPECT_EQ(error.Path(), c.path) << error.what();
            // Only a part of the reason is compared, which lets cases such as the encoded
            // surrogate leave out the byte that was found.
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(JsonValueTest, EveryValueKnowsWhereItStood) {
    // The name holds two characters of three bytes each. They move the 5 to column 22; by bytes it
    // would be column 26. The list opens in column 11 of the third line, and the null inside it
    // starts in column 21.
    const JsonValue document = JsonValue::Parse(
        "{\n"
        "  \"name\": \"\xE6\x97\xA5\xE6\x9C\xAC\", \"n\": 5,\n"
        "  \"list\": [1, {\"k\": null}]\n"
        "}");
    EXPECT_EQ(document.Position(), (JsonPosition{1, 1}));
    EXPECT_EQ(document.At("n").Position(), (JsonPosition{2, 22}))
        << "the two characters before count once each";
    EXPECT_EQ(document.At("list").Position(), (JsonPosition{3, 11}));
    EXPECT_EQ(document.At("list").At(1).At("k").Position(), (JsonPosition{3, 21}));

    // So a reader that finds a value it does not like can say where it is.
    try {
        // The value was parsed without fault, so the error comes from the access. It uses the
        // position stored in the value and has no path, since the message goes straight from the
        // column to the reason.
        document.At("list").At(1).At("k").AsInt();
        FAIL() << "no error";
    } catch (const JsonError& error) {
        EXPECT_STREQ(error.what(), "line 3, column 21: expected an integer, found null");
    }
}

TEST(JsonValueTest, LookingIntoADocument) {
    const JsonValue document = JsonValue::Parse(R"({"a":1,"b":[true,"x",1.50],"a":2})");
    ASSERT_TRUE(document.IsObject());
    // The two members named "a" and the one named "b" make three. Find returns a pointer to the
    // later "a", and a null pointer when there is no such key.
    EXPECT_EQ(document.Size(), 3u) << "duplicates are kept in the document";
    EXPECT_EQ(document.Find("a")->AsInt(), 2) << "and the last one is found";
    EXPECT_EQ(document.Find("c"), nullptr);
    EXPECT_EQ(document.At("b").At(0).Type(), JsonType::Bool);
    EXPECT_EQ(document.At("b").At(2).NumberText(), "1.50");
    // Find on something that is not an object gives null, whereas At with a key throws, as the
    // last case below shows.
    EXPECT_EQ(document.At("b").Find("a"), nullptr) << "an array has no members";

    struct Case {
        const char* name;
        // The failing call is wrapped in a function so that it runs inside the try block and not
        // while the table is built. The lambdas refer to document, which outlives them.
        std::function<void()> access;
        const char* message;
    };
    // A missing key or entry is reported at the container, a wrong type at the value itself. The
    // array starts in column 12 and its "x" in column 18. Index 3 is the first one past an array
    // of 3.
    const Case bad[] = {
        {"missing key", [&] { document.At("c"); }, R"(line 1, column 1: missing key "c")"},
        {"past the end", [&] { document.At("b").At(3); }, "line 1, column 12: no entry 3 in an array of 3"},
        {"wrong type", [&] { document.At("b").At(1).AsDouble(); },
         "line 1, column 18: expected a number, found a string"},
        {"key of an array", [&] { document.At("b").At("x"); },
         "line 1, column 12: expected an object, found an array"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        try {
            c.access();
            ADD_FAILURE() << "no error";
        } catch (const JsonError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(JsonValueTest, StringsAreDecoded) {
    const JsonValue value = JsonValue::Parse(R"("\"\\\/\b\f\n\r\t\u00e9\u65E5\ud83d\ude00\u0000end")");
    // The length is given because the text has a zero byte inside and would otherwise be cut
    // there. The 21 bytes are 8 for the short escapes, 2, 3 and 4 for the three characters beyond
    // ASCII, 1 for the zero and 3 for "end".
    EXPECT_EQ(value.AsString(), std::string("\"\\/\b\f\n\r\t\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\0end", 21));
    EXPECT_EQ(JsonValue::Parse("\"\xF0\x9F\x98\x80 \xE6\x97\xA5\"").AsString(),
              "\xF0\x9F\x98\x80 \xE6\x97\xA5")
        << "UTF-8 as it is";
    EXPECT_EQ(JsonValue::Parse("\xEF\xBB\xBF[]").Size(), 0u) << "a byte order mark in front is skipped";
}

TEST(JsonValueTest, NumbersKeepTheirTextAndReadExactly) {
    // This is 2 to the power 53 plus 1, the first whole number a double cannot hold; read through
    // a double it would end in 992.
    const JsonValue big = JsonValue::Parse("9007199254740993");
    EXPECT_EQ(big.AsSigned(64), 9007199254740993LL) << "more digits than a double holds";
    // The largest unsigned 64-bit number, about twice what a signed one can hold.
    EXPECT_EQ(JsonValue::Parse("18446744073709551615").AsUnsigned(64), UINT64_MAX);

    // A float read from the text, not from the double nearest to it: the double nearest to this
    // text lies exactly halfway between two floats and would round to the wrong one.
    EXPECT_EQ(JsonValue::Parse("1.00000005960464477539062500001").AsFloat(), std::nextafter(1.0f, 2.0f));

    EXPECT_EQ(JsonValue::Parse("1e-400").AsDouble(), 0.0) << "too small reads as zero";
    // The sign bit is tested because -0.0 compares equal to 0.0, so a lost minus would go
    // unnoticed in an EXPECT_EQ.
    EXPECT_TRUE(std::signbit(JsonValue::Parse("-1e-400").AsDouble()));
    // An ordinary double, but smaller than the smallest float above zero, so only the narrower
    // read turns it into zero.
    EXPECT_EQ(JsonValue::Parse("1e-50").AsFloat(), 0.0f);
    EXPECT_TRUE(std::signbit(JsonValue::Parse("-1e-50").AsFloat()));
    // The largest float is about 3.4e38. The text itself is accepted and only the read as a float
    // fails, unlike 1e400 in the table of malformed texts, which fails while parsing.
    EXPECT_THROW(JsonValue::Parse("1e39").AsFloat(), JsonError);
}

TEST(JsonValueTest, BuildingADocument) {
    JsonValue document = JsonValue::MakeObject();
    document.Set("a", 1);
    JsonValue list = JsonValue::MakeArray();
    list.Push(true);
    list.Push(nullptr);
    list.Push("x\n");
    // Written with the digits a float needs. Widened to a double first, it would come out as
    // 0.10000000149011612 and not as 0.1.
    list.Push(0.1f);
    list.Push(0.1);
    list.Push(-3);
    document.Set("b", list);
    // Setting a key that exists replaces its value where it stands, so "a" stays in front of "b"
    // and the document does not get a second "a".
    document.Set("a", "again");
    EXPECT_EQ(document.ToString(), R"({"a":"again","b":[true,null,"x\n",0.1,0.1,-3]})");
    EXPECT_EQ(JsonValue::Parse(document.ToString()), document);
    EXPECT_NE(JsonValue::Parse(R"({"b":[],"a":"again"})"), document) << "member order counts";
    // The second entries stand in columns 7 and 4, so equality also ignores positions. A built
    // document could not equal its parsed copy otherwise.
    EXPECT_EQ(JsonValue::Parse("[1.0, 10e-1]"), JsonValue::Parse("[1,1]")) << "numbers compare by value";
}

// An independent parser decides what is JSON; ours must agree on every text, and what we
// write back must mean the same.
bool WeAccept(const std::string& text) {
    try {
        JsonValue::Parse(text);
        return true;
    } catch (const JsonError&) {
        return false;
    }
}

// Makes texts with control characters or broken UTF-8 readable in a failure message; a line break,
// for example, shows as \x0A.
std::string Escaped(const std::string& text) {
    std::string out;
    // Taken as unsigned, so that bytes from 0x80 up are not negative where char is signed. They
    // would otherwise print as FFFFFFC3 and not as C3.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // The escape takes four characters and the closing zero, so eight bytes are enough.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        }
    }
    return out;
}

// Builds a random value with the other library, so that the documents do not depend on our own
// builder.
nlohmann::json RandomJson(std::mt19937& random, int depth) {
    // Each piece is a complete character. The library's dump throws on broken UTF-8, so the bytes
    // of one character must not be split across pieces. The quote, the backslash and the control
    // characters force escapes into the text.
    static const char* const pieces[] = {"a",
                                         "Z",
                                         " ",
                                         "\"",
                                         "\\",
                                         "/",
                                         "\n",
                                         "\t",
                                         "\x01",
                                         "\x7F",
                                         "\xC3\xA9",
                                         "\xE6\x97\xA5",
                                         "\xF0\x9F\x98\x80",
                                         "0",
                                         "e",
                                         "{",
                                         "]"};
    // Kinds 5 and 6 are the array and the object. Below depth 3 they are no longer drawn, which
    // ends the recursion; starting from 0, the deepest values are at depth 4.
    const int kind = static_cast<int>(random() % (depth > 3 ? 5 : 7));
    switch (kind) {
        case 0:
            return nullptr;
        case 1:
            return random() % 2 == 0;
        case 2:
            // Subtracts zero, one or two times 2147483647 from a 32-bit number, which gives values
            // from -4294967294 to 4294967295, on both sides of the 32-bit limits. The casts make
            // the arithmetic 64 bits wide, so nothing wraps.
            return static_cast<std::int64_t>(random()) - static_cast<std::int64_t>(random() % 3) * 0x7FFFFFFF;
        case 3: {
            // Two draws fill all 64 bits, so the doubles range over very large, very small and
            // negative values rather than clustering in one interval.
            std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) | random();
            double value;
            // Copying the bytes is the defined way to view them as a double; a pointer cast would
            // break the aliasing rules.
            std::memcpy(&value, &bits, sizeof value);
            // JSON has no infinity or NaN. The library would write null for them, and the document
            // would no longer equal what is read back, so 0.25 takes their place.
            return std::isfinite(value) ? value : 0.25;
        }
        case 4: {
            std::string text;
            for (int i = static_cast<int>(random() % 6); i > 0; --i)
                text += pieces[random() % std::size(pieces)];
            return text;
        }
        case 5: {
            nlohmann::json array = nlohmann::json::array();
            for (int i = static_cast<int>(random() % 4); i > 0; --i)
                array.push_back(RandomJson(random, depth + 1));
            return array;
        }
        default: {
            nlohmann::json object = nlohmann::json::object();
            for (int i = static_cast<int>(random() % 4); i > 0; --i) {
                // With five possible keys a name can come up twice, in which case the later value
                // replaces the earlier one. An object may thus have fewer members than rounds, but
                // no duplicates.
                object[std::string(1, static_cast<char>('a' + random() % 5))] = RandomJson(random, depth + 1);
            }
            return object;
        }
    }
}

TEST(JsonValueTest, DroppingNullMembersLeavesArrayEntriesAndPositions) {
    JsonValue document =
        JsonValue::Parse("{\"a\":null,\"b\":{\"c\":null,\"d\":[null,{\"e\":null,\"f\":1}]},\n\"g\":2}");
    // Nulls are removed at each depth, including in the object inside the array. The null that is
    // an array entry stays, because removing it would shift the index of the entry after it.
    document.DropNullMembers();
    EXPECT_EQ(document.ToString(), R"({"b":{"d":[null,{"f":1}]},"g":2})");
    EXPECT_EQ(document.At("g").Position(), (engine::JsonPosition{2, 5}));
}

TEST(JsonValueTest, AgreesWithAnIndependentParserOnTrickyTexts) {
    // No expected answers are listed; the other parser gives them, so adding a case takes nothing
    // but its text. Many texts come in pairs on both sides of a rule, such as 1e2 and 1e, or the
    // last code point before the surrogates and the first surrogate. The form feed, vertical tab
    // and no-break space look like blanks but are not blanks in JSON.
    const std::string texts[] = {
        "0",
        "-0",
        "-0.0e-0",
        "1E+2",
        "1e2",
        "01",
        "1.",
        ".1",
        "+1",
        "-",
        "1e",
        "1e+",
        "0x10",
        "1e400",
        "1e-400",
        "true",
        "tru",
        "truee",
        "nul",
        "null",
        "NaN",
        "Infinity",
        "\"\"",
        "\"",
        "\"\\u0000\"",
        "\"\\uD83D\\uDE00\"",
        "\"\\uD83D\"",
        "\"\\uDE00\"",
        "\"\\u00g0\"",
        "\"\\a\"",
        "\"\x7F\"",
        "\"\xC3\xA9\"",
        "\"\xC3\"",
        "\"\xE0\x80\x80\"",
        "\"\xF0\x8F\xBF\xBF\"",
        "\"\xF4\x8F\xBF\xBF\"",
        "\"\xED\x9F\xBF\"",
        "\"\xED\xA0\x80\"",
        "[]",
        "[,]",
        "[1,]",
        "[[]]",
        "{}",
        "{,}",
        "{\"a\"}",
        "{\"a\":}",
        "{\"a\":1,}",
        "{1:1}",
        " [ 1 , 2 ] ",
        "\t\r\n[]\n",
        "[]]",
        "[] []",
        "\xEF\xBB\xBF[]",
        "\xEF\xBB[]",
        "[\f]",
        "[\v]",
        "[\xC2\xA0]",
        "\"\t\"",
        "\"a\nb\"",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(WeAccept(text), nlohmann::json::accept(text)) << Escaped(text);
    }
}

TEST(JsonValueTest, AgreesWithAnIndependentParserOnRandomDocumentsAndTheirMutations) {
    // A fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937 random(20240611u);
    // Bytes that are likely to hit a rule: punctuation, parts of numbers, escapes and literals, a
    // control character, and lead and continuation bytes of UTF-8. ED followed by A0 starts an
    // encoded surrogate, and F4 followed by 90 goes past U+10FFFF.
    const char mutationBytes[] = {'{',    '}',    '[',    ']',    ',',    ':',    '"',   '\\',
                                  '0',    '-',    '.',    'e',    ' ',    '\n',   'u',   't',
                                  '\x01', '\xC3', '\xA9', '\xED', '\xA0', '\xF4', '\x90'};
    int disagreements = 0;
    // Stops early so that one broken rule does not flood the output. The count is checked between
    // rounds, so the last round can still add up to 20 more.
    for (int round = 0; round < 400 && disagreements < 5; ++round) {
        const nlohmann::json original = RandomJson(random, 0);
        const std::string text = original.dump();
        // An ASSERT, because the next statement parses the same text and would throw if it were
        // refused.
        ASSERT_TRUE(WeAccept(text)) << Escaped(text);
        // What we read and write back means what the text meant.
        EXPECT_EQ(nlohmann::json::parse(JsonValue::Parse(text).ToString()), original) << Escaped(text);

        for (int i = 0; i < 20; ++i) {
            std::string mutated = text;
            // The + 1 allows the place just past the last byte, where an insertion appends.
            // Erasing and overwriting have no byte there, so those two check the index and leave
            // the text as it was.
            const std::size_t at = random() % (mutated.size() + 1);
            const char byte = mutationBytes[random() % sizeof mutationBytes];
            switch (random() % 3) {
                case 0:
                    if (at < mutated.size()) mutated.erase(at, 1);
                    break;
                case 1:
                    mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), byte);
                    break;
                default:
                    if (at < mutated.size()) mutated[at] = byte;
            }
            // The changed text may still be JSON, for example when a blank was inserted between
            // entries. Whether it is accepted does not matter, only that both parsers say the
            // same.
            const bool ours = WeAccept(mutated);
            if (ours != nlohmann::json::accept(mutated)) {
                ++disagreements;
                ADD_FAILURE() << (ours ? "we accept " : "we refuse ") << Escaped(mutated);
            }
        }
    }
}

}  // namespace
