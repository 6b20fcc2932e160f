// JSON records: the saved records and table rows of the game written and read through a field
// list declared once per struct.

#include "engine/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::FromJson;
using engine::JsonError;
using engine::ReadJsonInto;
using engine::ReadJsonPayload;
using engine::ToJson;

// Records shaped like the game's saved state: a three-level hierarchy, nested records, lists
// and values that may be absent.
struct Stock {
    std::vector<int> sources;
    int processing = 0;
    int distributions = 0;
};
// The order given here is the order of keys in the written text. The tests compare that text
// character by character, so reordering the list changes their expected strings.
MOTEL_RECORD(Stock, sources, processing, distributions)

struct BaseContributableState {
    int maxGrade = 0;
    int grade = 0;
    std::vector<int> contributions;
};
// The lists of BaseFactoryState and OpenConditionState build on this one, so a field added here
// also shows up in the text of both.
MOTEL_RECORD(BaseContributableState, maxGrade, grade, contributions)

struct BaseFactoryState : BaseContributableState {
    bool isActive = false;
    Stock stock;
};
// Names the base and then the struct's own fields alone. The base's list is written first, which
// puts maxGrade, grade and contributions ahead of isActive and stock.
MOTEL_RECORD_DERIVED(BaseFactoryState, BaseContributableState, isActive, stock)

struct OpenConditionState : BaseFactoryState {};
// With no fields of its own, this record takes its whole list from the two levels above it.
MOTEL_RECORD_DERIVED(OpenConditionState, BaseFactoryState)

struct PlayerStock {
    int money = 0;
    std::vector<int> fieldItems;
};
MOTEL_RECORD(PlayerStock, money, fieldItems)

struct PlayerState {
    // Null until something fills it, so a player made by default has no stock, and reading
    // "stock":{} has to create the object.
    std::shared_ptr<PlayerStock> stock;
    int maxTotalStock = 0;
    int grade = 0;
    std::vector<int> soldItems;
};
MOTEL_RECORD(PlayerState, stock, maxTotalStock, grade, soldItems)

struct ProgressRecord {
    std::optional<std::string> schemeVersion;
    int stageIndex = 0;
    bool stageIsInitialized = false;
    std::optional<std::vector<bool>> stageTutorialClearFlags;
    // The other values that may be absent start out empty, but this one starts with an object. A
    // text without the key "player" therefore leaves a default player in place, while an explicit
    // null clears it.
    std::shared_ptr<PlayerState> player = std::make_shared<PlayerState>();
    std::vector<OpenConditionState> areaOpenConditions;
    // The unique_ptr makes the whole record move-only, so code that reads or passes on a
    // ProgressRecord cannot copy it.
    std::unique_ptr<std::vector<PlayerStock>> assistants;
};
MOTEL_RECORD(ProgressRecord, schemeVersion, stageIndex, stageIsInitialized, stageTutorialClearFlags, player,
             areaOpenConditions, assistants)

struct SettingsRecord {
    std::optional<std::string> schemeVersion;
    bool soundEnabled = false;
    bool vibrationEnabled = false;
};
MOTEL_RECORD(SettingsRecord, schemeVersion, soundEnabled, vibrationEnabled)

TEST(JsonRecordTest, WritesCompactTextWithKeysInFieldOrder) {
    SettingsRecord settings;
    EXPECT_EQ(ToJson(settings), R"({"schemeVersion":null,"soundEnabled":false,"vibrationEnabled":false})");
    // The braces fill the fields in the order of their declaration. The optional now holds a
    // string, so its key changes from null to quoted text.
    settings = {"0.1", true, true};
    EXPECT_EQ(ToJson(settings), R"({"schemeVersion":"0.1","soundEnabled":true,"vibrationEnabled":true})");
}

TEST(JsonRecordTest, BaseFieldsComeBeforeTheDerivedRecordsOwn) {
    OpenConditionState condition;
    condition.grade = 1;
    condition.isActive = true;
    condition.stock.sources = {0};
    // One struct sets grade, isActive and stock.sources at three different levels. The text is
    // still one flat object, with nesting for stock alone and untouched fields written with their
    // defaults.
    EXPECT_EQ(ToJson(condition), R"({"maxGrade":0,"grade":1,"contributions":[],"isActive":true,)"
                                 R"("stock":{"sources":[0],"processing":0,"distributions":0}})");

    // And read back through the same list, base fields included.
    const auto read =
        FromJson<OpenConditionState>(R"({"contributions":[4,5],"grade":3,"stock":{"processing":2}})");
    // The text names contributions before grade, the reverse of the field list. Values are matched
    // to fields by key, so the order in the text does not matter.
    EXPECT_EQ(read.grade, 3);
    EXPECT_EQ(read.contributions, (std::vector<int>{4, 5}));
    EXPECT_EQ(read.stock.processing, 2);
}

// Defaults that are not zero, so that "kept" and "zeroed" look different.
struct Tuning {
    int speed = 7;
    float stockTime = 0.5f;
    std::string label = "none";
    std::vector<int> levels = {1, 2};
};
MOTEL_RECORD(Tuning, speed, stockTime, label, levels)

TEST(JsonRecordTest, MissingKeysKeepDefaultsUnknownKeysAreIgnoredAndTheLastDuplicateWins) {
    // The value of "unknown" has to be skipped as a whole, including its nested array, object and
    // null. "label" is read twice and ends as "second". "Speed" differs from "speed" in its first
    // letter, so it counts as unknown and its 99 does not replace the 1.
    const auto tuning = FromJson<Tuning>(
        R"({"unknown":{"deep":[1,{"x":null}]},"label":"first","speed":1,"label":"second","Speed":99})");
    EXPECT_EQ(tuning.speed, 1) << "keys are matched case by case";
    EXPECT_EQ(tuning.label, "second");
    EXPECT_FLOAT_EQ(tuning.stockTime, 0.5f);
    EXPECT_EQ(tuning.levels, (std::vector<int>{1, 2}));

    const auto empty = FromJson<Tuning>("{}");
    // Tuning has no comparison operator, so the two records are compared through their written
    // text, which covers each listed field.
    EXPECT_EQ(ToJson(empty), ToJson(Tuning{}));
}

TEST(JsonRecordTest, ReadingIntoAnExistingRecordChangesOnlyWhatTheTextNames) {
    BaseFactoryState state;
    state.maxGrade = 4;
    state.contributions = {9, 9, 9};
    state.stock.sources = {1, 2};
    state.stock.distributions = 6;
    // The old list of three nines becomes the single entry 1 and is not appended to or overwritten
    // in part. The nested stock takes processing from the text and keeps sources and
    // distributions, because a struct held by value is not rebuilt before it is read.
    ReadJsonInto(R"({"contributions":[1],"stock":{"processing":3}})", state);
    EXPECT_EQ(state.maxGrade, 4);
    EXPECT_EQ(state.contributions, (std::vector<int>{1})) << "a list is replaced as a whole";
    EXPECT_EQ(state.stock.processing, 3);
    EXPECT_EQ(state.stock.sources, (std::vector<int>{1, 2})) << "a nested record is read into in place";
    EXPECT_EQ(state.stock.distributions, 6);
}

TEST(JsonRecordTest, AbsentValuesAreWrittenAsNullAndReadFromNullOrMissingKeys) {
    ProgressRecord fresh;
    // The default constructor makes a player, so it must be cleared by hand to show how an empty
    // pointer is written.
    fresh.player = nullptr;
    EXPECT_EQ(
        ToJson(fresh),
        R"({"schemeVersion":null,"stageIndex":0,"stageIsInitialized":false,"stageTutorialClearFlags":null,)"
        R"("player":null,"areaOpenConditions":[],"assistants":null})");

    struct Case {
        const char* text;
        // These say which values must be present after reading. playerStock can be true only
        // together with player, since it lives inside that object.
        bool schemeVersion, flags, player, playerStock, assistants;
    };
    // The third text shows that empty is not absent: "" and [] give values that are present but
    // hold nothing, and {} gives a stock with default fields. The fourth reads a player object
    // whose own stock is null, so player is present and playerStock is not.
    const Case cases[] = {
        {"{}", false, false, true, false, false},  // the defaults: only player is made by the record
        {R"({"schemeVersion":null,"stageTutorialClearFlags":null,"player":null,"assistants":null})", false,
         false, false, false, false},
        {R"({"schemeVersion":"","stageTutorialClearFlags":[],"player":{"stock":{}},"assistants":[]})", true,
         true, true, true, true},
        {R"({"player":{"stock":null}})", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto record = FromJson<ProgressRecord>(c.text);
        EXPECT_EQ(record.schemeVersion.has_value(), c.schemeVersion);
        EXPECT_EQ(record.stageTutorialClearFlags.has_value(), c.flags);
        EXPECT_EQ(record.player != nullptr, c.player);
        // The check of player comes first because the second text leaves it null, and following it
        // to stock would then be undefined.
        EXPECT_EQ(record.player && record.player->stock, c.playerStock);
        EXPECT_EQ(record.assistants != nullptr, c.assistants);
    }
}

TEST(JsonRecordTest, AnAbsentValueThatIsReadGetsAFreshObjectSoOtherHoldersKeepTheOldOne) {
    ProgressRecord record;
    // A second owner of the object the record made for itself. It keeps that object alive once the
    // record points elsewhere, so the test can look at both.
    const std::shared_ptr<PlayerState> heldByAComponent = record.player;
    heldByAComponent->grade = 2;
    heldByAComponent->maxTotalStock = 8;
    // Unlike a struct held by value, a pointer field is not read into in place. A new PlayerState
    // gets grade 3 from the text and its default 0 for maxTotalStock, and the old object keeps 2
    // and 8.
    ReadJsonInto(R"({"player":{"grade":3}})", record);
    EXPECT_EQ(record.player->grade, 3);
    EXPECT_EQ(record.player->maxTotalStock, 0) << "read from the record's defaults, not from the old object";
    EXPECT_EQ(heldByAComponent->grade, 2);
}

struct Route {
    std::string name;
    std::vector<std::vector<PlayerStock>> legs;
};
MOTEL_RECORD(Route, name, legs)

TEST(JsonRecordTest, ListsOfListsOfRecordsKeepTheirShape) {
    // The first route has three legs with one, zero and two entries, and the second route has
    // none. The text is compact and has its keys in field order, so it can be compared directly
    // with what is written back at the end.
    const std::string text =
        R"([{"name":"a","legs":[[{"money":1,"fieldItems":[]}],[],[{"money":2,"fieldItems":[3,4]},)"
        R"({"money":5,"fieldItems":[6]}]]},{"name":"b","legs":[]}])";
    const auto routes = FromJson<std::vector<Route>>(text);
    // The size checks are ASSERTs because the lines after them index into the lists; going on with
    // a wrong size would read past the end.
    ASSERT_EQ(routes.size(), 2u);
    ASSERT_EQ(routes[0].legs.size(), 3u);
    EXPECT_TRUE(routes[0].legs[1].empty());
    ASSERT_EQ(routes[0].legs[2].size(), 2u);
    EXPECT_EQ(routes[0].legs[2][0].fieldItems, (std::vector<int>{3, 4}));
    EXPECT_EQ(routes[0].legs[2][1].money, 5);
    EXPECT_EQ(ToJson(routes), text);
}

TEST(JsonRecordTest, AWholeProgressRecordSurvivesARoundTrip) {
    ProgressRecord record;
    record.schemeVersion = "0.2";
    record.stageIndex = 3;
    record.stageIsInitialized = true;
    record.stageTutorialClearFlags = std::vector<bool>{true, false, true};
    record.player->stock = std::make_shared<PlayerStock>(PlayerStock{99999, {0, 4, 0, 1}});
    record.player->maxTotalStock = 12;
    record.player->soldItems = {37};
    // The first of the two entries stays at its defaults, so the round trip covers an untouched
    // record beside a filled one.
    record.areaOpenConditions.resize(2);
    // The extremes of int. The smallest is written as a subtraction because 2147483648 does not
    // fit an int, so negating that literal would give a wider type that cannot be narrowed inside
    // braces.
    record.areaOpenConditions[1].contributions = {-1, 2147483647, -2147483647 - 1};
    record.areaOpenConditions[1].stock.sources = {0};
    // The 1 is the size passed to the vector, which gives a list with one default PlayerStock.
    record.assistants = std::make_unique<std::vector<PlayerStock>>(1);

    const std::string text = ToJson(record);
    const auto read = FromJson<ProgressRecord>(text);
    // Equal texts alone would not notice a field that is lost in both directions, so some of the
    // values are also compared directly below.
    EXPECT_EQ(ToJson(read), text);
    EXPECT_EQ(read.stageTutorialClearFlags, record.stageTutorialClearFlags);
    EXPECT_EQ(read.player->stock->fieldItems, (std::vector<int>{0, 4, 0, 1}));
    EXPECT_EQ(read.areaOpenConditions[1].contributions, record.areaOpenConditions[1].contributions);
    ASSERT_TRUE(read.assistants);
    EXPECT_EQ(read.assistants->size(), 1u);
}

// The numbers jump from 1 to 101. Since the underlying type is int, a number such as 104 that has
// no name is still a valid value of the type.
enum class ItemType { None = 0, Money = 1, FieldItem1 = 101, FieldItem2 = 102 };
// The underlying type holds 0 to 255. The value 200 would not fit a signed char, so it shows that
// the sign of the type is respected, and 256 is the first number too large.
enum class Small : unsigned char { A = 0, B = 200 };

struct Server {
    ItemType itemType = ItemType::None;
    std::vector<ItemType> accepts;
    Small size = Small::A;
};
MOTEL_RECORD(Server, itemType, accepts, size)

TEST(JsonRecordTest, EnumsAreTheirNumbers) {
    const Server server{ItemType::FieldItem2, {ItemType::Money, ItemType::FieldItem1}, Small::B};
    EXPECT_EQ(ToJson(server), R"({"itemType":102,"accepts":[1,101],"size":200})");
    // "accepts" is left out, so that list stays empty. 104 fits an int and is taken without a look
    // at the enumerators.
    const auto read = FromJson<Server>(R"({"itemType":104,"size":200})");
    EXPECT_EQ(static_cast<int>(read.itemType), 104) << "a value without an enumerator is passed on as it is";
    EXPECT_EQ(read.size, Small::B);
    EXPECT_THROW(FromJson<Server>(R"({"size":256})"), JsonError) << "the enum's own integer range holds";
}

// Has a field for each kind of value the error cases need: signed, unsigned and 64-bit integers, a
// float, a string, a bool, a nested record and a list.
struct Grade {
    int grade = 0;
    float speed = 0;
    std::string name;
    bool open = false;
    PlayerStock stock;
    std::vector<int> list;
    unsigned int count = 0;
    std::int64_t big = 0;
};
MOTEL_RECORD(Grade, grade, speed, name, open, stock, list, count, big)

TEST(JsonRecordTest, AValueThatDoesNotFitItsFieldIsAnErrorNamingTheField) {
    struct Case {
        const char* text;
        const char* path;
        // Compared as a part of the reported reason, so a case may give just the piece that
        // matters, as the one for "big" does. The path has to match in full.
        const char* reason;
    };
    // What counts as an integer depends on the value, not the spelling: 3e10 is whole and fails on
    // range, while 1e-3 is not whole and fails on kind. 2147483648 and -2147483649 are one step
    // outside the 32-bit range. In the nested cases the path goes from the outer field inwards, as
    // in stock.fieldItems[2], and a fault at the top level has an empty path.
    const Case cases[] = {
        {R"({"grade":"5"})", "grade", "expected an integer, found a string"},
        {R"({"grade":2.5})", "grade", "expected an integer, found the number 2.5"},
        {R"({"grade":1e-3})", "grade", "expected an integer, found the number 1e-3"},
        {R"({"grade":2147483648})", "grade", "2147483648 is out of range for a 32-bit integer"},
        {R"({"grade":-2147483649})", "grade", "-2147483649 is out of range for a 32-bit integer"},
        {R"({"grade":3e10})", "grade", "3e10 is out of range for a 32-bit integer"},
        {R"({"grade":null})", "grade", "expected an integer, found null"},
        {R"({"count":-1})", "count", "-1 is out of range for an unsigned 32-bit integer"},
        {R"({"big":9223372036854775808})", "big", "out of range for a 64-bit integer"},
        {R"({"speed":"fast"})", "speed", "expected a number, found a string"},
        {R"({"speed":1e39})", "speed", "1e39 is out of range for a float"},
        {R"({"name":5})", "name", "expected a string, found the number 5"},
        {R"({"open":1})", "open", "expected true or false, found the number 1"},
        {R"({"open":"true"})", "open", "expected true or false, found a string"},
        {R"({"stock":[]})", "stock", "expected an object, found an array"},
        {R"({"stock":{"money":true}})", "stock.money", "expected an integer, found true"},
        {R"({"stock":{"fieldItems":[0,1,{}]}})", "stock.fieldItems[2]",
         "expected an integer, found an object"},
        {R"({"list":{}})", "list", "expected an array, found an object"},
        {R"({"list":null})", "list", "expected an array, found null"},
        {R"([])", "", "expected an object, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            FromJson<Grade>(c.text);
            // Reached when nothing was thrown. ADD_FAILURE lets the loop go on, whereas FAIL would
            // return from the test and leave the remaining cases unchecked.
            ADD_FAILURE() << "no error";
        } catch (const JsonError& error) {
            EXPECT_EQ(error.Path(), c.path);
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(JsonRecordTest, NumbersThatFitTheirFieldAreTaken) {
    struct Case {
        const char* text;
        int grade;
        std::int64_t big;
    };
    // The counterpart of the error cases: both ends of each range are included. A fraction or
    // exponent is accepted when the value comes out whole, so 3.0 gives 3, 1e2 gives 100 and 25e0
    // gives 25. A negative zero becomes plain 0.
    const Case cases[] = {
        {R"({"grade":2147483647,"big":9223372036854775807})", 2147483647, INT64_MAX},
        {R"({"grade":-2147483648,"big":-9223372036854775808})", INT32_MIN, INT64_MIN},
        {R"({"grade":3.0,"big":-0})", 3, 0},
        {R"({"grade":1e2,"big":1E3})", 100, 1000},
        {R"({"grade":-0.0,"big":25e0})", 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto grade = FromJson<Grade>(c.text);
        EXPECT_EQ(grade.grade, c.grade);
        EXPECT_EQ(grade.big, c.big);
    }
}

TEST(JsonRecordTest, AnErrorInATableSaysTheLineColumnRowAndSource) {
    // In the third line the two blanks, the brace, "grade":2, the comma and "speed": take up 21
    // columns, so the quote that opens "x" stands in column 22. The error points at the value and
    // not at its key.
    const char* text =
        "{\"payload\":[\n"
        "  {\"grade\":1},\n"
        "  {\"grade\":2,\"speed\":\"x\"}\n"
        "]}";
    try {
        ReadJsonPayload<Grade>(text, "TextAssets/Master/playerGrades");
        FAIL() << "no error";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.Line(), 3);
        EXPECT_EQ(error.Column(), 22);
        // Rows count from zero, so the second row is payload[1], while lines and columns count
        // from one.
        EXPECT_EQ(error.Path(), "payload[1].speed");
        EXPECT_STREQ(error.what(),
                     "TextAssets/Master/playerGrades: line 3, column 22, at payload[1].speed: "
                     "expected a number, found a string");
    }
}

TEST(JsonRecordTest, ATablesRowsComeFromItsPayloadArray) {
    // "version" stands beside the rows and is ignored. The second row has no speed, which is
    // allowed just as in a single record.
    const auto rows =
        ReadJsonPayload<Grade>(R"({"version":2,"payload":[{"grade":2,"speed":3.5},{"grade":1}]})");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].grade, 2);
    EXPECT_FLOAT_EQ(rows[0].speed, 3.5f);
    EXPECT_EQ(rows[1].grade, 1);
    EXPECT_TRUE(ReadJsonPayload<Grade>(R"({"payload":[]})").empty());

    struct Case {
        const char* text;
        const char* message;
    };
    // Here the whole message is compared. A missing key is reported where the object starts, since
    // there is no value to point at. The value of "payload" starts in column 12, after the brace,
    // nine characters of key and the colon. The last text has 12 characters, so its end is column
    // 13, and the path already names the row that was due to start there. With an empty path the
    // "at" part is left out.
    const Case bad[] = {
        {R"({"rows":[]})", R"(stages: line 1, column 1: missing key "payload")"},
        {R"({"payload":{}})", "stages: line 1, column 12, at payload: expected an array, found an object"},
        {R"({"payload":null})", "stages: line 1, column 12, at payload: expected an array, found null"},
        {R"([{"grade":1}])", "stages: line 1, column 1: expected an object, found an array"},
        {R"({"payload":[)",
         "stages: line 1, column 13, at payload[0]: expected a value, found the end of the text"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        try {
            ReadJsonPayload<Grade>(c.text, "stages");
            ADD_FAILURE() << "no error";
        } catch (const JsonError& error) {
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.Source(), "stages");
        }
    }
}

// A record template declares its list with a function of its own.
template <class T>
struct Wrapper {
    T payload;
};
// T is deduced from the tag, so this one function serves each instance, such as the wrapped list
// of Grade and the wrapped list of int used below.
template <class T>
constexpr auto MotelJsonFields(engine::JsonRecordTag<Wrapper<T>>) {
    return MOTEL_RECORD_FIELDS(Wrapper<T>, payload);
}

TEST(JsonRecordTest, RecordTemplatesWork) {
    const auto wrapped = FromJson<Wrapper<std::vector<Grade>>>(R"({"payload":[{"grade":4}]})");
    ASSERT_EQ(wrapped.payload.size(), 1u);
    EXPECT_EQ(wrapped.payload[0].grade, 4);
    EXPECT_EQ(ToJson(Wrapper<std::vector<int>>{{1, 2}}), R"({"payload":[1,2]})");
}

struct Loose {
    int id = 0;
    engine::JsonValue extra;
};
MOTEL_RECORD(Loose, id, extra)

TEST(JsonRecordTest, AJsonValueFieldKeepsWhateverItHolds) {
    // "b" stands before "a" and 1.50 ends in a zero. Sorting the members or converting the number
    // to a double and back would change the text and fail the last comparison.
    const std::string text = R"({"id":3,"extra":{"b":[1.50,"x",null],"a":true}})";
    const auto loose = FromJson<Loose>(text);
    EXPECT_EQ(loose.extra.At("b").At(1).AsString(), "x");
    EXPECT_EQ(ToJson(loose), text) << "member order and number text are kept";
}

}  // namespace
