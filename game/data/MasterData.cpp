#include "game/data/MasterData.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/storage/Resources.h"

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
std::shared_ptr<const Tables> g_current = std::make_shared<Tables>();
std::shared_ptr<const Tables> g_previous;

const Tables& Current() {
    return *g_current;
}

template <class Row>
std::vector<Row> ReadTable(const char* resourcePath) {
    const std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
    if (!text) throw std::runtime_error(std::string(resourcePath) + ": the table is missing");
    return engine::ReadJsonPayload<Row>(*text, resourcePath);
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
void ReadGrades(const char* resourcePath, std::vector<float>& speed, std::vector<int>& maxStocks,
                std::vector<int>& maxStackHeight, std::vector<float>& stockTime) {
    const auto rows =
        KeptAndSorted(ReadTable<Grade>(resourcePath), [](const Grade& row) { return row.grade; });
    for (const Grade& row : rows) {
        speed.push_back(row.speed);
        maxStocks.push_back(row.maxStocks);
        maxStackHeight.push_back(row.maxStackHeight);
        stockTime.push_back(row.stockTime);
    }
}

}  // namespace

void MasterData::Load() {
    auto t = std::make_shared<Tables>();

    const auto stages = KeptAndSorted(ReadTable<Stage>("TextAssets/Master/stages"),
                                      [](const Stage& row) { return row.stageNumber; });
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

    t->customerOfStage = PerStage(ReadTable<CustomerPattern>("TextAssets/Master/customerPattern"), stageCount,
                                  [](const CustomerPattern& row) { return row.pattern; });
    t->dirtyOfStage = PerStage(ReadTable<DirtyPattern>("TextAssets/Master/dirtyPattern"), stageCount,
                               [](const DirtyPattern& row) { return row.pattern; });
    t->areaOfStage = PerStage(ReadTable<OpenConditionAreaMaster>("TextAssets/Master/openConditionArea"),
                              stageCount, [](const OpenConditionAreaMaster& row) {
                                  return OpenConditionArea{row.type,      row.areaNum, row.nextArea,
                                                           row.openMoney, row.isFocus, row.isOpenShop};
                              });
    t->bedOfStage = PerStage(ReadTable<OpenConditionBedMaster>("TextAssets/Master/openConditionBed"),
                             stageCount, [](const OpenConditionBedMaster& row) {
                                 return OpenConditionBed{row.type, row.belongArea, row.order, row.openMoney};
                             });
    t->assistantOfStage =
        PerStage(ReadTable<OpenConditionAssistantMaster>("TextAssets/Master/openConditionAssistant"),
                 stageCount, [](const OpenConditionAssistantMaster& row) {
                     return OpenConditionAssistant{row.type,      row.belongArea, row.order,
                                                   row.openMoney, row.isFocus,    row.isOpenShop};
                 });

    ReadGrades<PlayerGrade>("TextAssets/Master/playerGrades", t->playerSpeed, t->playerMaxStocks,
                            t->playerMaxStackHeight, t->playerStockTime);
    ReadGrades<AssistantGrade>("TextAssets/Master/assistantGrades", t->assistantSpeed, t->assistantMaxStocks,
                               t->assistantMaxStackHeight, t->assistantStockTime);

    auto shop = ReadTable<GameShop>("TextAssets/Master/gameShopTargets");
    std::erase_if(shop, [](const GameShop& row) { return row.minStageNumber <= 0; });
    std::stable_sort(shop.begin(), shop.end(),
                     [](const GameShop& a, const GameShop& b) { return a.targetGrade < b.targetGrade; });
    const std::pair<const char*, std::vector<ShopItem>*> lines[] = {
        {"PlayerMoveSpeed", &t->playerSpeedShop},         {"PlayerMaxStock", &t->playerMaxStockShop},
        {"PlayerStockTime", &t->playerStockTimeShop},     {"AssistantMoveSpeed", &t->assistantSpeedShop},
        {"AssistantMaxStock", &t->assistantMaxStockShop}, {"AssistantStockTime", &t->assistantStockTimeShop},
    };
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
