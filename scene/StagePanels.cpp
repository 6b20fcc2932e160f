#include "scene/StagePanels.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ItemTypeExtension.h"
#include "game/data/MasterData.h"
#include "game/shop/GameShopPanel.h"
#include "game/store/PermanentStore.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/GameStartPanel.h"
#include "game/ui/PlayerStockPanel.h"
#include "game/ui/ScalingButton.h"
#include "game/ui/UISafeArea.h"
#include "game/ui/UnitedStates.h"
#include "game/ui/WorldMapArrow.h"
#include "game/ui/WorldMapPanel.h"
#include "scene/InterfaceParts.h"

namespace scene {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;
using engine::Vector3;
using namespace parts;

// The panels' palette: the HUD's dark pill and cream cards, with one bright colour per panel.
namespace palette {
constexpr Color shade{0.08f, 0.09f, 0.16f, 0.62f};
constexpr Color mapShade{0.07f, 0.11f, 0.22f, 0.92f};
constexpr Color card{1.0f, 0.98f, 0.94f};
constexpr Color cardShadow{0.0f, 0.0f, 0.0f, 0.28f};
constexpr Color ink{0.28f, 0.26f, 0.34f};
constexpr Color softInk{0.52f, 0.49f, 0.56f};
constexpr Color rule{0.88f, 0.84f, 0.78f};
constexpr Color white{1.0f, 1.0f, 1.0f};
constexpr Color pale{0.80f, 0.85f, 0.95f};
constexpr Color teal{0.25f, 0.60f, 0.64f};
constexpr Color orange{0.98f, 0.55f, 0.32f};
constexpr Color orangeShade{0.78f, 0.36f, 0.22f};
constexpr Color green{0.36f, 0.76f, 0.42f};
constexpr Color greenShade{0.22f, 0.54f, 0.30f};
constexpr Color gold{1.0f, 0.80f, 0.22f};
constexpr Color glow{1.0f, 0.86f, 0.40f, 0.16f};
constexpr Color pill{0.2f, 0.18f, 0.2f, 0.85f};
constexpr Color stamp{0.86f, 0.17f, 0.20f, 0.94f};
constexpr Color sea{0.33f, 0.58f, 0.80f};
constexpr Color land{0.95f, 0.90f, 0.76f};
constexpr Color stateIdle{0.84f, 0.79f, 0.68f};
constexpr Color stateClear{0.30f, 0.70f, 0.52f};
constexpr Color stateNext{1.0f, 0.78f, 0.24f};
constexpr Color dash{1.0f, 1.0f, 1.0f, 0.96f};
// The shirts of the character and of the assistants (StageLooks), so a shop line shows whose it is.
constexpr Color playerShirt{0.98f, 0.56f, 0.20f};
constexpr Color assistantShirt{0.35f, 0.70f, 0.46f};
constexpr Color shopRow{0.96f, 0.93f, 0.87f};
constexpr Color disabledFace{0.70f, 0.70f, 0.72f};
}  // namespace palette

// --- building blocks ---

// A cream card with its shadow below it; returns the card.
GameObject& AddCard(GameObject& parent, const Vector2& position, const Vector2& size) {
    AddShape(parent, "CardShadow", Shape::Rounded, position + Vector2(0.0f, -14.0f), size,
             palette::cardShadow);
    return *AddShape(parent, "Card", Shape::Rounded, position, size, palette::card)->GetGameObject();
}

// A chunky button: a darker lip under a bright face with its caption, breathing while it can be
// pressed. The button's object carries the lip (and takes the taps); the face sits on it.
engine::Button* AddBigButton(GameObject& parent, std::string name, std::string caption,
                             const Vector2& position, const Vector2& size, const Color& face,
                             const Color& lip) {
    RectTransform* rect = AddCentred(parent, std::move(name), position, size);
    Image* lipImage = Paint(*rect, Shape::Rounded, lip);
    lipImage->raycastTarget = true;
    RectTransform* faceRect = AddFill(*rect->GetGameObject(), "Face");
    faceRect->SetOffsetMin(Vector2(0.0f, 14.0f));
    Image* faceImage = Paint(*faceRect, Shape::Rounded, face);
    Label(*AddFill(*faceRect->GetGameObject(), "Text"), "<b>" + std::move(caption) + "</b>", size.y * 0.42f,
          palette::white);
    auto* button = rect->GetGameObject()->AddComponent<engine::Button>();
    // Pressing darkens the face.
    button->targetGraphic = faceImage;
    rect->GetGameObject()->AddComponent<ScalingButton>();
    return button;
}

// The panel itself: a full-screen shade that takes every tap (nothing below it reacts while it
// is open) and, on it, the part of the screen that no notch, home bar or banner covers.
struct PanelFrame {
    GameObject* panel;
    GameObject* safeArea;
};

PanelFrame AddPanelFrame(GameObject& canvas, std::string name, const Color& shade) {
    RectTransform* rect = AddFill(canvas, std::move(name));
    Image* shadeImage = Paint(*rect, Shape::Plain, shade);
    shadeImage->raycastTarget = true;
    RectTransform* safe = AddFill(*rect->GetGameObject(), "SafeArea");
    safe->GetGameObject()->AddComponent<UISafeArea>();
    return {rect->GetGameObject(), safe->GetGameObject()};
}

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A red rubber stamp on `stamp`'s own rectangle, `diameter` across: a double ring with "CLEAR"
// on a band across it, tilted as if pressed by hand. Returns the stamp's own image, the outer
// ring.
Image* PaintStamp(RectTransform& stamp, float diameter) {
    const Vector2 size(diameter);
    Image* ring = Paint(stamp, Shape::Disc, palette::stamp);
    AddShape(*stamp.GetGameObject(), "Inner", Shape::Disc, Vector2(0.0f), size * 0.86f, palette::card);
    AddShape(*stamp.GetGameObject(), "InnerRing", Shape::Disc, Vector2(0.0f), size * 0.8f, palette::stamp);
    AddShape(*stamp.GetGameObject(), "Centre", Shape::Disc, Vector2(0.0f), size * 0.74f, palette::card);
    AddShape(*stamp.GetGameObject(), "Band", Shape::Rounded, Vector2(0.0f),
             Vector2(diameter * 1.04f, diameter * 0.3f), palette::stamp);
    AddLabel(*stamp.GetGameObject(), "Text", "<b>CLEAR</b>", Vector2(0.0f),
             Vector2(diameter, diameter * 0.3f), diameter * 0.2f, palette::card);
    stamp.GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 14.0f));
    return ring;
}

// --- the start panel's captions ---

// Names the stage the panel opens: its number, the state it stands for and its sales goal, read
// from the saved progress and the tables whenever the panel opens.
class StartPanelCaption final : public engine::Component {
public:
    Text* stageText = nullptr;
    Text* stateText = nullptr;
    Text* goalText = nullptr;

protected:
    void OnEnable() override {
        const int stageIndex = Store::PermanentStore::Instance().stageIndex;
        if (stageText) stageText->SetText("<b>STAGE " + std::to_string(stageIndex + 1) + "</b>");
        // Stages past the last state go on standing for it, as the world map has it.
        const int state = std::clamp(stageIndex, 0, UnitedStates::Count() - 1);
        if (stateText) stateText->SetText("<b>" + UpperCase(UnitedStates::Get(state).name) + "</b>");
        if (goalText) goalText->SetText(GoalCaption(stageIndex));
    }

private:
    static std::string GoalCaption(int stageIndex) {
        const auto& goals = MasterData::SalesGoalOfStage();
        if (stageIndex < 0 || stageIndex >= static_cast<int>(goals.size())) return "Reach the sales goal";
        long long money = 0;
        const auto& types = ItemTypeExtension::ItemTypes();
        for (const auto& [index, count] : goals[static_cast<std::size_t>(stageIndex)]) {
            if (index >= 0 && index < static_cast<int>(types.size()) &&
                types[static_cast<std::size_t>(index)] == ItemType::Money) {
                money += count;
            }
        }
        if (money <= 0) return "Open your doors!";
        return "Sell <b>$" + PlayerStockPanel::FormatMoney(static_cast<int>(money)) + "</b> to clear";
    }
};

// --- the world map ---

// Where each state lies on the map (centre and size, in map units around the map's middle):
// a rough picture of the country, west on the left, north on top.
struct StatePlace {
    const char* code;
    Vector2 centre;
    Vector2 size;
};

// In the order of UnitedStates.
constexpr std::array<StatePlace, UnitedStates::kStateCount> kStatePlaces = {{
    {"ME", {455.0f, 222.0f}, {58.0f, 92.0f}},      // Maine
    {"IL", {130.0f, 30.0f}, {80.0f, 120.0f}},      // Illinois
    {"UT", {-285.0f, 40.0f}, {118.0f, 128.0f}},    // Utah
    {"MN", {90.0f, 170.0f}, {118.0f, 128.0f}},     // Minnesota
    {"WA", {-398.0f, 185.0f}, {148.0f, 98.0f}},    // Washington
    {"KS", {10.0f, 20.0f}, {138.0f, 88.0f}},       // Kansas
    {"CA", {-420.0f, -22.0f}, {108.0f, 258.0f}},   // California
    {"TX", {-90.0f, -150.0f}, {198.0f, 168.0f}},   // Texas
    {"TN", {230.0f, -60.0f}, {168.0f, 58.0f}},     // Tennessee
    {"NY", {350.0f, 150.0f}, {128.0f, 98.0f}},     // New York
    {"SD", {-60.0f, 150.0f}, {148.0f, 88.0f}},     // South Dakota
    {"GA", {240.0f, -150.0f}, {108.0f, 108.0f}},   // Georgia
    {"MI", {225.0f, 150.0f}, {118.0f, 108.0f}},    // Michigan
    {"MT", {-230.0f, 185.0f}, {168.0f, 98.0f}},    // Montana
    {"VA", {370.0f, 20.0f}, {128.0f, 78.0f}},      // Virginia
    {"CO", {-140.0f, 30.0f}, {138.0f, 98.0f}},     // Colorado
    {"MS", {95.0f, -130.0f}, {68.0f, 118.0f}},     // Mississippi
    {"AZ", {-290.0f, -150.0f}, {128.0f, 138.0f}},  // Arizona
    {"OH", {235.0f, 45.0f}, {98.0f, 98.0f}},       // Ohio
    {"FL", {312.0f, -234.0f}, {168.0f, 48.0f}},    // Florida
}};

constexpr int kArrowDashes = 10;

// The arrow's dashes; the last one carries the head, two bars meeting in a point ahead of it.
WorldMapArrow* AddArrow(GameObject& map) {
    RectTransform* rect = AddFill(map, "Arrow");
    auto* arrow = rect->GetGameObject()->AddComponent<WorldMapArrow>();
    for (int i = 0; i < kArrowDashes; ++i) {
        const bool head = i == kArrowDashes - 1;
        Image* dash = AddShape(*rect->GetGameObject(), "Dash", Shape::Rounded, Vector2(0.0f),
                               head ? Vector2(16.0f, 24.0f) : Vector2(16.0f, 34.0f), palette::dash);
        if (head) {
            for (const float side : {-1.0f, 1.0f}) {
                Image* bar = AddShape(*dash->GetGameObject(), "Head", Shape::Rounded,
                                      Vector2(side * 11.0f, 4.0f), Vector2(14.0f, 40.0f), palette::dash);
                bar->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, side * 40.0f));
            }
        }
        arrow->arrowImages.push_back(dash);
    }
    rect->GetGameObject()->SetActive(false);
    return arrow;
}

}  // namespace

GameStartPanel* BuildGameStartPanel(GameObject& canvas) {
    const PanelFrame frame = AddPanelFrame(canvas, "GameStartPanel", palette::shade);
    GameObject& content =
        *AddCentred(*frame.safeArea, "Content", Vector2(0.0f), Vector2(900.0f, 980.0f))->GetGameObject();
    GameObject& card = AddCard(content, Vector2(0.0f, 80.0f), Vector2(760.0f, 620.0f));

    auto* caption = frame.panel->AddComponent<StartPanelCaption>();
    GameObject& header = *AddShape(card, "Header", Shape::Rounded, Vector2(0.0f, 220.0f),
                                   Vector2(680.0f, 120.0f), palette::teal)
                              ->GetGameObject();
    caption->stageText = Label(*AddFill(header, "StageText"), "<b>STAGE 1</b>", 64.0f, palette::white);
    AddLabel(card, "Welcome", "Your next motel is in", Vector2(0.0f, 100.0f), Vector2(680.0f, 60.0f), 38.0f,
             palette::softInk);
    // The longest state names come down in size to stay on one line inside the card.
    caption->stateText = AddLabel(card, "StateText", "<b>MAINE</b>", Vector2(0.0f, 10.0f),
                                  Vector2(680.0f, 120.0f), 96.0f, palette::ink);
    caption->stateText->resizeTextForBestFit = true;
    caption->stateText->resizeTextMinSize = 48.0f;
    caption->stateText->resizeTextMaxSize = 96.0f;
    AddShape(card, "Rule", Shape::Plain, Vector2(0.0f, -80.0f), Vector2(560.0f, 4.0f), palette::rule);
    AddShape(card, "Coin", Shape::Disc, Vector2(-250.0f, -190.0f), Vector2(72.0f), palette::gold);
    AddLabel(card, "CoinMark", "<b>$</b>", Vector2(-250.0f, -190.0f), Vector2(72.0f), 42.0f,
             palette::orangeShade);
    caption->goalText = AddLabel(card, "GoalText", "Sell <b>$1,000</b> to clear", Vector2(40.0f, -190.0f),
                                 Vector2(520.0f, 90.0f), 50.0f, palette::ink);

    // "Tap to start" breathes on a dark pill below the card, like the HUD's money counter.
    RectTransform* hint = AddCentred(content, "TapToStart", Vector2(0.0f, -380.0f), Vector2(480.0f, 110.0f));
    Paint(*hint, Shape::Rounded, palette::pill);
    Label(*AddFill(*hint->GetGameObject(), "Text"), "Tap to start", 54.0f, palette::white);
    hint->GetGameObject()->AddComponent<ScalingButton>();

    // A tap anywhere closes the panel; the panel then gives the player control.
    auto* closer = frame.panel->AddComponent<engine::Button>();
    closer->transition = engine::Transition::None;
    GameObject* panelObject = frame.panel;
    closer->onClick.AddListener([panelObject] { panelObject->SetActive(false); });

    auto* panel = frame.panel->AddComponent<GameStartPanel>();
    frame.panel->SetActive(false);
    return panel;
}

GameClearPanel* BuildGameClearPanel(GameObject& canvas) {
    const PanelFrame frame = AddPanelFrame(canvas, "GameClearPanel", palette::shade);
    RectTransform* shaking = AddFill(*frame.safeArea, "ShakingScreen");
    GameObject& content =
        *AddCentred(*shaking->GetGameObject(), "Content", Vector2(0.0f), Vector2(900.0f, 980.0f))
             ->GetGameObject();

    AddShape(content, "Glow", Shape::Disc, Vector2(0.0f, 80.0f), Vector2(900.0f), palette::glow);
    AddShape(content, "InnerGlow", Shape::Disc, Vector2(0.0f, 80.0f), Vector2(660.0f), palette::glow);
    GameObject& card = AddCard(content, Vector2(0.0f, 80.0f), Vector2(760.0f, 480.0f));
    AddLabel(card, "Stars", "★  ★  ★", Vector2(0.0f, 100.0f), Vector2(600.0f, 150.0f), 120.0f, palette::gold);
    AddLabel(card, "Reached", "<b>Sales goal reached!</b>", Vector2(0.0f, -5.0f), Vector2(700.0f, 80.0f),
             54.0f, palette::ink);
    // What the stage earned, counted up as the panel opens.
    engine::Text* earned = AddLabel(card, "Earned", GameClearPanel::EarnedCaption(0), Vector2(0.0f, -90.0f),
                                    Vector2(700.0f, 90.0f), 68.0f, palette::greenShade);
    AddLabel(card, "Onwards", "Your next motel awaits", Vector2(0.0f, -160.0f), Vector2(700.0f, 50.0f), 34.0f,
             palette::softInk);

    // The ribbon across the card's top edge.
    AddShape(content, "RibbonLip", Shape::Rounded, Vector2(0.0f, 318.0f), Vector2(820.0f, 150.0f),
             palette::orangeShade);
    GameObject& ribbon = *AddShape(content, "Ribbon", Shape::Rounded, Vector2(0.0f, 330.0f),
                                   Vector2(820.0f, 150.0f), palette::orange)
                              ->GetGameObject();
    Label(*AddFill(ribbon, "Text"), "<b>STAGE CLEAR!</b>", 84.0f, palette::white);

    // Pressed onto the card's lower right corner.
    RectTransform* stamp = AddCentred(content, "Stamp", Vector2(300.0f, -140.0f), Vector2(210.0f));
    PaintStamp(*stamp, 210.0f);

    auto* panel = frame.panel->AddComponent<GameClearPanel>();
    engine::Button* next = AddBigButton(content, "NextStageButton", "NEXT", Vector2(0.0f, -350.0f),
                                        Vector2(520.0f, 160.0f), palette::green, palette::greenShade);
    next->onClick.AddListener([panel] { panel->OnClickNextStageButton(); });
    panel->stamp = stamp->GetGameObject();
    panel->nextStageButton = next->GetGameObject()->GetComponent<ScalingButton>();
    panel->shakingScreenContainer = shaking->GetTransform();
    panel->earnedText = earned;
    frame.panel->SetActive(false);
    return panel;
}

namespace {

// What a shop line raises, drawn on a disc of the shirt colour of whose line it is.
enum class UpgradeIcon { Speed, Stock, Time };

void DrawUpgradeIcon(GameObject& row, const Vector2& at, UpgradeIcon icon, const Color& shirt) {
    GameObject& disc = *AddShape(row, "Icon", Shape::Disc, at, Vector2(128.0f), shirt)->GetGameObject();
    switch (icon) {
        case UpgradeIcon::Speed:
            // A running shoe's speed marks.
            AddLabel(disc, "Glyph", "<b>\u00BB</b>", Vector2(4.0f, 8.0f), Vector2(128.0f), 110.0f,
                     palette::white);
            break;
        case UpgradeIcon::Stock:
            // A stack of three sheets, as carried on the back.
            for (int i = 0; i < 3; ++i) {
                AddShape(disc, "Sheet", Shape::Rounded, Vector2(0.0f, -30.0f + 30.0f * static_cast<float>(i)),
                         Vector2(70.0f, 24.0f), palette::white);
            }
            break;
        case UpgradeIcon::Time: {
            // A clock face with its hands.
            AddShape(disc, "Face", Shape::Disc, Vector2(0.0f), Vector2(84.0f), palette::white);
            RectTransform* minute =
                AddRect(disc, "MinuteHand", Vector2(0.5f), Vector2(0.0f), Vector2(8.0f, 34.0f));
            minute->SetPivot(Vector2(0.5f, 0.0f));
            Paint(*minute, Shape::Plain, shirt);
            RectTransform* hour =
                AddRect(disc, "HourHand", Vector2(0.5f), Vector2(0.0f), Vector2(8.0f, 24.0f));
            hour->SetPivot(Vector2(0.5f, 0.0f));
            hour->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, -110.0f));
            Paint(*hour, Shape::Plain, shirt);
            AddShape(disc, "Pin", Shape::Disc, Vector2(0.0f), Vector2(16.0f), palette::ink);
            break;
        }
    }
}

struct ShopLineWidgets {
    engine::Button* button;
    Text* price;
    GameObject* finish;
    Text* grade;
};

// One line: icon, name and grade on the left, the buy button (or "MAX") on the right.
ShopLineWidgets AddShopLine(GameObject& card, const std::string& name, const std::string& caption, float y,
                            UpgradeIcon icon, const Color& shirt) {
    GameObject& row =
        *AddShape(card, name, Shape::Rounded, Vector2(0.0f, y), Vector2(920.0f, 158.0f), palette::shopRow)
             ->GetGameObject();
    DrawUpgradeIcon(row, Vector2(-370.0f, 0.0f), icon, shirt);
    // Names on one line from the icon to the button, shrinking on a screen that draws them wide.
    RectTransform* nameRect = AddCentred(row, "Name", Vector2(-95.0f, 28.0f), Vector2(390.0f, 64.0f));
    Text* nameLabel =
        Label(*nameRect, "<b>" + caption + "</b>", 46.0f, palette::ink, engine::TextAnchor::MiddleLeft);
    nameLabel->resizeTextForBestFit = true;
    nameLabel->resizeTextMinSize = 30.0f;
    nameLabel->resizeTextMaxSize = 46.0f;
    RectTransform* gradeRect = AddCentred(row, "Grade", Vector2(-95.0f, -34.0f), Vector2(390.0f, 56.0f));
    Text* grade = Label(*gradeRect, "Lv 1", 40.0f, palette::softInk, engine::TextAnchor::MiddleLeft);

    // A lip of shadow rather than of darker green, so that a grey face keeps a grey lip.
    engine::Button* button = AddBigButton(row, name + "Button", "", Vector2(270.0f, 0.0f),
                                          Vector2(330.0f, 128.0f), palette::green, palette::cardShadow);
    GameObject& face = *button->GetGameObject()->GetTransform()->Find("Face")->GetGameObject();
    AddShape(face, "Coin", Shape::Disc, Vector2(-105.0f, 0.0f), Vector2(66.0f), palette::gold);
    AddLabel(face, "CoinMark", "<b>$</b>", Vector2(-105.0f, 0.0f), Vector2(66.0f), 40.0f,
             palette::orangeShade);
    Text* price =
        AddLabel(face, "Price", "0", Vector2(35.0f, 0.0f), Vector2(210.0f, 100.0f), 60.0f, palette::white);
    price->fontStyle = engine::FontStyle::Bold;
    // Too dear for now: the face goes grey (the tint carries the colour, the face is white).
    auto* faceImage = face.GetComponent<Image>();
    faceImage->color = palette::white;
    button->colors.normalColor = palette::green;
    button->colors.pressedColor = palette::greenShade;
    button->colors.disabledColor = palette::disabledFace;

    GameObject& finish = *AddShape(row, name + "FinishIcon", Shape::Rounded, Vector2(270.0f, 0.0f),
                                   Vector2(330.0f, 116.0f), palette::gold)
                              ->GetGameObject();
    Label(*AddFill(finish, "Text"), "<b>MAX</b>", 64.0f, palette::white);
    finish.SetActive(false);
    return {button, price, &finish, grade};
}

// A coloured band naming whose lines follow.
void AddShopSection(GameObject& card, const std::string& caption, float y, const Color& shirt) {
    GameObject& band =
        *AddShape(card, "Section", Shape::Rounded, Vector2(0.0f, y), Vector2(920.0f, 76.0f), shirt)
             ->GetGameObject();
    Label(*AddFill(band, "Text"), "<b>" + caption + "</b>", 46.0f, palette::white);
}

}  // namespace

GameShopPanel* BuildGameShopPanel(GameObject& canvas) {
    const PanelFrame frame = AddPanelFrame(canvas, "GameShopPanel", palette::shade);
    RectTransform* contentRect =
        AddCentred(*frame.safeArea, "Content", Vector2(0.0f), Vector2(1000.0f, 1720.0f));
    GameObject& content = *contentRect->GetGameObject();
    GameObject& card = AddCard(content, Vector2(0.0f, -20.0f), Vector2(1000.0f, 1500.0f));

    AddShape(content, "RibbonLip", Shape::Rounded, Vector2(0.0f, 758.0f), Vector2(760.0f, 140.0f),
             palette::orangeShade);
    GameObject& ribbon = *AddShape(content, "Ribbon", Shape::Rounded, Vector2(0.0f, 770.0f),
                                   Vector2(760.0f, 140.0f), palette::orange)
                              ->GetGameObject();
    Label(*AddFill(ribbon, "Text"), "<b>UPGRADES</b>", 80.0f, palette::white);

    auto* panel = frame.panel->AddComponent<GameShopPanel>();
    panel->fitContent = contentRect;
    panel->fitSize = Vector2(1060.0f, 1760.0f);  // with a margin round the card
    // Below the HUD's money counter (80 from the top, 110 tall).
    panel->fitTopClearance = 150.0f;

    AddShopSection(card, "YOU", 660.0f, palette::playerShirt);
    const ShopLineWidgets playerSpeed =
        AddShopLine(card, "PlayerMoveSpeed", "Walk speed", 530.0f, UpgradeIcon::Speed, palette::playerShirt);
    const ShopLineWidgets playerStock =
        AddShopLine(card, "PlayerMaxStock", "Carry more", 360.0f, UpgradeIcon::Stock, palette::playerShirt);
    const ShopLineWidgets playerTime = AddShopLine(card, "PlayerStockTime", "Pick up faster", 190.0f,
                                                   UpgradeIcon::Time, palette::playerShirt);
    AddShopSection(card, "ASSISTANTS", 50.0f, palette::assistantShirt);
    const ShopLineWidgets assistantSpeed = AddShopLine(card, "AssistantMoveSpeed", "Walk speed", -80.0f,
                                                       UpgradeIcon::Speed, palette::assistantShirt);
    const ShopLineWidgets assistantStock = AddShopLine(card, "AssistantMaxStock", "Carry more", -250.0f,
                                                       UpgradeIcon::Stock, palette::assistantShirt);
    const ShopLineWidgets assistantTime = AddShopLine(card, "AssistantStockTime", "Pick up faster", -420.0f,
                                                      UpgradeIcon::Time, palette::assistantShirt);

    panel->playerMoveSpeedButton = playerSpeed.button;
    panel->playerMoveSpeedPliceText = playerSpeed.price;
    panel->playerMoveSpeedFinishIcon = playerSpeed.finish;
    panel->playerMoveSpeedGradeText = playerSpeed.grade;
    panel->playerMaxStockButton = playerStock.button;
    panel->playerMaxStockPliceText = playerStock.price;
    panel->playerMaxStockFinishIcon = playerStock.finish;
    panel->playerMaxStockGradeText = playerStock.grade;
    panel->playerStockTimeButton = playerTime.button;
    panel->playerStockTimePliceText = playerTime.price;
    panel->playerStockTimeFinishIcon = playerTime.finish;
    panel->playerStockTimeGradeText = playerTime.grade;
    panel->assistantMoveSpeedButton = assistantSpeed.button;
    panel->assistantMoveSpeedPliceText = assistantSpeed.price;
    panel->assistantMoveSpeedFinishIcon = assistantSpeed.finish;
    panel->assistantMoveSpeedGradeText = assistantSpeed.grade;
    panel->assistantMaxStockButton = assistantStock.button;
    panel->assistantMaxStockPliceText = assistantStock.price;
    panel->assistantMaxStockFinishIcon = assistantStock.finish;
    panel->assistantMaxStockGradeText = assistantStock.grade;
    panel->assistantStockTimeButton = assistantTime.button;
    panel->assistantStockTimePliceText = assistantTime.price;
    panel->assistantStockTimeFinishIcon = assistantTime.finish;
    panel->assistantStockTimeGradeText = assistantTime.grade;

    playerSpeed.button->onClick.AddListener([panel] { panel->UpdatePlayerMoveSpeedGrade(0); });
    playerStock.button->onClick.AddListener([panel] { panel->UpdatePlayerMaxStockGrade(0); });
    playerTime.button->onClick.AddListener([panel] { panel->UpdatePlayerStockTimeGrade(0); });
    assistantSpeed.button->onClick.AddListener([panel] { panel->UpdateAssistantMoveSpeedGrade(0); });
    assistantStock.button->onClick.AddListener([panel] { panel->UpdateAssistantMaxStockGrade(0); });
    assistantTime.button->onClick.AddListener([panel] { panel->UpdateAssistStockTimeGrade(0); });

    engine::Button* close = AddBigButton(card, "Close", "CLOSE", Vector2(0.0f, -630.0f),
                                         Vector2(440.0f, 140.0f), palette::orange, palette::orangeShade);
    close->onClick.AddListener([panel] { panel->Close(); });
    frame.panel->SetActive(false);
    return panel;
}

WorldMapPanel* BuildWorldMapPanel(GameObject& canvas) {
    const PanelFrame frame = AddPanelFrame(canvas, "WorldMapPanel", palette::mapShade);
    auto* panel = frame.panel->AddComponent<WorldMapPanel>();
    // Everything on the map, the titles and the button make one column that shrinks as a whole
    // on screens narrower than it.
    // A little wider than the sea, so a shrunk map keeps a margin to the screen's edges.
    RectTransform* column = AddCentred(*frame.safeArea, "Column", Vector2(0.0f), Vector2(1100.0f, 1000.0f));
    GameObject& content = *column->GetGameObject();
    panel->fitWidthContainer = column;

    AddLabel(content, "Title", "<b>ROAD TRIP</b>", Vector2(0.0f, 440.0f), Vector2(900.0f, 100.0f), 80.0f,
             palette::white);
    AddLabel(content, "Subtitle", "A motel in every state", Vector2(0.0f, 380.0f), Vector2(900.0f, 50.0f),
             36.0f, palette::pale);

    AddShape(content, "Sea", Shape::Rounded, Vector2(0.0f, 50.0f), Vector2(1040.0f, 580.0f), palette::sea);
    GameObject& land = *AddShape(content, "Land", Shape::Rounded, Vector2(0.0f, 50.0f),
                                 Vector2(990.0f, 540.0f), palette::land)
                            ->GetGameObject();
    // Under the states: every state's plain shape, so the whole country shows from the start.
    GameObject& outlines = *AddFill(land, "Outlines")->GetGameObject();
    GameObject& states = *AddFill(land, "States")->GetGameObject();
    GameObject& labels = *AddFill(land, "Labels")->GetGameObject();
    for (int i = 0; i < UnitedStates::Count(); ++i) {
        const StatePlace& place = kStatePlaces[static_cast<std::size_t>(i)];
        const std::string name = UnitedStates::Get(i).name;
        AddShape(outlines, name, Shape::Rounded, place.centre, place.size, palette::stateIdle);

        // The element carries no picture itself: its "Clear" and "Next" images are children.
        RectTransform* state = AddCentred(states, name, place.centre, place.size);
        GameObject& clear =
            *Paint(*AddFill(*state->GetGameObject(), "Clear"), Shape::Rounded, palette::stateClear)
                 ->GetGameObject();
        RectTransform* tick = AddRect(clear, "Tick", Vector2(1.0f), Vector2(6.0f, 6.0f), Vector2(40.0f));
        Label(*tick, "<b>✓</b>", 34.0f, palette::white);
        Paint(*AddFill(*state->GetGameObject(), "Next"), Shape::Rounded, palette::stateNext);
        // The pin over the next state is a "Next" image too, so it shows and hides with it.
        Image* pin = AddShape(*state->GetGameObject(), "Next", Shape::Disc,
                              Vector2(0.0f, place.size.y * 0.5f + 18.0f), Vector2(34.0f), palette::stamp);
        AddShape(*pin->GetGameObject(), "Next", Shape::Disc, Vector2(0.0f), Vector2(14.0f), palette::white);
        state->GetGameObject()->SetActive(false);
        panel->states.push_back(state);

        AddLabel(labels, name, std::string("<b>") + place.code + "</b>", place.centre, place.size,
                 std::min(30.0f, place.size.y * 0.55f), palette::ink);
    }
    panel->arrow = AddArrow(land);
    RectTransform* stamp = AddCentred(land, "Stamp", Vector2(0.0f), Vector2(118.0f));
    panel->stampImage = PaintStamp(*stamp, 118.0f);

    AddLabel(content, "NextStop", "NEXT STOP", Vector2(0.0f, -270.0f), Vector2(600.0f, 50.0f), 36.0f,
             palette::pale);
    panel->nextStateNameText = AddLabel(content, "NextStateName", "ILLINOIS", Vector2(0.0f, -332.0f),
                                        Vector2(900.0f, 90.0f), 76.0f, palette::gold);
    engine::Button* next = AddBigButton(content, "NextStageButton", "NEXT", Vector2(0.0f, -436.0f),
                                        Vector2(440.0f, 128.0f), palette::orange, palette::orangeShade);
    next->onClick.AddListener([panel] { panel->OnClickNextStageButton(); });
    frame.panel->SetActive(false);
    return panel;
}

}  // namespace scene
