#include "scene/StageBalloons.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/gl/DirectionalLight.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ItemType.h"
#include "game/economy/ContributionBalloon.h"
#include "game/economy/ItemCountRow.h"
#include "game/economy/SalesGoalBalloon.h"
#include "game/effects/SelfInactiveTimer.h"
#include "game/guests/Bed.h"
#include "game/ui/AddMoneyEffect.h"
#include "game/ui/FadeWhenPlayerUnder.h"
#include "game/ui/LookAtMainCamera.h"
#include "game/ui/SmoothScaler.h"
#include "scene/StageCamera.h"
#include "scene/StageLooks.h"
#include "scene/StageTemplates.h"

namespace scene {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The stage camera's tilt, which the balloons face; they follow the main camera from then on.
const Vector3 kCameraAngles{kStageCameraTilt, 0.0f, 0.0f};
// One canvas pixel is a centimetre: a one-row balloon is 2.4 m wide, readable at the stage
// camera's 14 m of view height.
constexpr float kMetresPerPixel = 0.01f;

// The balloon's layout in canvas pixels, about the top of its rows.
constexpr int kRows = 3;
constexpr float kWidth = 270.0f;
constexpr float kPadding = 12.0f;
constexpr float kRowHeight = 78.0f;
constexpr float kHeader = 50.0f;    // the level label's strip over a grade-up body
constexpr float kTailSize = 26.0f;  // a square turned into a diamond; its lower half shows
const float kTailDrop = kTailSize * 0.70710678f;
// The balloon's own origin is the tip of a one-row balloon's tail, so that it grows out of the
// place it points at; the rows start this far above it.
const float kRowsTop = 2.0f * kPadding + kRowHeight + kTailDrop;

// The level label's colour by level: levels 0 and 1 never show one, level 2 is blue, and the
// balloon turns anything higher red.
const std::vector<Color> kColorsByGrade = {{0.45f, 0.45f, 0.5f}, {0.45f, 0.45f, 0.5f}, {0.24f, 0.52f, 0.92f}};

namespace palette {
constexpr Color body{0.995f, 0.99f, 0.975f};
constexpr Color facilityBody{0.86f, 0.93f, 1.0f};
constexpr Color count{1.0f, 1.0f, 1.0f};
constexpr Color countRim{0.24f, 0.23f, 0.3f};
constexpr Color coin{1.0f, 0.8f, 0.2f};
constexpr Color coinMark{0.72f, 0.48f, 0.05f};
// The player-grade badges, grade 1 to 3.
constexpr Color badges[] = {{0.36f, 0.74f, 0.45f}, {0.3f, 0.56f, 0.95f}, {0.64f, 0.42f, 0.9f}};
constexpr Color badgeMark{1.0f, 1.0f, 1.0f};
// The facility badges: a mill, a doughnut factory and its doughnut.
constexpr Color millBadge{0.55f, 0.42f, 0.3f};
constexpr Color donutsFactoryBadge{0.9f, 0.45f, 0.6f};
constexpr Color dough{0.86f, 0.6f, 0.32f};
constexpr Color icing{1.0f, 0.72f, 0.84f};
}  // namespace palette

// A rectangle centred on `centre` in its parent's rectangle (which may be a point).
engine::RectTransform* Place(GameObject& parent, std::string name, const Vector2& centre,
                             const Vector2& size) {
    GameObject* object = GameObject::Create(std::move(name));
    object->GetTransform()->SetParent(parent.GetTransform(), false);
    auto* rect = engine::RectTransform::Ensure(*object);
    rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    rect->SetPivot(Vector2(0.5f));
    rect->SetAnchoredPosition(centre);
    rect->SetSizeDelta(size);
    return rect;
}

// Pictures only: the pointer goes through a balloon to the joystick below.
engine::Image* Picture(GameObject& object, const std::shared_ptr<engine::Sprite>& sprite,
                       const Color& color) {
    auto* image = object.AddComponent<engine::Image>();
    image->sprite = sprite;
    if (sprite == engine::Layer2D::Get().RoundedRectSprite()) image->type = engine::ImageType::Sliced;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::Text* Label(GameObject& parent, std::string name, const Vector2& centre, const Vector2& size,
                    float fontSize, const Color& color, std::string text) {
    auto* label = Place(parent, std::move(name), centre, size)->GetGameObject()->AddComponent<engine::Text>();
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = color;
    label->raycastTarget = false;
    label->SetText(std::move(text));
    return label;
}

float RowCentre(int row) {
    return kRowsTop - kPadding - kRowHeight * (static_cast<float>(row) + 0.5f);
}

// The world-space canvas and, below it, the balloon's own object at unit scale (the canvas
// holds the centimetre scale, so the balloon's scale is the ratio its scaler eases). The
// balloon's object is left inactive for its component to be set up before it is enabled.
GameObject* MakeBalloonObject(GameObject& parent, const char* name, const Vector3& localPosition) {
    GameObject* canvasObject = AddChild(parent, name);
    canvasObject->GetTransform()->SetEulerAngles(kCameraAngles);
    canvasObject->GetTransform()->SetLocalScale(Vector3(kMetresPerPixel));
    canvasObject->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    engine::RectTransform::Ensure(*canvasObject)->SetSizeDelta(Vector2(kWidth, 2.0f * kRowsTop));
    // A new rectangle writes its own anchored position (zero) into the object's x and y; placed
    // now, the rectangle takes the place over.
    canvasObject->GetTransform()->SetLocalPosition(localPosition);
    canvasObject->AddComponent<LookAtMainCamera>();

    GameObject& balloon = *Place(*canvasObject, "Balloon", Vector2(0.0f), Vector2(0.0f))->GetGameObject();
    balloon.SetActive(false);
    balloon.AddComponent<SmoothScaler>();
    return &balloon;
}

// The bodies for one to three rows, each with its tail under the middle. `header` raises the
// top for a strip over the rows.
std::vector<engine::Image*> AddBodies(GameObject& balloon, const std::string& name, const Color& color,
                                      float header) {
    const auto& rounded = engine::Layer2D::Get().RoundedRectSprite();
    const auto& square = engine::Layer2D::Get().WhiteSprite();
    std::vector<engine::Image*> bodies;
    for (int rows = 1; rows <= kRows; ++rows) {
        const float bottom = kRowsTop - 2.0f * kPadding - kRowHeight * static_cast<float>(rows);
        const float top = kRowsTop + header;
        engine::RectTransform* rect =
            Place(balloon, name + std::to_string(rows), Vector2(0.0f, (top + bottom) * 0.5f),
                  Vector2(kWidth, top - bottom));
        bodies.push_back(Picture(*rect->GetGameObject(), rounded, color));
        // Drawn after the body in the body's colour, so only the half below its edge shows.
        engine::RectTransform* tail =
            Place(*rect->GetGameObject(), "Tail", Vector2(0.0f, -(top - bottom) * 0.5f), Vector2(kTailSize));
        tail->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 45.0f));
        Picture(*tail->GetGameObject(), square, color);
        // Show picks the body it needs.
        rect->GetGameObject()->SetActive(false);
    }
    return bodies;
}

// Bold white digits with a dark rim, as on the HUD's money counter.
engine::Text* Digits(engine::Text* label) {
    label->fontStyle = engine::FontStyle::Bold;
    label->outlineWidth = label->fontSize * 0.1f;
    label->outlineColor = palette::countRim;
    return label;
}

// A row: a gold coin with a "$" for money and the count beside it.
std::vector<ItemCountRow*> AddRows(GameObject& balloon) {
    const auto& disc = engine::Layer2D::Get().CircleSprite();
    std::vector<ItemCountRow*> rows;
    for (int i = 0; i < kRows; ++i) {
        GameObject& object = *Place(balloon, "ItemCountRow" + std::to_string(i), Vector2(0.0f, RowCentre(i)),
                                    Vector2(kWidth, kRowHeight))
                                  ->GetGameObject();
        GameObject& icon = *Place(object, "IconMoney", Vector2(-kWidth * 0.5f + 48.0f, 0.0f), Vector2(60.0f))
                                ->GetGameObject();
        auto* row = object.AddComponent<ItemCountRow>();
        row->iconMoney = Picture(icon, disc, palette::coin);
        Label(icon, "Mark", Vector2(0.0f, 1.0f), Vector2(60.0f), 40.0f, palette::coinMark, "$")->fontStyle =
            engine::FontStyle::Bold;
        // The count takes the room right of the coin; a long one gets smaller digits.
        constexpr float left = -kWidth * 0.5f + 88.0f, right = kWidth * 0.5f - 10.0f;
        row->countText = Digits(Label(object, "CountText", Vector2((left + right) * 0.5f, 0.0f),
                                      Vector2(right - left, kRowHeight), 64.0f, palette::count, "0"));
        row->countText->resizeTextForBestFit = true;
        row->countText->resizeTextMinSize = 36.0f;
        row->countText->resizeTextMaxSize = 64.0f;
        rows.push_back(row);
        object.SetActive(false);
    }
    return rows;
}

// A badge over the balloon asking for the player at `grade`: a coloured pill with a person and
// "Lv 2".
engine::Image* AddRequiredGradeBadge(GameObject& balloon, int grade) {
    const auto& rounded = engine::Layer2D::Get().RoundedRectSprite();
    const auto& disc = engine::Layer2D::Get().CircleSprite();
    GameObject& badge = *Place(balloon, "IconRequiredPlayerGrade" + std::to_string(grade),
                               Vector2(0.0f, kRowsTop + 24.0f), Vector2(136.0f, 52.0f))
                             ->GetGameObject();
    engine::Image* pill = Picture(badge, rounded, palette::badges[grade - 1]);
    Picture(*Place(badge, "Head", Vector2(-40.0f, 8.0f), Vector2(18.0f))->GetGameObject(), disc,
            palette::badgeMark);
    Picture(*Place(badge, "Shoulders", Vector2(-40.0f, -11.0f), Vector2(30.0f, 16.0f))->GetGameObject(),
            rounded, palette::badgeMark);
    Label(badge, "Grade", Vector2(14.0f, 0.0f), Vector2(84.0f, 52.0f), 32.0f, palette::badgeMark,
          "Lv " + std::to_string(grade));
    badge.SetActive(false);
    return pill;
}

// A badge over the balloon for a facility step at `level`: a coloured pill with the facility's
// outline (a mill with crossed sails, or a factory with its chimney) and "Lv 1".
engine::Image* AddFacilityBadge(GameObject& balloon, const std::string& name, bool mill, int level) {
    const auto& rounded = engine::Layer2D::Get().RoundedRectSprite();
    const auto& square = engine::Layer2D::Get().WhiteSprite();
    GameObject& badge =
        *Place(balloon, name + std::to_string(level), Vector2(0.0f, kRowsTop + 24.0f), Vector2(136.0f, 52.0f))
             ->GetGameObject();
    engine::Image* pill = Picture(badge, rounded, mill ? palette::millBadge : palette::donutsFactoryBadge);
    auto part = [&](const char* partName, const Vector2& centre, const Vector2& size, float turn) {
        engine::RectTransform* rect = Place(badge, partName, centre, size);
        rect->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, turn));
        Picture(*rect->GetGameObject(), square, palette::badgeMark);
    };
    if (mill) {
        part("Tower", Vector2(-40.0f, -8.0f), Vector2(14.0f, 22.0f), 0.0f);
        part("Sail", Vector2(-40.0f, 6.0f), Vector2(34.0f, 5.0f), 45.0f);
        part("CrossSail", Vector2(-40.0f, 6.0f), Vector2(34.0f, 5.0f), -45.0f);
    } else {
        part("Hall", Vector2(-40.0f, -6.0f), Vector2(32.0f, 20.0f), 0.0f);
        part("Chimney", Vector2(-49.0f, 10.0f), Vector2(7.0f, 16.0f), 0.0f);
    }
    Label(badge, "Grade", Vector2(14.0f, 0.0f), Vector2(84.0f, 52.0f), 32.0f, palette::badgeMark,
          "Lv " + std::to_string(level));
    badge.SetActive(false);
    return pill;
}

// A doughnut beside the facility badge: a ring of dough with icing on it.
engine::Image* AddDonut(GameObject& balloon) {
    const auto& disc = engine::Layer2D::Get().CircleSprite();
    GameObject& donut =
        *Place(balloon, "IconDonut", Vector2(98.0f, kRowsTop + 24.0f), Vector2(48.0f))->GetGameObject();
    engine::Image* ring = Picture(donut, disc, palette::dough);
    Picture(*Place(donut, "Icing", Vector2(0.0f), Vector2(38.0f))->GetGameObject(), disc, palette::icing);
    Picture(*Place(donut, "Hole", Vector2(0.0f), Vector2(14.0f))->GetGameObject(), disc,
            palette::facilityBody);
    donut.SetActive(false);
    return ring;
}

// The balloon fades while the character is behind one of its shown parts (a body, a badge).
void FadeOverPlayer(GameObject& balloon) {
    GameObject* canvasObject = balloon.GetTransform()->Parent()->GetGameObject();
    auto* fade = canvasObject->AddComponent<FadeWhenPlayerUnder>();
    fade->group = canvasObject->AddComponent<engine::CanvasGroup>();
    fade->group->blocksRaycasts = false;
    for (engine::Transform* child : balloon.GetTransform()->Children()) {
        if (child->GetGameObject()->GetComponent<engine::Image>()) {
            fade->areas.push_back(child->GetGameObject()->GetComponent<engine::RectTransform>());
        }
    }
}

}  // namespace

SalesGoalBalloon* BuildSalesGoalBalloon(GameObject& parent, const StageLooks& /*looks*/,
                                        const Vector3& localPosition) {
    GameObject* object = MakeBalloonObject(parent, "SalesGoalBalloon", localPosition);
    auto* balloon = object->AddComponent<SalesGoalBalloon>();
    balloon->balloons = AddBodies(*object, "Balloon", palette::body, 0.0f);
    balloon->itemCountRows = AddRows(*object);
    // Slightly smaller while the player is away, full size at the counter.
    balloon->SetShrinkRatio(0.8f);
    FadeOverPlayer(*object);
    object->SetActive(true);
    return balloon;
}

ContributionBalloon* BuildContributionBalloon(GameObject& parent, const StageLooks& /*looks*/,
                                              const Vector3& localPosition) {
    GameObject* object = MakeBalloonObject(parent, "ContributionBalloon", localPosition);
    auto* balloon = object->AddComponent<ContributionBalloon>();
    balloon->balloonsPlain = AddBodies(*object, "BalloonPlain", palette::body, 0.0f);
    balloon->balloonsForGradeUp = AddBodies(*object, "BalloonForGradeUp", palette::body, kHeader);
    balloon->balloonsForFacility = AddBodies(*object, "BalloonForFacility", palette::facilityBody, 0.0f);
    balloon->itemCountRows = AddRows(*object);
    balloon->gradeText = Label(*object, "GradeText", Vector2(0.0f, kRowsTop + kHeader * 0.5f - 2.0f),
                               Vector2(kWidth, kHeader), 32.0f, kColorsByGrade.back(), "LEVEL");
    balloon->colorsByGrade = kColorsByGrade;
    for (int grade = 1; grade <= 3; ++grade) {
        balloon->iconRequiredPlayerGrades.push_back(AddRequiredGradeBadge(*object, grade));
    }
    // The factories' steps, levels 1 to 3 (no stage places a factory yet); the player grade
    // icons are never shown.
    for (int level = 1; level <= 3; ++level) {
        balloon->iconsMillByGrade.push_back(AddFacilityBadge(*object, "IconMill", true, level));
        balloon->iconsDonutsFactoryByGrade.push_back(
            AddFacilityBadge(*object, "IconDonutsFactory", false, level));
    }
    balloon->iconDonuts.push_back(AddDonut(*object));
    balloon->gradeText->GetGameObject()->SetActive(false);
    FadeOverPlayer(*object);
    object->SetActive(true);
    return balloon;
}

// --- the viewing scene ------------------------------------------------------------------------

namespace {

void BuildBalloonShowcase() {
    const std::shared_ptr<const StageLooks> looks = StageLooks::Make();

    // The stage camera as a wide window has it: as steep, orthographic size 7, looking at the focus.
    const Vector3 focus(0.0f, 0.0f, 1.0f);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->GetTransform()->SetEulerAngles(kCameraAngles);
    cameraObject->GetTransform()->SetPosition(focus - cameraObject->GetTransform()->Forward() * 30.0f);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 7.0f;
    camera->farClipPlane = 200.0f;

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({55.0f, -35.0f, 0.0f});
    sun->AddComponent<engine::DirectionalLight>();

    GameObject* floor = GameObject::Create("Floor");
    AddPart(*floor, "Ground", looks->plane, looks->groundByStage[0], Vector3(0.0f),
            Vector3(40.0f, 1.0f, 40.0f));

    // Each balloon over a pay pad, as over an area or the selling point; nobody stands on them,
    // so the sales goal balloon is shrunk.
    auto spot = [&](const char* name, const Vector3& at) {
        GameObject* place = GameObject::Create(name);
        place->GetTransform()->SetPosition(at);
        AddPart(*place, "Floor", looks->cube, looks->fieldByStage[0], Vector3(0.0f, 0.0f, 0.0f),
                Vector3(3.0f, 0.06f, 3.0f));
        AddPart(*place, "Mark", looks->cylinder, looks->payPad, Vector3(0.0f, 0.04f, 0.0f),
                Vector3(1.6f, 0.02f, 1.6f));
        return place;
    };
    using enum ItemType;
    const Vector3 over(0.0f, 2.2f, 0.0f);

    SalesGoalBalloon* sales = BuildSalesGoalBalloon(*spot("Goal", {-3.6f, 0.0f, 4.0f}), *looks, over);
    sales->Show(1);
    sales->UpdateRequiredCounts({{Money, 1250}});

    ContributionBalloon* money = BuildContributionBalloon(*spot("Area", {0.0f, 0.0f, 4.0f}), *looks, over);
    money->Show(GradeUpTarget::SelfGrade, 1, {{Money, 500}});

    ContributionBalloon* grade = BuildContributionBalloon(*spot("Bed", {3.6f, 0.0f, 4.0f}), *looks, over);
    grade->Show(GradeUpTarget::OpenCondition2, 1, {});

    ContributionBalloon* level = BuildContributionBalloon(*spot("Level", {-3.6f, 0.0f, -1.0f}), *looks, over);
    level->Show(GradeUpTarget::SelfGrade, 3, {{Money, 2400}});

    ContributionBalloon* asks = BuildContributionBalloon(*spot("Slot", {0.0f, 0.0f, -1.0f}), *looks, over);
    asks->Show(GradeUpTarget::OpenCondition1, 2, {{Money, 12000}, {FieldItem1, 3}});

    ContributionBalloon* rows =
        BuildContributionBalloon(*spot("Facility", {3.6f, 0.0f, -1.0f}), *looks, over);
    rows->Show(GradeUpTarget::None, 1, {{Money, 90}, {FieldItem2, 4}, {Money, 7}});

    // A row of dirty beds, each wanting another field item.
    const ItemType wants[] = {FieldItem1, FieldItem2, FieldItem3, FieldItem4};
    for (int i = 0; i < 4; ++i) {
        GameObject* bedObject = GameObject::Create("DirtyBed" + std::to_string(i + 1));
        bedObject->GetTransform()->SetPosition({-5.4f + 3.6f * static_cast<float>(i), 0.0f, -6.0f});
        AddPart(*bedObject, "Frame", looks->cube, looks->bedFrame, Vector3(0.0f, 0.18f, 0.0f),
                Vector3(1.5f, 0.35f, 2.3f));
        AddPart(*bedObject, "Mattress", looks->cube, looks->mattress, Vector3(0.0f, 0.45f, 0.05f),
                Vector3(1.4f, 0.2f, 2.1f));
        bedObject->AddComponent<Bed>()->SetTargetItemType(wants[i]);
        AddWantedItemBalloon(*bedObject, *looks);
    }

    // The rising money text, held still: over the floor of an area and over the grass.
    const StageTemplates templates = StageTemplates::Make(looks);
    const struct {
        const char* text;
        Vector3 at;
    } moneyTexts[] = {{"<sprite=0>+10", {-7.2f, 2.0f, 1.5f}}, {"<sprite=0>+90", {7.2f, 2.0f, 1.5f}}};
    for (const auto& shown : moneyTexts) {
        GameObject* effect = engine::Instantiate(templates.addMoneyEffect);
        auto* rising = effect->GetComponent<AddMoneyEffect>();
        rising->SetInit(shown.at, shown.text);
        rising->SetEnabled(false);
        if (auto* timer = effect->GetComponent<SelfInactiveTimer>()) timer->SetEnabled(false);
    }
    AddPart(*GameObject::Create("AreaFloor"), "Floor", looks->cube, looks->fieldByStage[0],
            Vector3(-7.2f, 0.0f, 1.5f), Vector3(4.0f, 0.06f, 3.0f));
}

}  // namespace

void RegisterBalloonShowcase(engine::Engine& engine) {
    engine.RegisterScene(kBalloonShowcaseScene, BuildBalloonShowcase);
}

}  // namespace scene
