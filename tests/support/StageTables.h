#pragma once

// The game's nine tables as a test writes them: rows of the game's own row types
// (game/data/MasterRecords.h), one list per table, written as the game's table files are. A
// test starts from OneStage() and changes only the rows it is about; a table added to the game
// gets its list and its default here, and every stage test writes it from then on.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "game/data/MasterRecords.h"

namespace test {

struct StageTables {
    std::vector<Stage> stages;
    std::vector<CustomerPattern> customerPatterns;
    std::vector<DirtyPattern> dirtyPatterns;
    std::vector<OpenConditionAreaMaster> areas;
    std::vector<OpenConditionBedMaster> beds;
    std::vector<OpenConditionAssistantMaster> assistants;
    std::vector<PlayerGrade> playerGrades;
    std::vector<AssistantGrade> assistantGrades;
    std::vector<GameShop> shop;

    // A small first stage: a sales goal of 100 (guests pay 10, VIPs 25 and drop 40, no VIP
    // calls), guest look 1 and dirt look 0, one central area (1, free) leading to the selling
    // point (9, 10 to open), no beds, no assistant slots, one character grade (speed 4, 10 in
    // the backpack in columns of 5, 0.1 s a pick-up), one assistant grade (speed 2), no shop.
    static StageTables OneStage() {
        StageTables t;
        t.stages = {{.stageNumber = 1,
                     .goalMoneyNumber = 100,
                     .vipRate = 0,
                     .customerMoney = 10,
                     .vipCustomerMoney = 25,
                     .vipDropMoney = 40}};
        t.customerPatterns = {{.stageNumber = 1, .pattern = 1}};
        t.dirtyPatterns = {{.stageNumber = 1, .pattern = 0}};
        t.areas = {Area(1, "CentralArea", 1, 9, 0), Area(1, "Goal", 9, 0, 10)};
        t.playerGrades = {
            {.grade = 1, .speed = 4.0f, .maxStocks = 10, .maxStackHeight = 5, .stockTime = 0.1f}};
        t.assistantGrades = {{.grade = 1, .speed = 2.0f}};
        return t;
    }

    // Rows as the tables spell them.
    static OpenConditionAreaMaster Area(int stage, std::string type, int areaNum, int nextArea,
                                        int openMoney) {
        return {.stageNumber = stage,
                .type = std::move(type),
                .areaNum = areaNum,
                .nextArea = nextArea,
                .openMoney = openMoney};
    }
    static OpenConditionBedMaster Bed(int stage, int belongArea, int order, int openMoney) {
        return {.stageNumber = stage,
                .type = "Bed",
                .belongArea = belongArea,
                .order = order,
                .openMoney = openMoney};
    }
    static OpenConditionAssistantMaster Slot(int stage, int belongArea, int order, int openMoney) {
        return {.stageNumber = stage,
                .type = "CentralAssistant",
                .belongArea = belongArea,
                .order = order,
                .openMoney = openMoney};
    }

    // Calls visit(table name, rows) for each table, the name being its file's under
    // TextAssets/Master.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        visit("stages", stages);
        visit("customerPattern", customerPatterns);
        visit("dirtyPattern", dirtyPatterns);
        visit("openConditionArea", areas);
        visit("openConditionBed", beds);
        visit("openConditionAssistant", assistants);
        visit("playerGrades", playerGrades);
        visit("assistantGrades", assistantGrades);
        visit("gameShopTargets", shop);
    }
};

// A table file's text: {"payload":[rows]}.
template <class Row>
std::string TableText(const std::vector<Row>& rows) {
    return R"({"payload":)" + engine::ToJson(rows) + "}";
}
template <class Row>
std::string TableText(std::initializer_list<Row> rows) {
    return TableText(std::vector<Row>(rows));
}

// Every table of `tables` as <master>/<name>.json.
inline void WriteStageTables(const std::filesystem::path& master, const StageTables& tables) {
    std::filesystem::create_directories(master);
    tables.ForEach([&](const char* name, const auto& rows) {
        std::ofstream(master / (std::string(name) + ".json")) << TableText(rows);
    });
}

}  // namespace test
