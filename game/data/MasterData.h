#pragma once

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "game/data/MasterRecords.h"

// The game's tuning tables, read from the nine text resources and turned into read-only lists
// indexed by stage (zero-based stage index) or by grade (zero-based grade position). Load runs
// at every stage set-up and replaces every list as a whole.
class MasterData {
public:
    // (item index, required count): an item index is a position in ItemTypeExtension::ItemTypes.
    using SalesGoal = std::vector<std::pair<int, int>>;
    // (min stage number, price, target grade) of one shop row.
    using ShopItem = std::tuple<int, int, int>;

    static constexpr int MaxSourceTypesCountOfOpenConditions = 1;
    // What the stage scene offers the patterns: normal guest looks (customer patterns 1 ..
    // this) and the dirt looks of every bed (dirt patterns 0 .. this - 1).
    static constexpr int CustomerPatternCount = 3;
    static constexpr int DirtyPatternCount = 3;

    // Reads all nine tables and checks their values (docs/game-data.md lists the rules). A
    // missing table, a text that is not JSON, a table without its "payload" or a value the game
    // cannot use throws engine::JsonError or std::runtime_error, naming the resource, the row,
    // the field and its line and column; the lists are then left as they were.
    static void Load();

    static int TotalStageCount();
    static const std::vector<SalesGoal>& SalesGoalOfStage();
    static const std::vector<int>& VipRateOfStage();
    static const std::vector<int>& CustomerMoneyOfStage();
    static const std::vector<int>& VipCustomerMoneyOfStage();
    static const std::vector<int>& VipDropMoneyOfStage();
    static const std::vector<std::vector<int>>& CustomerOfStage();
    static const std::vector<std::vector<int>>& DirtyOfStage();
    static const std::vector<std::vector<OpenConditionArea>>& AreaOfStage();
    static const std::vector<std::vector<OpenConditionBed>>& BedOfStage();
    static const std::vector<std::vector<OpenConditionAssistant>>& AssistantOfStage();

    static const std::vector<float>& PlayerSpeedOfGrade();
    static const std::vector<int>& PlayerMaxStocksOfGrade();
    static const std::vector<int>& PlayerMaxStackHeightOfGrade();
    static const std::vector<float>& PlayerStockTimeOfGrade();
    static const std::vector<float>& AssistantSpeedOfGrade();
    static const std::vector<int>& AssistantMaxStocksOfGrade();
    static const std::vector<int>& AssistantMaxStackHeightOfGrade();
    static const std::vector<float>& AssistantStockTimeOfGrade();

    static const std::vector<ShopItem>& PlayerSpeedOfShop();
    static const std::vector<ShopItem>& PlayerMaxStockOfShop();
    static const std::vector<ShopItem>& PlayerStockTimeOfShop();
    static const std::vector<ShopItem>& AssistantSpeedOfShop();
    static const std::vector<ShopItem>& AssistantMaxStockOfShop();
    static const std::vector<ShopItem>& AssistantStockTimeOfShop();

    // The entry of a per-stage or per-grade list, or an out-of-range error naming `argument`
    // ("stage", "grade").
    template <class List>
    static const typename List::value_type& At(const List& list, int index, const char* argument) {
        if (index < 0 || index >= static_cast<int>(list.size())) {
            throw engine::ArgumentOutOfRangeException(
                argument, std::to_string(index) + " of " + std::to_string(list.size()));
        }
        return list[static_cast<std::size_t>(index)];
    }
};
