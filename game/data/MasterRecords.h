#pragma once

// The rows of the game's nine tables (assets/TextAssets/Master/*.json) and the per-stage records
// made from the unlock tables. A key missing from a row leaves its field at the default below.

#include <string>

#include "engine/storage/JsonRecord.h"

// One stage: its sales goal and what its guests pay.
struct Stage {
    int stageNumber = 0;  // one-based; rows with 0 or less are ignored
    int goalMoneyNumber = 0;
    int vipRate = 0;  // percent chance that a bed made dirty calls a VIP guest
    int customerMoney = 0;
    int vipCustomerMoney = 0;
    int vipDropMoney = 0;
};
MOTEL_RECORD(Stage, stageNumber, goalMoneyNumber, vipRate, customerMoney, vipCustomerMoney, vipDropMoney)

// A normal guest look that may come on a stage (one-based position in the scene's list).
struct CustomerPattern {
    int stageNumber = 0;
    int pattern = 0;
};
MOTEL_RECORD(CustomerPattern, stageNumber, pattern)

// A dirt look a bed may show on a stage (position in the bed's list of dirt models).
struct DirtyPattern {
    int stageNumber = 0;
    int pattern = 0;
};
MOTEL_RECORD(DirtyPattern, stageNumber, pattern)

struct OpenConditionAreaMaster {
    int stageNumber = 0;
    std::string type;  // "CentralArea" or "Goal"
    int areaNum = 0;
    int nextArea = 0;
    int openMoney = 0;
    bool isFocus = false;
    bool isOpenShop = false;
};
MOTEL_RECORD(OpenConditionAreaMaster, stageNumber, type, areaNum, nextArea, openMoney, isFocus, isOpenShop)

struct OpenConditionBedMaster {
    int stageNumber = 0;
    std::string type;  // "Bed"
    int belongArea = 0;
    int order = 0;  // one-based slot within the area, left to right
    int openMoney = 0;
};
MOTEL_RECORD(OpenConditionBedMaster, stageNumber, type, belongArea, order, openMoney)

struct OpenConditionAssistantMaster {
    int stageNumber = 0;
    std::string type;  // "CentralAssistant"
    int belongArea = 0;
    int order = 0;
    int openMoney = 0;
    bool isFocus = false;
    bool isOpenShop = false;
};
MOTEL_RECORD(OpenConditionAssistantMaster, stageNumber, type, belongArea, order, openMoney, isFocus,
             isOpenShop)

// The per-stage records: the master rows without their stage number.
struct OpenConditionArea {
    std::string type;
    int areaNum = 0;
    int nextArea = 0;
    int openMoney = 0;
    bool isFocus = false;
    bool isOpenShop = false;

    friend bool operator==(const OpenConditionArea&, const OpenConditionArea&) = default;
};

struct OpenConditionBed {
    std::string type;
    int belongArea = 0;
    int order = 0;
    int openMoney = 0;

    friend bool operator==(const OpenConditionBed&, const OpenConditionBed&) = default;
};

struct OpenConditionAssistant {
    std::string type;
    int belongArea = 0;
    int order = 0;
    int openMoney = 0;
    bool isFocus = false;
    bool isOpenShop = false;

    friend bool operator==(const OpenConditionAssistant&, const OpenConditionAssistant&) = default;
};

struct PlayerGrade {
    int grade = 0;  // one-based; rows with 0 or less are ignored
    float speed = 0.0f;
    int maxStocks = 0;
    int maxStackHeight = 0;
    float stockTime = 0.0f;
};
MOTEL_RECORD(PlayerGrade, grade, speed, maxStocks, maxStackHeight, stockTime)

struct AssistantGrade {
    int grade = 0;
    float speed = 0.0f;
    int maxStocks = 0;
    int maxStackHeight = 0;
    float stockTime = 0.0f;
};
MOTEL_RECORD(AssistantGrade, grade, speed, maxStocks, maxStackHeight, stockTime)

// One upgrade on sale.
struct GameShop {
    int minStageNumber = 0;  // one-based stage from which it is offered; 0 or less: ignored
    int price = 0;
    std::string target;   // the upgrade line, e.g. "PlayerMoveSpeed"
    int targetGrade = 0;  // one-based grade it leads to
};
MOTEL_RECORD(GameShop, minStageNumber, price, target, targetGrade)
