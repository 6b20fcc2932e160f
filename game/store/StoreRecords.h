#pragma once

// The records of the saved game, written as compact JSON into the key-value store. Fields are
// stored in the order they are declared here, a base record's fields first. Records that the
// game's components hold on to (the player, each assistant, each unlock condition, the shop and
// the guest spawner flags) are shared: replacing one in the store leaves a holder with the old
// record, and changing a field changes it for everyone who holds it.

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/JsonRecord.h"

namespace Store {

// What one carrier (the character or an assistant) has on it.
struct PlayerStock {
    static constexpr int MaxMoney = 99999;  // what a carrier can hold; also the loader's limit of any count

    int money = 0;                // kept within 0 .. MaxMoney by the carrier
    std::vector<int> fieldItems;  // count per field item, in ItemTypeExtension::FieldItemTypes order
};
MOTEL_RECORD(PlayerStock, money, fieldItems)

struct PlayerState {
    static constexpr int MaxGrade = 3;  // the highest backpack

    std::shared_ptr<PlayerStock> stock;  // none until the store fills it in
    int maxTotalStock = 0;
    int grade = 0;  // 0 .. MaxGrade
    int moveSpeedGrade = 0;
    int stockTimeGrade = 0;
    int maxStockGrade = 0;
    std::vector<int> soldDonuts;  // always empty
    std::vector<int> soldItems;   // units sold this stage, per entry of ItemTypeExtension::ItemTypes
};
MOTEL_RECORD(PlayerState, stock, maxTotalStock, grade, moveSpeedGrade, stockTimeGrade, maxStockGrade,
             soldDonuts, soldItems)

struct AssistantState {
    std::shared_ptr<PlayerStock> stock;
    int maxTotalStock = 0;
    int grade = 0;
    int moveSpeedGrade = 0;
    int stockTimeGrade = 0;
    int maxStockGrade = 0;
};
MOTEL_RECORD(AssistantState, stock, maxTotalStock, grade, moveSpeedGrade, stockTimeGrade, maxStockGrade)

struct Stock {
    std::vector<int> sources;
    int processing = 0;
    int distributions = 0;
};
MOTEL_RECORD(Stock, sources, processing, distributions)

// What has been paid into something the player buys in steps.
struct BaseContributableState {
    int maxGrade = 0;
    int grade = 0;
    std::vector<int> contributions;
};
MOTEL_RECORD(BaseContributableState, maxGrade, grade, contributions)

struct BaseFactoryState : BaseContributableState {
    bool isActive = false;
    Stock stock;
};
MOTEL_RECORD_DERIVED(BaseFactoryState, BaseContributableState, isActive, stock)

// One unlock condition of the stage (an area, a bed or an assistant slot).
struct OpenConditionState : BaseFactoryState {};
MOTEL_RECORD_DERIVED(OpenConditionState, BaseFactoryState)

struct GameShopState {
    int maxStage = 0;  // highest one-based stage number started
};
MOTEL_RECORD(GameShopState, maxStage)

struct CustomerMoveState {
    bool isTutorial = false;  // the VIP guest introduction is pending or running
    bool vipEnable = false;
};
MOTEL_RECORD(CustomerMoveState, isTutorial, vipEnable)

}  // namespace Store
