#include "game/data/MasterData.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "engine/core/ProcessState.h"
#include "engine/storage/Resources.h"
#include "game/store/StoreRecords.h"

namespace {

struct Tables {
    int totalStageCount = 0;
    std::vector<MasterData::SalesGoal> salesGoalOfStage;
    std::vector<int> vipRateOfStage, customerMoneyOfStage, vipCustomerMoneyOfStage, vipDropMoneyOfStage;
    std::vector<std::vector<int>> customerOfStage, dirtyOfStage;
    std::vector<std::vector<OpenConditionArea>> areaOfStage;
    std::vector<std::vector<OpenConditionBed>> bedOfStage;
    std::vector<std::vector<OpenConditionAssistant>> assistantOfStage;
    std::vector<float> playerSpeed, playerStockTime, assistantSpeed, assistantStockTime;
    std::vector<int> playerMaxStocks, playerMaxStackHeight, assistantMaxStocks, assistantMaxStackHeight;
    std::vector<MasterData::ShopItem> playerSpeedShop, playerMaxStockShop, playerStockTimeShop,
        assistantSpeedShop, assistantMaxStockShop, assistantStockTimeShop;
};

// The lists in use, and the ones they replaced: something handed out by the last load (a bed's
// dirt list) stays valid until the load after, by which time its scene is long gone.
const std::shared_ptr<const Tables> g_fresh = std::make_shared<Tables>();
std::shared_ptr<const Tables> g_current = g_fresh;
std::shared_ptr<const Tables> g_previous;

// A fresh program has no tables until the stage set-up loads them.
[[maybe_unused]] const bool kRegistered = engine::ProcessState::Register(
    {"MasterData", engine::ProcessState::Kind::State,
     [] {
         if (g_current == g_fresh) return std::string();
         return "MasterData left loaded (" + std::to_string(g_current->totalStageCount) + " stages)";
     },
     [] {
         g_current = g_fresh;
         g_previous.reset();
     }});

const Tables& Current() {
    return *g_current;
}

// One table as read: its rows, and the document they came from, which knows where every value
// stood, so that a value the game cannot use is reported at its line and column.
template <class Row>
struct Table {
    const char* path = nullptr;
    engine::JsonValue document;
    std::vector<Row> rows;

    // Throws, naming the file, the row and the field: at the value, or at the row when the key
    // is missing (the field kept its default).
    [[noreturn]] void Fail(std::size_t row, std::string_view field, const std::string& reason) const {
        const engine::JsonPath root;
        const engine::JsonPath payload = root.Member("payload");
        const engine::JsonPath entry = payload.Entry(row);
        const engine::JsonValue& rowValue = document.At("payload").At(row);
        const engine::JsonValue* value = rowValue.Find(field);
        throw engine::JsonError((value ? *value : rowValue).Position(), entry.Member(field).ToString(),
                                reason, path);
    }
    // Throws about the table as a whole.
    [[noreturn]] void FailTable(const std::string& reason) const {
        throw engine::JsonError(document.At("payload").Position(), "payload", reason, path);
    }

    // `value` of row `row` within low .. high.
    template <class V>
    void Within(std::size_t row, std::string_view field, V value, V low, V high) const {
        if (value >= low && value <= high) return;
        Fail(row, field, Text(value) + " is outside " + Text(low) + " to " + Text(high));
    }
    void AtLeast(std::size_t row, std::string_view field, int value, int low) const {
        if (value < low) Fail(row, field, Text(value) + " is below " + Text(low));
    }
    void Positive(std::size_t row, std::string_view field, float value) const {
        if (std::isfinite(value) && value > 0.0f) return;
        Fail(row, field, Text(value) + " is not a number above 0");
    }
    void NotNegative(std::size_t row, std::string_view field, float value) const {
        if (std::isfinite(value) && value >= 0.0f) return;
        Fail(row, field, Text(value) + " is not a number of 0 or more");
    }

    static std::string Text(int value) { return std::to_string(value); }
    static std::string Text(float value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }
};

template <class Row>
Table<Row> ReadTable(const char* resourcePath) {
    const std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
    if (!text) throw std::runtime_error(std::string(resourcePath) + ": the table is missing");
    Table<Row> table;
    table.path = resourcePath;
    try {
        table.document = engine::JsonValue::Parse(*text);
        const engine::JsonPath root;
        engine::ReadJsonValue(table.document.At("payload", root), table.rows, root.Member("payload"));
    } catch (const engine::JsonError& error) {
        throw error.WithSource(resourcePath);
    }
    return table;
}

// The kept rows' numbers (key above 0) must run 1, 2, 3 ... in some order, each once: the
// stage table is taken by position and the other tables by number, and saved grades are
// positions in the grade tables.
template <class Row, class Key>
void CheckNumbering(const Table<Row>& table, std::string_view field, Key key, const char* what) {
    std::vector<std::pair<int, std::size_t>> kept;  // (number, row)
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (key(table.rows[i]) > 0) kept.emplace_back(key(table.rows[i]), i);
    }
    if (kept.empty()) table.FailTable(std::string("no ") + what + " numbered above 0");
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t n = 0; n < kept.size(); ++n) {
        const int expected = static_cast<int>(n) + 1;
        if (kept[n].first == expected) continue;
        const auto [number, row] = kept[n];
        table.Fail(row, field,
                   number < expected ? std::string(what) + " " + std::to_string(number) + " comes twice"
                                     : std::string(what) + " " + std::to_string(number) + " follows " + what +
                                           " " + std::to_string(expected - 1) +
                                           ": the numbers must run 1, 2, 3 ... without gaps");
    }
}

constexpr int kMoney = Store::PlayerStock::MaxMoney;

void CheckStages(const Table<Stage>& table) {
    CheckNumbering(
        table, "stageNumber", [](const Stage& row) { return row.stageNumber; }, "stage");
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Stage& row = table.rows[i];
        if (row.stageNumber <= 0) continue;
        table.AtLeast(i, "goalMoneyNumber", row.goalMoneyNumber, 0);
        table.Within(i, "vipRate", row.vipRate, 0, 100);
        table.Within(i, "customerMoney", row.customerMoney, 0, kMoney);
        table.Within(i, "vipCustomerMoney", row.vipCustomerMoney, 0, kMoney);
        table.Within(i, "vipDropMoney", row.vipDropMoney, 0, kMoney);
    }
}

template <class Row>
void CheckPatterns(const Table<Row>& table, int low, int high) {
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (table.rows[i].stageNumber > 0) table.Within(i, "pattern", table.rows[i].pattern, low, high);
    }
}

void CheckAreas(const Table<OpenConditionAreaMaster>& table) {
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const OpenConditionAreaMaster& row = table.rows[i];
        if (row.stageNumber <= 0) continue;
        table.AtLeast(i, "areaNum", row.areaNum, 1);
        table.AtLeast(i, "nextArea", row.nextArea, 0);
        table.Within(i, "openMoney", row.openMoney, 0, kMoney);
    }
}

// Beds and assistant slots name an area (a slot of an area the stage lacks is made by no one, as
// the stage set-up says) and a place in it.
template <class Row>
void CheckPlaced(const Table<Row>& table, int lowestOrder) {
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Row& row = table.rows[i];
        if (row.stageNumber <= 0) continue;
        table.AtLeast(i, "belongArea", row.belongArea, 1);
        table.AtLeast(i, "order", row.order, lowestOrder);
        table.Within(i, "openMoney", row.openMoney, 0, kMoney);
    }
}

template <class Grade>
void CheckGrades(const Table<Grade>& table) {
    CheckNumbering(
        table, "grade", [](const Grade& row) { return row.grade; }, "grade");
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Grade& row = table.rows[i];
        if (row.grade <= 0) continue;
        table.Positive(i, "speed", row.speed);
        table.Within(i, "maxStocks", row.maxStocks, 0, kMoney);
        table.Within(i, "maxStackHeight", row.maxStackHeight, 0, kMoney);
        table.NotNegative(i, "stockTime", row.stockTime);
    }
}

// Rows whose key is above 0, in a stable ascending order of it.
template <class Row, class Key>
std::vector<Row> KeptAndSorted(std::vector<Row> rows, Key key) {
    std::erase_if(rows, [&](const Row& row) { return key(row) <= 0; });
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return key(a) < key(b); });
    return rows;
}

// For every stage index i, the rows numbered i + 1, made into per-stage entries.
template <class Row, class Make>
auto PerStage(const std::vector<Row>& rows, int stageCount, Make make) {
    using Entry = decltype(make(rows.front()));
    std::vector<std::vector<Entry>> lists(static_cast<std::size_t>(stageCount));
    const auto sorted = KeptAndSorted(rows, [](const Row& row) { return row.stageNumber; });
    for (int i = 0; i < stageCount; ++i) {
        for (const Row& row : sorted) {
            if (row.stageNumber == i + 1) lists[static_cast<std::size_t>(i)].push_back(make(row));
        }
    }
    return lists;
}

template <class Grade>
void TakeGrades(const Table<Grade>& table, std::vector<float>& speed, std::vector<int>& maxStocks,
                std::vector<int>& maxStackHeight, std::vector<float>& stockTime) {
    const auto rows = KeptAndSorted(table.rows, [](const Grade& row) { return row.grade; });
    for (const Grade& row : rows) {
        speed.push_back(row.speed);
        maxStocks.push_back(row.maxStocks);
        maxStackHeight.push_back(row.maxStackHeight);
        stockTime.push_back(row.stockTime);
    }
}

}  // namespace

void MasterData::Load() {
    // Every table is read and checked before anything is taken from it: a load that fails
    // leaves every list as it was.
    const auto stageTable = ReadTable<Stage>("TextAssets/Master/stages");
    CheckStages(stageTable);
    const auto customerTable = ReadTable<CustomerPattern>("TextAssets/Master/customerPattern");
    CheckPatterns(customerTable, 1, CustomerPatternCount);
    const auto dirtyTable = ReadTable<DirtyPattern>("TextAssets/Master/dirtyPattern");
    CheckPatterns(dirtyTable, 0, DirtyPatternCount - 1);
    const auto areaTable = ReadTable<OpenConditionAreaMaster>("TextAssets/Master/openConditionArea");
    CheckAreas(areaTable);
    const auto bedTable = ReadTable<OpenConditionBedMaster>("TextAssets/Master/openConditionBed");
    CheckPlaced(bedTable, 1);
    const auto assistantTable =
        ReadTable<OpenConditionAssistantMaster>("TextAssets/Master/openConditionAssistant");
    CheckPlaced(assistantTable, 0);
    const auto playerGradeTable = ReadTable<PlayerGrade>("TextAssets/Master/playerGrades");
    CheckGrades(playerGradeTable);
    const auto assistantGradeTable = ReadTable<AssistantGrade>("TextAssets/Master/assistantGrades");
    CheckGrades(assistantGradeTable);
    const auto shopTable = ReadTable<GameShop>("TextAssets/Master/gameShopTargets");

    auto t = std::make_shared<Tables>();

    const auto stages = KeptAndSorted(stageTable.rows, [](const Stage& row) { return row.stageNumber; });
    t->totalStageCount = static_cast<int>(stages.size());
    for (const Stage& row : stages) {
        SalesGoal goal{{0, row.goalMoneyNumber}};
        while (!goal.empty() && goal.back().second < 1) goal.pop_back();
        t->salesGoalOfStage.push_back(std::move(goal));
        t->vipRateOfStage.push_back(row.vipRate);
        t->customerMoneyOfStage.push_back(row.customerMoney);
        t->vipCustomerMoneyOfStage.push_back(row.vipCustomerMoney);
        t->vipDropMoneyOfStage.push_back(row.vipDropMoney);
    }
    const int stageCount = t->totalStageCount;

    t->customerOfStage =
        PerStage(customerTable.rows, stageCount, [](const CustomerPattern& row) { return row.pattern; });
    t->dirtyOfStage =
        PerStage(dirtyTable.rows, stageCount, [](const DirtyPattern& row) { return row.pattern; });
    t->areaOfStage = PerStage(areaTable.rows, stageCount, [](const OpenConditionAreaMaster& row) {
        return OpenConditionArea{row.type,      row.areaNum, row.nextArea,
                                 row.openMoney, row.isFocus, row.isOpenShop};
    });
    t->bedOfStage = PerStage(bedTable.rows, stageCount, [](const OpenConditionBedMaster& row) {
        return OpenConditionBed{row.type, row.belongArea, row.order, row.openMoney};
    });
    t->assistantOfStage =
        PerStage(assistantTable.rows, stageCount, [](const OpenConditionAssistantMaster& row) {
            return OpenConditionAssistant{row.type,      row.belongArea, row.order,
                                          row.openMoney, row.isFocus,    row.isOpenShop};
        });

    TakeGrades(playerGradeTable, t->playerSpeed, t->playerMaxStocks, t->playerMaxStackHeight,
               t->playerStockTime);
    TakeGrades(assistantGradeTable, t->assistantSpeed, t->assistantMaxStocks, t->assistantMaxStackHeight,
               t->assistantStockTime);

    const std::pair<const char*, std::vector<ShopItem>*> lines[] = {
        {"PlayerMoveSpeed", &t->playerSpeedShop},         {"PlayerMaxStock", &t->playerMaxStockShop},
        {"PlayerStockTime", &t->playerStockTimeShop},     {"AssistantMoveSpeed", &t->assistantSpeedShop},
        {"AssistantMaxStock", &t->assistantMaxStockShop}, {"AssistantStockTime", &t->assistantStockTimeShop},
    };
    // A row names one of the six lines and a grade that line's table has.
    for (std::size_t i = 0; i < shopTable.rows.size(); ++i) {
        const GameShop& row = shopTable.rows[i];
        if (row.minStageNumber <= 0) continue;
        const auto line = std::find_if(std::begin(lines), std::end(lines),
                                       [&](const auto& entry) { return row.target == entry.first; });
        if (line == std::end(lines)) {
            shopTable.Fail(i, "target",
                           "\"" + row.target +
                               "\" is not an upgrade line (PlayerMoveSpeed, PlayerMaxStock, PlayerStockTime, "
                               "AssistantMoveSpeed, AssistantMaxStock or AssistantStockTime)");
        }
        const bool forPlayer = line - std::begin(lines) < 3;
        const int grades = static_cast<int>(forPlayer ? t->playerSpeed.size() : t->assistantSpeed.size());
        shopTable.Within(i, "targetGrade", row.targetGrade, 1, grades);
        shopTable.Within(i, "price", row.price, 0, kMoney);
    }
    auto shop = shopTable.rows;
    std::erase_if(shop, [](const GameShop& row) { return row.minStageNumber <= 0; });
    std::stable_sort(shop.begin(), shop.end(),
                     [](const GameShop& a, const GameShop& b) { return a.targetGrade < b.targetGrade; });
    for (const GameShop& row : shop) {
        for (const auto& [target, list] : lines) {
            if (row.target == target) list->emplace_back(row.minStageNumber, row.price, row.targetGrade);
        }
    }

    g_previous = std::move(g_current);
    g_current = std::move(t);
}

int MasterData::TotalStageCount() {
    return Current().totalStageCount;
}
const std::vector<MasterData::SalesGoal>& MasterData::SalesGoalOfStage() {
    return Current().salesGoalOfStage;
}
const std::vector<int>& MasterData::VipRateOfStage() {
    return Current().vipRateOfStage;
}
const std::vector<int>& MasterData::CustomerMoneyOfStage() {
    return Current().customerMoneyOfStage;
}
const std::vector<int>& MasterData::VipCustomerMoneyOfStage() {
    return Current().vipCustomerMoneyOfStage;
}
const std::vector<int>& MasterData::VipDropMoneyOfStage() {
    return Current().vipDropMoneyOfStage;
}
const std::vector<std::vector<int>>& MasterData::CustomerOfStage() {
    return Current().customerOfStage;
}
const std::vector<std::vector<int>>& MasterData::DirtyOfStage() {
    return Current().dirtyOfStage;
}
const std::vector<std::vector<OpenConditionArea>>& MasterData::AreaOfStage() {
    return Current().areaOfStage;
}
const std::vector<std::vector<OpenConditionBed>>& MasterData::BedOfStage() {
    return Current().bedOfStage;
}
const std::vector<std::vector<OpenConditionAssistant>>& MasterData::AssistantOfStage() {
    return Current().assistantOfStage;
}
const std::vector<float>& MasterData::PlayerSpeedOfGrade() {
    return Current().playerSpeed;
}
const std::vector<int>& MasterData::PlayerMaxStocksOfGrade() {
    return Current().playerMaxStocks;
}
const std::vector<int>& MasterData::PlayerMaxStackHeightOfGrade() {
    return Current().playerMaxStackHeight;
}
const std::vector<float>& MasterData::PlayerStockTimeOfGrade() {
    return Current().playerStockTime;
}
const std::vector<float>& MasterData::AssistantSpeedOfGrade() {
    return Current().assistantSpeed;
}
const std::vector<int>& MasterData::AssistantMaxStocksOfGrade() {
    return Current().assistantMaxStocks;
}
const std::vector<int>& MasterData::AssistantMaxStackHeightOfGrade() {
    return Current().assistantMaxStackHeight;
}
const std::vector<float>& MasterData::AssistantStockTimeOfGrade() {
    return Current().assistantStockTime;
}
const std::vector<MasterData::ShopItem>& MasterData::PlayerSpeedOfShop() {
    return Current().playerSpeedShop;
}
const std::vector<MasterData::ShopItem>& MasterData::PlayerMaxStockOfShop() {
    return Current().playerMaxStockShop;
}
const std::vector<MasterData::ShopItem>& MasterData::PlayerStockTimeOfShop() {
    return Current().playerStockTimeShop;
}
const std::vector<MasterData::ShopItem>& MasterData::AssistantSpeedOfShop() {
    return Current().assistantSpeedShop;
}
const std::vector<MasterData::ShopItem>& MasterData::AssistantMaxStockOfShop() {
    return Current().assistantMaxStockShop;
}
const std::vector<MasterData::ShopItem>& MasterData::AssistantStockTimeOfShop() {
    return Current().assistantStockTimeShop;
}
