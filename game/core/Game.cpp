/*
 * Builds one stage from the master tables and the saved progress, then runs it until its sales
 * goal is met. Awake goes through SetUpStage, which loads tables and store, fills the object
 * pools, lays out areas, beds and assistant slots, links them and starts the regular saves. Start
 * shows the goal and hands control to the player; Update polls the sold counts until ClearStage
 * stores the next stage index and a panel reloads. The rest serves other objects during play:
 * pooled items and guests, camera focus, effects, assistant grades and panels.
 */
#include "game/core/Game.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/assistants/Assistant.h"
#include "game/core/Cashier.h"
#include "game/core/Goal.h"
#include "game/core/Helper.h"
#include "game/core/ItemTypeExtension.h"
#include "game/core/ObjectPoolManager.h"
#include "game/data/MasterData.h"
#include "game/economy/Collectable.h"
#include "game/economy/FieldSet.h"
#include "game/economy/OpenConditionController.h"
#include "game/economy/SalesGoalBalloon.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/player/PlayerMove.h"
#include "game/publishing/PlayEventTracker.h"
#include "game/shop/GameShopPanel.h"
#include "game/sound/Sound.h"
#include "game/store/ConfigStore.h"
#include "game/store/PermanentStore.h"
#include "game/ui/AddMoneyEffect.h"
#include "game/ui/ConfigPanel.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/GameStartPanel.h"
#include "game/ui/PlayerStockPanel.h"

namespace {

constexpr const char* kLog = "game";

constexpr int kItemsPerFieldItem = 100;
constexpr int kMoneyPackages = 100;
constexpr int kGuestsPerTemplate = 20;

const engine::Vector3 kOrigin{0.0f};

engine::Quaternion NoRotation() {
    return engine::QuaternionIdentity();
}

// Effects are authored with their cones along +Z; turned like this they point up.
engine::Quaternion EffectRotation() {
    return engine::Euler(-90.0f, 0.0f, 0.0f);
}

// The scene must give the set-up what it builds with; a missing piece is the scene's bug.
template <class T>
T& Required(T* value, const char* field) {
    if (!value) engine::Misuse(std::string("the stage scene gives Game no '") + field + "'");
    return *value;
}

const engine::Template& RequiredTemplate(const engine::Template& value, const char* field) {
    if (!value.IsValid()) engine::Misuse(std::string("the stage scene gives Game no '") + field + "'");
    return value;
}

// A null object and a missing component end in the same error, so callers can pass on the result
// of a failed lookup, as the search for the slot's "Assistant" does.
template <class T>
T& ComponentOf(engine::GameObject* object, const char* what) {
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) {
        // Appended, not `std::string(what) + "..."`: GCC 12 with the precompiled header takes that
        // temporary for an array it writes past (a false -Warray-bounds).
        std::string message = what;
        message += " has no component the set-up needs";
        engine::Misuse(message);
    }
    return *component;
}

// "openConditionArea row 3 of stage 2 has type \"Lobby\"": which row stopped the set-up.
engine::ArgumentOutOfRangeException BadRowType(const char* table, std::size_t row, int stageIndex,
                                               const std::string& type) {
    // Indexes are zero-based in the code and one-based in the message: row index 2 at stage index
    // 1 reads as row 3 of stage 2. The exception is only built here; the caller throws it.
    return engine::ArgumentOutOfRangeException(
        "type", std::string("TextAssets/Master/") + table + " row " + std::to_string(row + 1) + " of stage " +
                    std::to_string(stageIndex + 1) + " has type \"" + type + "\"");
}

// The rows of one area, in a stable order of their `order`.
template <class Row>
std::vector<std::size_t> RowsOfArea(const std::vector<Row>& rows, int areaNum) {
    // Indexes are returned instead of rows, so that an error about a picked row can still name its
    // place in the whole table.
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].belongArea == areaNum) picked.push_back(i);
    }
    std::stable_sort(picked.begin(), picked.end(),
                     [&](std::size_t a, std::size_t b) { return rows[a].order < rows[b].order; });
    return picked;
}

}  // namespace

Game::Game() {
    // SetUpStage asks for the repeated save by this very string, so the two must stay the same.
    RegisterMethod("SavePermanentStore", [this] { SavePermanentStore(); });
}

const std::vector<ItemType>& Game::ItemTypes() {
    return ItemTypeExtension::ItemTypes();
}

const std::vector<ItemType>& Game::FieldItemTypes() {
    return ItemTypeExtension::FieldItemTypes();
}

void Game::Awake() {
    // A stage that cannot be built cannot be played: the program shows why (naming the table and
    // the place) instead of running a half-built stage. What was made so far stays.
    try {
        SetUpStage();
    } catch (const std::exception& error) {
        engine::Application::ReportFatalError(std::string("the stage could not be set up: ") + error.what());
    }
}

void Game::OnApplicationPause(bool paused) {
    if (paused && _savesProgress) Store::PermanentStore::Instance().Save();
}

void Game::OnApplicationQuit() {
    if (_savesProgress) Store::PermanentStore::Instance().Save();
}

void Game::SaveProgressNow() {
    if (_savesProgress) Store::PermanentStore::Instance().SaveNow();
}

void Game::SavePermanentStore() {
    Store::PermanentStore::Instance().Save();
}

// The numbered order matters: the tables and the store must be loaded before the stage index can
// pick any rows, the item types must be known before the pools are filled, and the areas must
// exist before the goal is placed and the links are drawn. An exception at any step ends in Awake
// and leaves the later steps undone.
void Game::SetUpStage() {
    using Store::PermanentStore;

    // 1. Room for the stage's tweens, before anything starts one.
    engine::Tweens::SetCapacity(200, 200);
    engine::Tweens::Init();
    engine::Tweens::SetCapacity(256, 128);

    // 2.-5. Tables, settings, music, progress.
    MasterData::Load();
    Store::ConfigStore::Instance().LoadFromPrefs();
    Sound::PlayBGM(BGM::Shop);
    _permanentStore = &PermanentStore::Instance();
    _permanentStore->LoadFromPrefs();
    const int s = _permanentStore->stageIndex;

    // 6. The stage's lists; a stage outside any of them stops here.
    const auto& areaRows = MasterData::At(MasterData::AreaOfStage(), s, "stage");
    const auto& bedRows = MasterData::At(MasterData::BedOfStage(), s, "stage");
    const auto& assistantRows = MasterData::At(MasterData::AssistantOfStage(), s, "stage");
    // The result is dropped; the call only makes a stage without a row fail here, before
    // LayOutStage indexes this table without a check. The VIP rates below are handled the same
    // way.
    MasterData::At(MasterData::DirtyOfStage(), s, "stage");
    const auto& customerPatterns = MasterData::At(MasterData::CustomerOfStage(), s, "stage");
    const int customerMoney = MasterData::At(MasterData::CustomerMoneyOfStage(), s, "stage");
    MasterData::At(MasterData::VipRateOfStage(), s, "stage");
    const int stageVipCustomerMoney = MasterData::At(MasterData::VipCustomerMoneyOfStage(), s, "stage");
    const int vipDropMoney = MasterData::At(MasterData::VipDropMoneyOfStage(), s, "stage");

    // 7. How long the saved lists must be for this stage.
    PermanentStore::SetItemTypesCount(static_cast<int>(ItemTypeExtension::ItemTypes().size()));
    PermanentStore::SetFieldItemTypesCount(static_cast<int>(ItemTypeExtension::FieldItemTypes().size()));
    PermanentStore::SetAreaOpenConditionCount(static_cast<int>(areaRows.size()));
    PermanentStore::SetBedOpenConditionCount(static_cast<int>(bedRows.size()));
    PermanentStore::SetAssistantOpenConditionCount(static_cast<int>(assistantRows.size()));
    PermanentStore::SetMaxAssistantsCount(static_cast<int>(assistantRows.size()));

    // 8.-10. A new stage starts afresh; carried field items never survive a stage start.
    if (!_permanentStore->stageIsInitialized) _permanentStore->InitializeStage();
    _nowStageNum = s + 1;
    if (_permanentStore->gameShope->maxStage < _nowStageNum)
        _permanentStore->gameShope->maxStage = _nowStageNum;
    _permanentStore->ResetPlayerStock();
    // The stage's fresh records go to disk now, so a game killed in its first second starts
    // this stage as it was loaded.
    _permanentStore->SaveNow();

    // 11. Only the servers of the stage's field items stand.
    for (engine::GameObject* server : itemServers) {
        if (server) server->SetActive(false);
    }
    targetItemTypes = {};
    for (ItemType itemType : MasterData::At(_stageItemList, s, "stage").List) {
        // Types that are not field items are left out, so `targetItemTypes` holds field items
        // alone; FillPools stocks from it and LayOutStage draws each bed's wish from it.
        if (!ItemTypeExtension::IsFieldItem(itemType)) continue;
        targetItemTypes.push_back(itemType);
        const int index = ItemTypeExtension::GetFieldItemIndex(itemType);
        if (index < static_cast<int>(itemServers.size()) && itemServers[static_cast<std::size_t>(index)]) {
            itemServers[static_cast<std::size_t>(index)]->SetActive(true);
        }
    }

    // 12. The pools, filled before play.
    FillPools();

    // 13. What guests pay and drop.
    _customerPatternList = customerPatterns;
    Cashier& counter = Required(cashier, "cashier");
    counter.customerMoney = customerMoney;
    counter.vipCustomerMoney = stageVipCustomerMoney;
    // Two amounts go by the same name. The counter's `vipCustomerMoney` is what a VIP pays there,
    // while this one is what the money package dropped by a VIP holds; InstantiateMoneyPackage
    // puts it into the package.
    vipCustomerMoney = vipDropMoney;

    // 14.-16. The line of areas, the selling point one spacing beyond it, and what hides what.
    const int goalAreaNum = LayOutStage(s);
    engine::Transform& areaParent = Required(centralAreaParent, "centralAreaParent");
    engine::GameObject& goalObject = Required(goalObj, "goalObj");
    // The areas stand at 0, -1, -2 spacings along z, so with three of them the selling point lands
    // at -3. LayOutStage has to run first, since the size of `areaList` gives the place.
    goalObject.GetTransform()->SetParent(&areaParent, false);
    goalObject.GetTransform()->SetLocalPosition(
        engine::Vector3(0.0f, 0.0f, -centralAreasDistance * static_cast<float>(areaList.size())));
    LinkAreas(goalAreaNum);

    // 17.-19.
    if (PermanentStore::Instance().customerMove->vipEnable) OpenVip();
    SkinStage(s);
    InvokeRepeating("SavePermanentStore", 1.0f, 1.0f);
    // Set last, so that pause, quit and SaveProgressNow write only once the whole stage stands.
    _savesProgress = true;
}

// Makes the stock of every pool and switches it all off together at the end. The objects stay on
// until then: a pool that hands out switched-off objects again would otherwise return the same one
// on each request. Needs `targetItemTypes`, so that only items the stage uses are made.
void Game::FillPools() {
    std::vector<engine::Ref<engine::GameObject>> made;
    auto make = [&made](const engine::Template& original, engine::Transform* pool, int count,
                        const engine::Quaternion& rotation) {
        for (int i = 0; i < count; ++i) {
            made.emplace_back(ObjectPoolManager::InstObjInPool(original, pool, kOrigin, rotation));
        }
    };

    _collectableItemPool = ObjectPoolManager::GetObjectPool("CollectableItemPool")->GetTransform();
    for (ItemType itemType : targetItemTypes) {
        // The field item index picks the template here exactly as in InstantiateCollectable, so an
        // entry missing from the scene is found at set-up and not at the first pick-up.
        const auto index = static_cast<std::size_t>(ItemTypeExtension::GetFieldItemIndex(itemType));
        if (index >= fieldItemTemplates.size()) {
            engine::Misuse("the stage scene gives Game no 'fieldItemTemplates' entry for field item " +
                           std::to_string(index + 1));
        }
        const engine::Template& original = RequiredTemplate(fieldItemTemplates[index], "fieldItemTemplates");
        make(original, _collectableItemPool.Get(), kItemsPerFieldItem, NoRotation());
    }
    make(RequiredTemplate(moneyPackageTemplate, "moneyPackageTemplate"), _collectableItemPool.Get(),
         kMoneyPackages, NoRotation());

    _customerPool = ObjectPoolManager::GetObjectPool("CustomerPool")->GetTransform();
    // Normal and VIP guests share one pool, from which TakeCustomer draws both. Three normal and
    // two VIP templates make 100 guests.
    for (const engine::Template& original : customerTemplates) {
        make(RequiredTemplate(original, "customerTemplates"), _customerPool.Get(), kGuestsPerTemplate,
             NoRotation());
    }
    for (const engine::Template& original : vipCustomerTemplates) {
        make(RequiredTemplate(original, "vipCustomerTemplates"), _customerPool.Get(), kGuestsPerTemplate,
             NoRotation());
    }

    _effectrPool = ObjectPoolManager::GetObjectPool("EffectrPool")->GetTransform();
    make(RequiredTemplate(activatedParticle, "activatedParticle"), _effectrPool.Get(), 5, EffectRotation());
    make(RequiredTemplate(gradeUpParticle, "gradeUpParticle"), _effectrPool.Get(), 5, EffectRotation());
    make(RequiredTemplate(customerParticle, "customerParticle"), _effectrPool.Get(), 10, EffectRotation());
    make(RequiredTemplate(activatedAreaParticle, "activatedAreaParticle"), _effectrPool.Get(), 5,
         EffectRotation());
    make(RequiredTemplate(addMoneyEffect, "addMoneyEffect"), _effectrPool.Get(), 5, NoRotation());

    for (const auto& object : made) {
        if (object) object->SetActive(false);
    }
}

// Makes the stage's areas with their beds and assistant slots from the table rows, and returns the
// area number of the Goal row, or 0 when there is none. Areas, beds and slots are each numbered
// through the whole stage, and these numbers are the open-condition indexes their controllers get.
// The tables are indexed unchecked, so SetUpStage must have tested the stage first.
int Game::LayOutStage(int s) {
    const auto& areaRows = MasterData::AreaOfStage()[static_cast<std::size_t>(s)];
    const auto& bedRows = MasterData::BedOfStage()[static_cast<std::size_t>(s)];
    const auto& assistantRows = MasterData::AssistantOfStage()[static_cast<std::size_t>(s)];
    // The beds keep this pointer, so the table row has to stay in place as long as they live.
    const std::vector<int>* dirtyPatterns = &MasterData::DirtyOfStage()[static_cast<std::size_t>(s)];
    const auto vipRate = static_cast<float>(MasterData::VipRateOfStage()[static_cast<std::size_t>(s)]);
    const std::shared_ptr<engine::Material> fieldMaterial =
        s < static_cast<int>(fildMaterials.size()) ? fildMaterials[static_cast<std::size_t>(s)] : nullptr;

    engine::Transform& areaParent = Required(centralAreaParent, "centralAreaParent");
    engine::Transform& assistantsParent = Required(centralAssistantsParent, "centralAssistantsParent");
    const engine::Template& areaTemplate = RequiredTemplate(centralAreaTemplate, "centralAreaTemplate");

    bedList.clear();
    assistantList.clear();
    areaList.clear();
    int k = 0;  // central areas made
    int b = 0;  // index of the area's first bed
    int a = 0;  // next assistant index
    int g = 0;  // the selling point's area number

    for (std::size_t row = 0; row < areaRows.size(); ++row) {
        const OpenConditionArea& areaRow = areaRows[row];
        if (areaRow.type == "Goal") {
            // The Goal row makes no area and does not move `k` on, so the areas stay evenly spaced
            // wherever that row stands in the table.
            g = areaRow.areaNum;
            continue;
        }
        if (areaRow.type != "CentralArea") throw BadRowType("openConditionArea", row, s, areaRow.type);

        engine::GameObject* areaObject = engine::Instantiate(areaTemplate, kOrigin, NoRotation());
        areaObject->GetTransform()->SetParent(&areaParent, true);
        areaObject->GetTransform()->SetLocalPosition(
            engine::Vector3(0.0f, 0.0f, -centralAreasDistance * static_cast<float>(k)));
        auto& area = ComponentOf<OpenConditionController>(areaObject, "centralAreaTemplate");
        area.SetOpenConditionIndex(k);
        area.SetAreaNum(areaRow.areaNum);
        area.SetOpenMoney(areaRow.openMoney);
        // The lists are emptied because the entries are pushed on below, and by LinkAreas once
        // every area exists.
        area.SetNextAreas({});
        area.SetEffectTransforms({});
        area.SetNextAreaFocusTransforms({});
        if (fieldMaterial) {
            for (FieldSet* fieldSet : area.fieldSets) {
                if (fieldSet) fieldSet->ChangeFieldMaterial(fieldMaterial);
            }
        }
        if (areaRow.isOpenShop) {
            engine::GameObject& shop = Required(gameShop, "gameShop");
            area.NextAreas().push_back(&shop);
            area.EffectTransforms().push_back(shop.GetTransform());
            area.NextAreaFocusTransforms().push_back(shop.GetTransform());
        }

        // Beds, centred on the area's axis, one bed spacing apart.
        const std::vector<std::size_t> beds = RowsOfArea(bedRows, areaRow.areaNum);
        const int n = static_cast<int>(beds.size());
        // Integer halves give the leftmost bed. With a spacing of 2, three beds start at -(1 * 2)
        // = -2 and stand at -2, 0, 2; four start at -(2 * 2 - 1) = -3 and stand at -3, -1, 1, 3.
        const float x0 = n % 2 == 1
                             ? -static_cast<float>(n / 2) * centralBedDistance
                             : -(static_cast<float>(n / 2) * centralBedDistance - centralBedDistance / 2.0f);
        engine::Transform& bedParent =
            Required(area.completeModelTransform, "centralAreaTemplate's completeModelTransform");
        ++k;
        for (int j = 0; j < n; ++j) {
            const std::size_t bedRowIndex = beds[static_cast<std::size_t>(j)];
            const OpenConditionBed& bedRow = bedRows[bedRowIndex];
            if (bedRow.type != "Bed") throw BadRowType("openConditionBed", bedRowIndex, s, bedRow.type);

            engine::GameObject* bedObject = engine::Instantiate(RequiredTemplate(bedTemplate, "bedTemplate"),
                                                                kOrigin, NoRotation(), &bedParent);
            // The place comes from the row's `order`, counted from 1, while the index comes from
            // its position in the sorted list. Orders 1 to n fill the centred line; a skipped
            // order leaves a gap, and two equal orders put two beds on one spot.
            bedObject->GetTransform()->SetLocalPosition(
                engine::Vector3(x0 + static_cast<float>(bedRow.order - 1) * centralBedDistance, 0.0f, 0.0f));
            auto& controller = ComponentOf<OpenConditionController>(bedObject, "bedTemplate");
            // Bed indexes run on from area to area: after a first area with three beds (0 to 2)
            // the next one starts at 3. The controller and its bed get the same index.
            controller.SetOpenConditionIndex(b + j);
            controller.SetOpenMoney(bedRow.openMoney);
            controller.SetEffectTransforms({});

            Bed& bed = Required(controller.GetBed(), "bedTemplate's Bed");
            bed.SetIndex(b + j);
            bed.SetIsRecording(isRecordingBed);
            if (targetItemTypes.empty()) {
                throw engine::ArgumentOutOfRangeException(
                    "index", "stage " + std::to_string(s + 1) + " has beds but no field items to clean them");
            }
            bed.SetTargetItemType(targetItemTypes[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(targetItemTypes.size())))]);
            bed.SetVipRate(vipRate);
            bed.dirtyPatterns = dirtyPatterns;

            bedList.push_back(&bed);
            controller.EffectTransforms().push_back(controller.completeModelTransform);
            area.EffectTransforms().push_back(bedObject->GetTransform());
        }
        b += n;

        // Assistant slots, numbered across the whole stage.
        for (std::size_t slotRowIndex : RowsOfArea(assistantRows, areaRow.areaNum)) {
            const OpenConditionAssistant& slotRow = assistantRows[slotRowIndex];
            if (slotRow.type != "CentralAssistant") {
                throw BadRowType("openConditionAssistant", slotRowIndex, s, slotRow.type);
            }
            engine::GameObject* slotObject =
                engine::Instantiate(RequiredTemplate(centralAssistantTemplate, "centralAssistantTemplate"),
                                    kOrigin, NoRotation());
            // Slots hang under one parent of their own, not under their area, and stand in a
            // single line: slot 2 is two spacings along no matter which area it belongs to.
            slotObject->GetTransform()->SetParent(&assistantsParent, true);
            slotObject->GetTransform()->SetLocalPosition(
                engine::Vector3(0.0f, 0.0f, -centralAssistantDistance * static_cast<float>(a)));
            auto& slot = ComponentOf<OpenConditionController>(slotObject, "centralAssistantTemplate");
            slot.SetOpenConditionIndex(a);
            slot.SetOpenMoney(slotRow.openMoney);
            slot.SetNextAreas({});
            slot.SetEffectTransforms({});
            slot.SetNextAreaFocusTransforms({});
            slot.EffectTransforms().push_back(slot.completeModelTransform);
            if (slotRow.isOpenShop) {
                engine::GameObject& shop = Required(gameShop, "gameShop");
                slot.NextAreas().push_back(&shop);
                slot.EffectTransforms().push_back(shop.GetTransform());
                slot.NextAreaFocusTransforms().push_back(shop.GetTransform());
            }

            engine::Transform* assistantObject =
                Required(slot.completeModelTransform, "centralAssistantTemplate's completeModelTransform")
                    .Find("Assistant");
            auto& assistant =
                ComponentOf<Assistant>(assistantObject ? assistantObject->GetGameObject() : nullptr,
                                       "the assistant slot's \"Assistant\"");
            assistant.SetAssistantIndex(a);
            engine::Log::Info(kLog, "assistantCreateIndex" + std::to_string(a));
            if (itemServers.empty() || !itemServers[0]) {
                throw engine::ArgumentOutOfRangeException("index",
                                                          "the stage scene has no first item server");
            }
            assistant.itemServerTransform = itemServers[0]->GetTransform();
            assistantList.push_back(&assistant);

            // Listed as a next area and switched off below, the slot is tied to its area in the
            // same way LinkAreas ties one area to the next.
            area.NextAreas().push_back(slotObject);
            if (slotRow.isFocus) area.NextAreaFocusTransforms().push_back(slotObject->GetTransform());
            area.EffectTransforms().push_back(slotObject->GetTransform());
            slotObject->SetActive(false);
            ++a;
        }

        areaList.emplace_back(&area, areaRow.areaNum, areaRow.nextArea);
    }
    return g;
}

// Turns area numbers into links. With area 1 naming 2, area 2 naming 9 and the Goal row numbered
// 9, area 1 gets area 2, area 2 gets the selling point, and both targets are switched off; area 1,
// which no row names, stays on. A number that neither an area nor the goal carries links nothing.
void Game::LinkAreas(int goalAreaNum) {
    for (const auto& [controller, areaNum, nextArea] : areaList) {
        (void)areaNum;
        if (nextArea == goalAreaNum) {
            controller->NextAreas().push_back(goalObj);
            goalObj->SetActive(false);
            continue;
        }
        for (const auto& [next, nextAreaNum, unused] : areaList) {
            (void)unused;
            if (nextAreaNum != nextArea) continue;
            controller->NextAreas().push_back(next->GetGameObject());
            next->GetGameObject()->SetActive(false);
        }
    }
}

// Puts the stage's materials on what the scene itself holds; the areas made by LayOutStage got
// theirs there. Each list may be shorter than the number of stages, and then the scene's own
// material stays.
void Game::SkinStage(int s) {
    const auto index = static_cast<std::size_t>(s);
    if (index < fildMaterials.size()) {
        for (FieldSet* fieldSet : fieldSets) {
            if (fieldSet) fieldSet->ChangeFieldMaterial(fildMaterials[index]);
        }
        if (goal) {
            for (FieldSet* fieldSet : goal->fieldSets) {
                if (fieldSet) fieldSet->ChangeFieldMaterial(fildMaterials[index]);
            }
        }
    }
    if (index < casherMaterials.size()) {
        for (engine::Renderer* renderer : cashers) {
            if (renderer) renderer->SetSharedMaterial(casherMaterials[index]);
        }
    }
    if (index < groundMaterials.size() && Ground) Ground->SetSharedMaterial(groundMaterials[index]);
}

void Game::OpenVip() {
    for (Bed* bed : bedList) bed->enabledVip = true;
}

// Takes a field item or a money package from the pool and hangs it under `parent`; without a
// parent it stays where the pool put it. It is asked for at the world origin, so placing it is up
// to the caller. Null comes back when the template has no Collectable.
Collectable* Game::InstantiateCollectable(ItemType itemType, engine::Transform* parent, bool withCollider) {
    const engine::Template* original = nullptr;
    if (itemType == ItemType::Money) {
        original = &moneyPackageTemplate;
    } else if (ItemTypeExtension::IsFieldItem(itemType)) {
        original =
            &MasterData::At(fieldItemTemplates, ItemTypeExtension::GetFieldItemIndex(itemType), "itemType");
    } else {
        throw engine::ArgumentOutOfRangeException(
            "itemType", std::to_string(static_cast<int>(itemType)) + " is not an item");
    }
    engine::GameObject* object =
        ObjectPoolManager::InstObjInPool(*original, _collectableItemPool.Get(), kOrigin, NoRotation());
    if (parent) object->GetTransform()->SetParent(parent, true);
    auto* collectable = object->GetComponent<Collectable>();
    if (!withCollider && collectable) collectable->DisableCollider();
    return collectable;
}

Collectable* Game::InstantiateMoneyPackage(engine::Transform* parent, bool withCollider) {
    Collectable* collectable = InstantiateCollectable(ItemType::Money, parent, withCollider);
    // Set on every take, so a reused package holds this stage's amount and not an earlier one.
    if (collectable) collectable->putCount = vipCustomerMoney;
    return collectable;
}

Customer* Game::InstantiateCustomer(engine::Transform* parent, bool withCollider) {
    if (_customerPatternList.empty()) {
        throw engine::ArgumentOutOfRangeException("index", "the stage has no customer patterns");
    }
    // The pattern list works as weights: with 1, 1, 2 the first template is drawn in two of three
    // cases on average.
    const int pattern = _customerPatternList[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(_customerPatternList.size())))];
    // Patterns count from 1 and templates from 0. A pattern of 0 or one past the last template
    // fails in At with an out-of-range error.
    return TakeCustomer(MasterData::At(customerTemplates, pattern - 1, "index"), parent, withCollider);
}

Customer* Game::InstantiateVipCustomer(engine::Transform* parent, bool withCollider) {
    if (vipCustomerTemplates.empty()) {
        throw engine::ArgumentOutOfRangeException("index", "the scene has no VIP guest templates");
    }
    const int index = engine::Random::Range(0, static_cast<int>(vipCustomerTemplates.size()));
    return TakeCustomer(vipCustomerTemplates[static_cast<std::size_t>(index)], parent, withCollider);
}

Customer* Game::TakeCustomer(const engine::Template& original, engine::Transform* parent, bool withCollider) {
    engine::GameObject* object =
        ObjectPoolManager::InstObjInPool(original, _customerPool.Get(), kOrigin, NoRotation());
    if (parent) object->GetTransform()->SetParent(parent, true);
    auto* customer = object->GetComponent<Customer>();
    if (!withCollider && customer) customer->DisableCollider();
    return customer;
}

// ---------------------------------------------------------------------------------------------
// The running stage: the sales goal, clearing, the camera focus, effects and panels.

namespace {

constexpr int kUnwantedPriority = 0;
constexpr int kWantedPriority = 100;
constexpr float kClearPanelDelay = 0.8f;
constexpr float kFocusCallbackDelay = 1.5f;

// GetSalesGoal returns a reference, so the empty goal it falls back on must outlive the call.
const Game::SalesGoal kNoSalesGoal;

// A plain switch, not a count of holders: whichever call comes last decides.
void EnableMove(PlayerMove* playerMove, bool enabled) {
    if (playerMove) playerMove->SetEnabled(enabled);
}

std::size_t SoldIndex(const std::vector<int>& soldItems, int index) {
    if (index < 0 || index >= static_cast<int>(soldItems.size())) {
        throw engine::ArgumentOutOfRangeException("index", "item index " + std::to_string(index) + " of " +
                                                               std::to_string(soldItems.size()) +
                                                               " sold counts");
    }
    return static_cast<std::size_t>(index);
}

}  // namespace

// Goal rows number items in the list of all item types, so they are turned into types here.
// ItemTypeOfTreatmentItemIndex numbers the field items only, and the two indexes must not be
// mixed.
ItemType Game::ItemTypeIndex(int index) {
    return MasterData::At(ItemTypeExtension::ItemTypes(), index, "index");
}

ItemType Game::ItemTypeOfTreatmentItemIndex(int index) {
    return MasterData::At(ItemTypeExtension::FieldItemTypes(), index, "index");
}

const Game::SalesGoal& Game::GetSalesGoal() const {
    return _salesGoal ? *_salesGoal : kNoSalesGoal;
}

void Game::Start() {
    // A stage that could not be set up has shown why; nothing more to run.
    if (!_permanentStore) return;
    PlayEventTracker::SendStartEventToAnalytics(NowStageNum());
    engine::Input::SetMultiTouchEnabled(false);
    InitializeSalesGoal();
    UpdateDisplayCounts();
    SwitchCameraTo(mainCamera);
    // No control while the start panel shows.
    EnableMove(playerMove, false);
    if (gameStartPanel) {
        gameStartPanel->Open(_permanentStore->stageIndex, GetSalesGoal(),
                             [this] { EnableMove(playerMove, true); });
    } else {
        EnableMove(playerMove, true);
    }
}

// Compares the sold counts with the goal once per frame. The flag goes up before ClearStage runs,
// so the clear is carried out once.
void Game::Update() {
    if (!_permanentStore || _stageIsCleared || !AchievedSalesGoal()) return;
    _stageIsCleared = true;
    EnableMove(playerMove, false);
    ClearStage();
}

void Game::InitializeSalesGoal() {
    // Kept as a pointer into the table. ClearStage moves the stored index on, but this still
    // points at the goal of the stage being played, which the clear panel shows.
    _salesGoal = &MasterData::At(MasterData::SalesGoalOfStage(), _permanentStore->stageIndex, "stage");
}

void Game::InitializeSalesGoalBalloon() {
    if (salesGoalBalloon) salesGoalBalloon->Show(static_cast<int>(GetSalesGoal().size()));
    UpdateDisplayCounts();
}

void Game::UpdateDisplayCounts() {
    if (!_permanentStore || !_permanentStore->player) return;
    if (salesGoalBalloon && _salesGoal)
        salesGoalBalloon->UpdateRequiredCounts(AggregateRemainingRequiredItemCounts());
    if (stockPanel && _permanentStore->player->stock)
        stockPanel->UpdateDisplayTexts(*_permanentStore->player->stock);
}

ItemCountList Game::AggregateRemainingRequiredItemCounts() const {
    ItemCountList remains;
    const std::vector<int>& sold = _permanentStore->player->soldItems;
    for (const auto& [index, count] : GetSalesGoal()) {
        // Selling more than asked gives 0, not a negative rest: 10 wanted and 12 sold leaves 0.
        // Finished items stay in the list, so it keeps the goal's length and order.
        remains.emplace_back(ItemTypeIndex(index), std::max(0, count - sold[SoldIndex(sold, index)]));
    }
    return remains;
}

// Percentages by item index: 3 sold of 8 gives 37.5, and 10 of 8 gives 125, cut to 100. Rows that
// ask for nothing are left out, which also avoids a division by zero, so the result can be shorter
// than the goal.
std::vector<std::pair<int, float>> Game::GetGoalProgress() const {
    std::vector<std::pair<int, float>> progress;
    const std::vector<int>& sold = _permanentStore->player->soldItems;
    for (const auto& [index, count] : GetSalesGoal()) {
        if (count == 0) continue;
        const int soldCount = sold[SoldIndex(sold, index)];
        float percent = 0.0f;
        if (soldCount != 0) percent = static_cast<float>(soldCount) / static_cast<float>(count) * 100.0f;
        progress.emplace_back(index, std::min(percent, 100.0f));
    }
    return progress;
}

// Every row has to be met; one item sold beyond its count does not make up for another. A goal
// without rows counts as achieved.
bool Game::AchievedSalesGoal() const {
    const std::vector<int>& sold = _permanentStore->player->soldItems;
    for (const auto& [index, count] : GetSalesGoal()) {
        if (sold[SoldIndex(sold, index)] < count) return false;
    }
    return true;
}

// Moves the save on to the next stage and writes it, reports the clear, and opens the clear panel
// after a short delay. Nothing of the running stage is taken down here; the panel's callback
// reloads, and the new SetUpStage reads the index stored now.
void Game::ClearStage() {
    Store::PermanentStore& store = *_permanentStore;
    _stageIsCleared = true;
    // Remembered before the index moves. With five stages, clearing index 3 stores 4, and clearing
    // 4 stores 4 again, so the stored index cannot tell later which stage was cleared.
    const int clearedIndex = store.stageIndex;
    // On disk before the clear is reported: a game killed now starts the next stage and does
    // not report this clear twice.
    // After the last stage the index stays on it, and the last stage is played again.
    store.stageIndex = std::min(store.stageIndex + 1, MasterData::TotalStageCount() - 1);
    store.stageIsInitialized = false;
    // A clear token is a milestone, sent once per save: the last stage, played again, sends
    // only its completion. The record goes to disk with the clear.
    const bool firstClear = Store::PermanentStore::TakeFirstClearOf(clearedIndex);
    store.SaveNow();
    // A repeated clear turns into -1 and falls to the default, as does a first clear past index 4.
    switch (firstClear ? clearedIndex : -1) {
        case 0:
            PlayEventTracker::Stage01Clear();
            break;
        case 1:
            PlayEventTracker::Stage02Clear();
            break;
        case 2:
            PlayEventTracker::Stage03Clear();
            break;
        case 3:
            PlayEventTracker::Stage04Clear();
            break;
        case 4:
            PlayEventTracker::Stage05Clear();
            break;
        default:
            break;
    }
    PlayEventTracker::SendCompleteEventToAnalytics(NowStageNum());
    if (clearStageEffect) clearStageEffect->SetActive(true);
    Sound::PlaySE(SE::ClearGame);
    Helper::DelayCall(*this, kClearPanelDelay, [this, clearedIndex] {
        Sound::StopBGM();
        Sound::PlaySE(SE::Goal);
        // Repeated here because a camera focus that ended during the delay may have given control
        // back.
        EnableMove(playerMove, false);
        if (gameClearPanel) gameClearPanel->Open(clearedIndex, GetSalesGoal(), [] { Helper::Reload(); });
    });
}

void Game::SwitchCameraTo(engine::VirtualCamera* nextCamera) {
    if (mainCamera) mainCamera->SetPriority(kUnwantedPriority);
    if (facilityFocusCamera) facilityFocusCamera->SetPriority(kUnwantedPriority);
    if (nextCamera) nextCamera->SetPriority(kWantedPriority);
}

// Shows a facility for `duration` seconds with the player held, then goes back to the main camera.
// `_focusDuration` doubles as the busy mark, with 0 for free, so the duration has to be above 0
// for the guard to hold.
void Game::TemporarilyFocusTo(engine::Transform* facilityTransform, float duration,
                              std::function<void()> onFocus) {
    if (_focusDuration != 0.0f) {
        // One focus at a time: try again once the running one has ended.
        engine::Ref<engine::Transform> target(facilityTransform);
        // Waits out the full length of the running focus plus a second: with a 3-second focus
        // running, the retry comes 4 seconds from now. It goes through the same check, so it may
        // wait again. The facility can be destroyed meanwhile, which is why a checked reference is
        // captured and not the bare pointer.
        Helper::DelayCall(*this, _focusDuration + 1.0f, [this, target, duration, onFocus] {
            TemporarilyFocusTo(target.Get(), duration, onFocus);
        });
        return;
    }
    _focusDuration = duration;
    if (facilityFocusCamera) {
        facilityFocusCamera->follow = engine::Ref<engine::Transform>(facilityTransform);
        facilityFocusCamera->damping = engine::Vector3(0.0f);
    }
    SwitchCameraTo(facilityFocusCamera);
    EnableMove(playerMove, false);
    // The callback has a fixed delay: in a focus shorter than 1.5 seconds it comes after the
    // camera has gone back.
    if (onFocus) Helper::DelayCall(*this, kFocusCallbackDelay, onFocus);
    // Camera, control and busy mark are given back together; without the reset to 0 every later
    // request would keep waiting.
    Helper::DelayCall(*this, duration, [this] {
        SwitchCameraTo(mainCamera);
        EnableMove(playerMove, true);
        _focusDuration = 0.0f;
    });
}

// Effects are decoration: without a pool or a template, or when the pool gives nothing, the call
// does nothing and play goes on.
void Game::PlayParticleAt(const engine::Template& original, const engine::Vector3& position) {
    engine::Transform* pool = EffectrPool();
    if (!pool || !original.IsValid()) return;
    engine::GameObject* effect = ObjectPoolManager::InstObjInPool(original, pool, position, EffectRotation());
    if (!effect) return;
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void Game::PlayActivatedEffectAt(const engine::Vector3& position) {
    Sound::PlaySE(SE::Build);
    PlayParticleAt(activatedParticle, position);
}

void Game::PlayGradeUpEffectAt(const engine::Vector3& position) {
    Sound::PlaySE(SE::GradeUp);
    PlayParticleAt(gradeUpParticle, position);
}

void Game::PlayCustomerEffectAt(const engine::Vector3& position) {
    Sound::PlaySE(SE::GradeUp);
    PlayParticleAt(customerParticle, position);
}

void Game::PlayAreaActivatedEffectsAt(const std::vector<engine::Vector3>& effectPositions) {
    Sound::PlaySE(SE::Build);
    for (const engine::Vector3& position : effectPositions) PlayParticleAt(activatedAreaParticle, position);
}

// The rising money text where money was collected, from the effect pool, and the coins that
// fly the money into the counter.
void Game::PlayAddMoneyEffectAt(const engine::Vector3& position, int money) {
    // The coins do not need the effect pool, so they fly before the check for it. They start 1
    // above the spot, and the text appears 2 above it.
    if (stockPanel) stockPanel->FlyCoinsIn(position + engine::Vector3(0.0f, 1.0f, 0.0f), money);
    engine::Transform* pool = EffectrPool();
    if (!pool) return;
    engine::GameObject* effect = ObjectPoolManager::InstObjInPool(addMoneyEffect, pool, engine::Vector3(0.0f),
                                                                  engine::QuaternionIdentity());
    if (!effect) return;
    if (auto* text = effect->GetComponent<AddMoneyEffect>()) {
        text->SetInit(position + engine::Vector3(0.0f, 2.0f, 0.0f), "<sprite=0>+" + std::to_string(money));
    }
}

// The grades live in the assistants' saved records; whoever raises them saves (the shop, at
// once, like a bought unlock).
void Game::UpdateAssistantMoveSpeedGrade(int grade) {
    // The list has the assistant of each slot, bought or not, so a slot still closed gets the
    // grade too.
    for (Assistant* assistant : assistantList) assistant->UpdateMoveSpeedGrade(grade);
}

void Game::UpdateAssistantMaxStockGrade(int grade) {
    for (Assistant* assistant : assistantList) assistant->UpdateMaxStockGrade(grade);
}

void Game::UpdateAssistStockTimeGrade(int grade) {
    for (Assistant* assistant : assistantList) assistant->UpdateStockTimeGrade(grade);
}

void Game::GameShopPanelOpen() {
    EnableMove(playerMove, false);
    // The panel outlives nothing it closes on: a scene torn down with the panel open must not
    // reach into a Game already gone.
    engine::Ref<Game> self(this);
    if (gameShopPanel)
        gameShopPanel->Open([self] {
            if (self) EnableMove(self->playerMove, true);
        });
}

// No callback is handed over as with the shop panel: control returns when CloseConfigPanel is
// called.
void Game::OpenConfigPanel() {
    if (configPanel) configPanel->GetGameObject()->SetActive(true);
    EnableMove(playerMove, false);
}

void Game::CloseConfigPanel() {
    if (configPanel) configPanel->GetGameObject()->SetActive(false);
    EnableMove(playerMove, true);
}
