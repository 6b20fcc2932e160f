/*
 * Builds the in-game debug interface in code when MOTEL_DEVELOPMENT_BUILD is defined, and compiles
 * to an empty BuildDebugTools otherwise. BuildDebugTools makes the play timer and the recording
 * zoom first, because BuildMenu stores pointers to both in the Menu component, and makes the
 * corner button last, because it needs the finished menu. The small Add helpers create the rects,
 * images and labels and return the controls, which BuildMenu stores in Menu's fields. Behaviour
 * stays in Menu, DebugTimer, ZoomCameraForRecording and DebugButton: the listeners added here only
 * forward to them. Layout is fixed arithmetic in the menu's design units, measured from the card's
 * centre.
 */
#include "scene/DebugTools.h"

#if defined(MOTEL_DEVELOPMENT_BUILD)

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/debug/DebugButton.h"
#include "game/debug/DebugTimer.h"
#include "game/debug/Menu.h"
#include "game/debug/ZoomCameraForRecording.h"
#include "game/ui/UISafeArea.h"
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

namespace palette {
// A little over half opaque, so the game stays visible around the card while the menu is open.
constexpr Color shade{0.05f, 0.06f, 0.10f, 0.55f};
constexpr Color card{0.14f, 0.15f, 0.20f, 0.96f};
constexpr Color pill{0.2f, 0.18f, 0.2f, 0.85f};
constexpr Color track{0.32f, 0.33f, 0.40f};
// Shared by the slider fills, the check marks and the CLOSE button.
constexpr Color fill{0.98f, 0.55f, 0.32f};
constexpr Color knob{1.0f, 1.0f, 1.0f};
constexpr Color white{1.0f, 1.0f, 1.0f};
constexpr Color soft{0.78f, 0.80f, 0.88f};
// Also the face of the stage dropdown and of the items in its list.
constexpr Color tab{0.26f, 0.28f, 0.36f};
constexpr Color action{0.25f, 0.60f, 0.64f};
// Kept for "Reset save", so that it stands apart from the two harmless-looking buttons above it.
constexpr Color danger{0.80f, 0.26f, 0.26f};
constexpr Color list{0.20f, 0.21f, 0.27f};
}  // namespace palette

// The menu's design size, a column of controls for a phone held upright.
constexpr float kMenuWidth = 1000.0f;
// Half of this is 780, and the column has to fit between +780 and -780: tabs from 680 to 580, rows
// from 520 down, CLOSE from -620 to -740.
constexpr float kMenuHeight = 1560.0f;
constexpr float kRowWidth = 880.0f;
// Seven rows fill a page: 520 - 7 * 160 = -600, which is 20 above the top edge of CLOSE. An eighth
// row would run under that button.
constexpr float kRowHeight = 160.0f;
// The top of the first row of a page, from the card's centre.
constexpr float kPageTop = 520.0f;

// The caption's size follows the button's height, so a 100-unit tab gets 42-unit text and a
// 120-unit button 50.4. The caption is wrapped in bold tags here, so callers pass plain text.
engine::Button* AddTextButton(GameObject& parent, std::string name, std::string caption,
                              const Vector2& position, const Vector2& size, const Color& face,
                              std::function<void()> onClick) {
    RectTransform* rect = AddRect(parent, std::move(name), Vector2(0.5f), position, size);
    Image* image = Paint(*rect, Shape::Rounded, face, true);
    Label(*AddFill(*rect->GetGameObject(), "Text"), "<b>" + std::move(caption) + "</b>", size.y * 0.42f,
          palette::white);
    auto* button = rect->GetGameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// One row of a page, `index` rows down: its caption over a control.
struct Row {
    // Parent for the row's control, which the caller adds under the caption.
    GameObject* object;
    // Handed back because some captions show a value, such as "Speed: 1.0"; the caller gives those
    // to the menu.
    Text* caption;
};

// The half added to the index turns a row's top edge into its centre: row 0 sits at 520 - 80 = 440
// and row 6 at 520 - 1040 = -520. The caption takes 60 of the 160 units, which leaves 100 for the
// control: enough for a slider 84 tall raised by 10, or a dropdown 96 tall.
Row AddRow(GameObject& page, std::string name, int index, std::string caption) {
    RectTransform* rect = AddRect(page, std::move(name), Vector2(0.5f),
                                  Vector2(0.0f, kPageTop - kRowHeight * (static_cast<float>(index) + 0.5f)),
                                  Vector2(kRowWidth, kRowHeight));
    RectTransform* captionRect = AddRect(*rect->GetGameObject(), "Caption", Vector2(0.0f, 1.0f),
                                         Vector2(0.0f), Vector2(kRowWidth, 60.0f));
    Text* text =
        Label(*captionRect, std::move(caption), 40.0f, palette::white, engine::TextAnchor::MiddleLeft);
    return {rect->GetGameObject(), text};
}

// A slider along the bottom of a row, big enough for a thumb: a track with its orange fill up to
// the value and a round knob on it.
engine::Slider* AddSlider(GameObject& row, float min, float max, bool wholeNumbers) {
    RectTransform* rect =
        AddRect(row, "Slider", Vector2(0.5f, 0.0f), Vector2(0.0f, 10.0f), Vector2(kRowWidth, 84.0f));
    // The whole row's width takes the finger; the track is drawn thinner inside it.
    Paint(*rect, Shape::Plain, Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    GameObject& slider = *rect->GetGameObject();
    // The track is 880 - 84 = 796 wide, 42 short of the row at each end. The 76-unit knob reaches
    // 38 past the track at the lowest and highest value, so it still lies inside the area that
    // takes the finger.
    RectTransform* track =
        AddRect(slider, "Track", Vector2(0.5f), Vector2(0.0f), Vector2(kRowWidth - 84.0f, 28.0f));
    Paint(*track, Shape::Rounded, palette::track);
    // Fill and knob each get a parent that covers the track, so both are placed along the same 796
    // units and the fill ends where the knob is.
    RectTransform* fillArea = AddFill(*track->GetGameObject(), "Fill Area");
    RectTransform* fill = AddFill(*fillArea->GetGameObject(), "Fill");
    Paint(*fill, Shape::Rounded, palette::fill);
    RectTransform* handleArea = AddFill(*track->GetGameObject(), "Handle Slide Area");
    RectTransform* handle =
        AddRect(*handleArea->GetGameObject(), "Handle", Vector2(0.5f), Vector2(0.0f), Vector2(76.0f));
    handle->SetSizeDelta(Vector2(76.0f));
    Image* knob = Paint(*handle, Shape::Disc, palette::knob);

    auto* component = slider.AddComponent<engine::Slider>();
    component->fillRect = fill;
    component->handleRect = handle;
    component->targetGraphic = knob;
    component->SetMinValue(min);
    component->SetMaxValue(max);
    component->SetWholeNumbers(wholeNumbers);
    return component;
}

// A check box with its caption on the row's left.
engine::Toggle* AddCheckBox(GameObject& page, std::string name, int index, std::string caption,
                            std::function<void(bool)> onChange) {
    // Uses the same row centres as AddRow, so check boxes and captioned rows can share a page as
    // long as their indices differ.
    RectTransform* rect = AddRect(page, std::move(name), Vector2(0.5f),
                                  Vector2(0.0f, kPageTop - kRowHeight * (static_cast<float>(index) + 0.5f)),
                                  Vector2(kRowWidth, 110.0f));
    // Invisible, but it covers the whole row, so a tap on the caption counts as well as one on the
    // box.
    Paint(*rect, Shape::Plain, Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    RectTransform* box =
        AddRect(*rect->GetGameObject(), "Box", Vector2(0.0f, 0.5f), Vector2(0.0f), Vector2(96.0f));
    Image* boxImage = Paint(*box, Shape::Rounded, palette::track);
    RectTransform* mark = AddFill(*box->GetGameObject(), "Checkmark");
    Text* tick = Label(*mark, "<b>\u2713</b>", 72.0f, palette::fill);
    // Starts 34 units to the right of the 96-unit box and takes the rest of the row, 880 - 130 =
    // 750.
    RectTransform* text = AddRect(*rect->GetGameObject(), "Caption", Vector2(0.0f, 0.5f),
                                  Vector2(130.0f, 0.0f), Vector2(kRowWidth - 130.0f, 100.0f));
    Label(*text, std::move(caption), 44.0f, palette::white, engine::TextAnchor::MiddleLeft);
    auto* toggle = rect->GetGameObject()->AddComponent<engine::Toggle>();
    toggle->targetGraphic = boxImage;
    // Only the tick follows the toggle's state; the box behind it is always drawn and serves as
    // the target graphic.
    toggle->graphic = tick;
    // The starting state is set silently and before the listener is added, so building the menu
    // never runs `onChange`. Off matches what BuildDebugTools sets up: the timer hidden and the
    // zoom disabled.
    toggle->SetIsOnWithoutNotify(false);
    toggle->onValueChanged.AddListener(std::move(onChange));
    return toggle;
}

// A page fills the card, so positions counted from the card's centre hold inside it. All pages
// cover the same area, which is why only one may be shown at a time.
GameObject& AddPage(GameObject& card, std::string name) {
    return *AddFill(card, std::move(name))->GetGameObject();
}

// The stage switch: the stage's number and the state it stands for, as the start panel names it.
engine::Dropdown* AddStageDropdown(GameObject& page, int index) {
    Row row = AddRow(page, "Stage", index, "Stage");
    RectTransform* rect = AddRect(*row.object, "StageDropdown", Vector2(0.5f, 0.0f), Vector2(0.0f, 0.0f),
                                  Vector2(kRowWidth, 96.0f));
    Image* face = Paint(*rect, Shape::Rounded, palette::tab, true);
    RectTransform* captionRect = AddFill(*rect->GetGameObject(), "Label");
    // Keeps the text 30 units clear of the rounded left edge.
    captionRect->SetOffsetMin(Vector2(30.0f, 0.0f));
    Text* caption = Label(*captionRect, "", 44.0f, palette::white, engine::TextAnchor::MiddleLeft);
    RectTransform* arrow =
        AddRect(*rect->GetGameObject(), "Arrow", Vector2(1.0f, 0.5f), Vector2(-20.0f, 0.0f), Vector2(60.0f));
    Label(*arrow, "\u25BC", 40.0f, palette::soft);
    auto* dropdown = rect->GetGameObject()->AddComponent<engine::Dropdown>();
    dropdown->targetGraphic = face;
    dropdown->captionText = caption;
    dropdown->listColor = palette::list;
    dropdown->itemColor = palette::tab;
    // Its options, the stages, are filled when the menu opens, with the tables loaded.
    return dropdown;
}

struct MenuParts {
    Menu* menu;
    GameObject* object;
};

// Creates the panel inactive, then the card, the Menu component and the pages, and fills Menu's
// fields as the controls appear. The listeners capture `menu` as a raw pointer; that holds because
// their buttons and check boxes sit below the panel that carries the component.
MenuParts BuildMenu(GameObject& canvas, DebugTimer* timer, ZoomCameraForRecording* zoom) {
    RectTransform* panelRect = AddFill(canvas, "DebugMenu");
    GameObject& panel = *panelRect->GetGameObject();
    // Nothing wakes before every reference below is in place; the button closes it before the
    // first frame.
    panel.SetActive(false);
    // Covers the whole canvas and takes touches, so taps beside the card don't reach the game
    // beneath.
    Paint(*panelRect, Shape::Plain, palette::shade, true);
    RectTransform* safe = AddFill(panel, "SafeArea");
    safe->GetGameObject()->AddComponent<UISafeArea>();
    RectTransform* contentRect = AddRect(*safe->GetGameObject(), "Content", Vector2(0.5f), Vector2(0.0f),
                                         Vector2(kMenuWidth, kMenuHeight));
    GameObject& content = *contentRect->GetGameObject();
    Paint(*contentRect, Shape::Rounded, palette::card, true);
    Label(*AddRect(content, "Title", Vector2(0.5f, 1.0f), Vector2(0.0f, -20.0f), Vector2(kRowWidth, 80.0f)),
          "<b>DEBUG</b>", 56.0f, palette::white);

    auto* menu = panel.AddComponent<Menu>();
    menu->fitContent = contentRect;
    // The card plus 20 units on every side, 1040 by 1600, so a fitted card keeps a margin to the
    // screen's edges.
    menu->fitSize = Vector2(kMenuWidth + 40.0f, kMenuHeight + 40.0f);
    menu->debugTimer = timer;
    menu->recordingZoom = zoom;

    // Three pages, one at a time, chosen by the tabs under the title.
    const char* tabNames[] = {"Stock", "Grades", "Stage"};
    for (int i = 0; i < 3; ++i) {
        // Centres at -290, 0 and 290 with tabs 270 wide leave gaps of 20 and span 850 of the
        // 880-unit row.
        const float x = (static_cast<float>(i) - 1.0f) * 290.0f;
        // `i` is captured by value and is the page's place in `menu->pages`, so the order of
        // `tabNames` must match the list assigned there.
        AddTextButton(content, std::string("Tab") + tabNames[i], tabNames[i], Vector2(x, 630.0f),
                      Vector2(270.0f, 100.0f), palette::tab, [menu, i] { menu->ShowPage(i); });
    }

    GameObject& stock = AddPage(content, "StockPage");
    menu->item1Slider = AddSlider(*AddRow(stock, "Money", 0, "Money").object, 0.0f, 1.0f, false);
    const char* items[] = {"Towels", "Toilet rolls", "Soap", "Shampoo"};
    // Addresses of Menu's fields, so that the loop below can fill them. The numbers are one apart:
    // the money slider is item1Slider, so the row named "Item1" (towels) belongs to item2Slider.
    engine::Slider** itemSliders[] = {&menu->item2Slider, &menu->item3Slider, &menu->item4Slider,
                                      &menu->item5Slider};
    for (int i = 0; i < 4; ++i)
        *itemSliders[i] =
            AddSlider(*AddRow(stock, std::string("Item") + std::to_string(i + 1), i + 1, items[i]).object,
                      0.0f, 1.0f, false);
    Row speed = AddRow(stock, "TimeScale", 5, "Speed: 1.0");
    menu->timeScaleSlider = AddSlider(*speed.object, 0.0f, 5.0f, false);
    menu->timeScaleText = speed.caption;
    // The caption is kept along with the slider because the rate is part of its text. The slider
    // moves in whole steps from 0 to 100.
    Row vip = AddRow(stock, "VipRate", 6, "VIP Rate: 0");
    menu->vipRateSlider = AddSlider(*vip.object, 0.0f, 100.0f, true);
    menu->vipRateText = vip.caption;

    GameObject& grades = AddPage(content, "GradesPage");
    // Ties a row's name to the two Menu fields that receive its controls; the fields are written
    // through these pointers.
    struct GradeRow {
        const char* name;
        engine::Slider** slider;
        engine::Text** caption;
    };
    const GradeRow gradeRows[] = {
        {"PlayerMoveSpeed", &menu->playerMoveSpeedGradeSlider, &menu->playerMooveSpeedLevelText},
        {"PlayerMaxStock", &menu->playerMaxStockGradeSlider, &menu->playerMaxStockLevelText},
        {"PlayerStockTime", &menu->playerStockTimeGradeSlider, &menu->playerStockTimeLevelText},
        {"AssistantMoveSpeed", &menu->assistantMoveSpeedGradeSlider, &menu->assistantMooveSpeedLevelText},
        {"AssistantMaxStock", &menu->assistantMaxStockGradeSlider, &menu->assistantMaxStockLevelText},
        {"AssistantStockTime", &menu->assistantStockTimeGradeSlider, &menu->assistantStockTimeLevelText},
    };
    // The count must equal the number of entries in `gradeRows`, and the entry's place is also its
    // row on the page.
    for (int i = 0; i < 6; ++i) {
        Row row = AddRow(grades, gradeRows[i].name, i, "");
        *gradeRows[i].slider = AddSlider(*row.object, 0.0f, 1.0f, true);
        *gradeRows[i].caption = row.caption;
    }
    // Row 6, directly after the six grades, is the last one that fits above CLOSE.
    Row shop = AddRow(grades, "ShopStage", 6, "ShopStage: 1");
    menu->shopStageSlider = AddSlider(*shop.object, 0.0f, 1.0f, true);
    menu->shopStageText = shop.caption;

    GameObject& stage = AddPage(content, "StagePage");
    menu->stageDropdown = AddStageDropdown(stage, 0);
    // The row centres of AddRow again, for buttons that have no caption: 280, 120 and -40 for rows
    // 1 to 3. At 120 tall they stand 40 apart.
    auto buttonAt = [](int index) {
        return Vector2(0.0f, kPageTop - kRowHeight * (static_cast<float>(index) + 0.5f));
    };
    AddTextButton(stage, "LoadStageButton", "Load stage", buttonAt(1), Vector2(kRowWidth, 120.0f),
                  palette::action, [menu] { menu->OnClickReloadStageButton(); });
    AddTextButton(stage, "RestartButton", "Restart stage", buttonAt(2), Vector2(kRowWidth, 120.0f),
                  palette::action, [menu] { menu->ReloadScene(); });
    AddTextButton(stage, "ResetButton", "Reset save", buttonAt(3), Vector2(kRowWidth, 120.0f),
                  palette::danger, [menu] { menu->Reset(); });
    AddCheckBox(stage, "ShowTimer", 4, "Play timer",
                [menu](bool on) { menu->OnChangeShowTimerCheckbox(on); });
    AddCheckBox(stage, "RecordingZoom", 5, "Recording Zoom",
                [menu](bool on) { menu->OnChangeRecordingZoomCheckbox(on); });

    // Tab order: a tab passes its index to ShowPage, so a new page needs the same place here and
    // in `tabNames`.
    menu->pages = {&stock, &grades, &stage};
    // Comes after the list is filled, and leaves Stock as the page seen first.
    menu->ShowPage(0);
    AddTextButton(content, "CloseDebugMenu", "CLOSE", Vector2(0.0f, -680.0f), Vector2(440.0f, 120.0f),
                  palette::fill, [menu] { menu->ToggleActive(); });
    return {menu, &panel};
}

// The play timer's card at the top left, under the debug button; hidden until the menu shows it.
DebugTimer* BuildTimer(GameObject& hud) {
    RectTransform* rect =
        AddRect(hud, "DebugTimer", Vector2(0.0f, 1.0f), Vector2(20.0f, -120.0f), Vector2(300.0f, 100.0f));
    Image* overlay = Paint(*rect, Shape::Rounded, palette::pill);
    RectTransform* textRect = AddFill(*rect->GetGameObject(), "Text");
    textRect->SetOffsetMin(Vector2(18.0f, 0.0f));
    Text* text = Label(*textRect, "", 32.0f, palette::white, engine::TextAnchor::MiddleLeft);
    // Both references are set before Hide runs, so the component is complete by its first call.
    auto* timer = rect->GetGameObject()->AddComponent<DebugTimer>();
    timer->overlay = overlay;
    timer->timeText = text;
    timer->Hide();
    return timer;
}

}  // namespace

// Call it once the canvas has its "SafeArea" child and the main camera exists, since both are
// looked up here, once. Without a "SafeArea" the debug corner keeps the place it was created in;
// without a tagged camera the zoom gets a null one. `mainRig` may be null too.
void BuildDebugTools(GameObject& canvas, engine::VirtualCamera* mainRig,
                     engine::VirtualCamera* facilityFocus) {
    // The HUD's own corner: the money counter is at the top centre, the settings at the top right.
    RectTransform* hudRect = AddFill(canvas, "DebugSafeArea");
    hudRect->GetGameObject()->AddComponent<UISafeArea>();
    GameObject& hud = *hudRect->GetGameObject();
    // Just over the HUD, under the stage's panels, which cover it while they are open.
    if (engine::Transform* hudArea = canvas.GetTransform()->Find("SafeArea"))
        hudRect->GetTransform()->SetSiblingIndex(hudArea->GetSiblingIndex() + 1);
    DebugTimer* timer = BuildTimer(hud);

    GameObject* cameraObject = GameObject::FindWithTag(engine::Camera::kMainCameraTag);
    GameObject* zoomObject = GameObject::Create("ZoomCameraForRecording");
    auto* zoom = zoomObject->AddComponent<ZoomCameraForRecording>();
    zoom->mainCamera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    zoom->mainVirtualCamera = mainRig;
    zoom->facilityVirtualCamera = facilityFocus;
    // The zoom's near size is the rig's own orthographic size, or 7 without a rig. The far size is
    // 1.45 times that, so 7 becomes 10.15 and the view shows 45% more in height.
    zoom->stack0Size = mainRig ? mainRig->lens.orthographicSize : 7.0f;
    zoom->stack20Size = zoom->stack0Size * 1.45f;
    zoom->stack20OffsetY = 3.0f;
    // Off until a developer switches it on: the development build looks like the release game.
    zoom->SetEnabled(false);

    // Needs the timer and the zoom finished, as the menu's check boxes act on them.
    const MenuParts menu = BuildMenu(canvas, timer, zoom);

    // Small, at the left under the money counter and the goal bar, clear of the settings and
    // the joystick's middle.
    RectTransform* buttonRect =
        AddRect(hud, "DebugButton", Vector2(0.0f, 1.0f), Vector2(20.0f, -420.0f), Vector2(90.0f, 84.0f));
    Image* face = Paint(*buttonRect, Shape::Rounded, palette::pill, true);
    Label(*AddFill(*buttonRect->GetGameObject(), "Text"), "<b>DBG</b>", 28.0f, palette::soft);
    auto* button = buttonRect->GetGameObject()->AddComponent<engine::Button>();
    button->targetGraphic = face;
    auto* debugButton = buttonRect->GetGameObject()->AddComponent<DebugButton>();
    // The button hangs under the debug corner and not under the menu's panel, so it can still be
    // tapped while that panel is inactive.
    debugButton->menu = menu.menu;
    button->onClick.AddListener([debugButton] { debugButton->OnClick(); });
}

}  // namespace scene

#else

namespace scene {

// A build without the development flag has no debug tools.
void BuildDebugTools(engine::GameObject&, engine::VirtualCamera*, engine::VirtualCamera*) {}

}  // namespace scene

#endif
