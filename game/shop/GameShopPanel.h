#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/data/MasterData.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
namespace Store {
struct AssistantState;
struct GameShopState;
struct PlayerState;
}  // namespace Store
class Game;
class Player;

// The upgrade shop: six lines, the character's move speed, max stock and stock time and the same
// three for the assistants. Each line offers the first row of its price table that the player's
// highest stage has reached and that leads above the current grade; buying it takes the price in
// money from the character, raises the grade and reports the purchase. The panel is inactive while
// closed; whatever deactivates it (its CLOSE button or anything else) runs the close action given
// to Open.
class GameShopPanel : public engine::Component {
public:
    using ShopItem = MasterData::ShopItem;  // (min stage number, price, target grade)

    // The six lines, in the order the panel lists them.
    enum class Line {
        PlayerMoveSpeed,
        PlayerMaxStock,
        PlayerStockTime,
        AssistantMoveSpeed,
        AssistantMaxStock,
        AssistantStockTime,
    };
    static constexpr int LineCount = 6;
    static constexpr std::array<Line, LineCount> Lines = {Line::PlayerMoveSpeed,   Line::PlayerMaxStock,
                                                          Line::PlayerStockTime,   Line::AssistantMoveSpeed,
                                                          Line::AssistantMaxStock, Line::AssistantStockTime};

    // The opening: from half size past full size, then back to it.
    static constexpr float kOpenStartScale = 0.5f;
    static constexpr float kOpenOvershootScale = 1.05f;
    static constexpr float kOpenLegSeconds = 0.25f;
    // The most the content grows on a large screen.
    static constexpr float kMaxFitScale = 1.2f;

    // --- set by the scene: per line its buy button, price label, finished ("MAX") mark and the
    // label that names the grade it leads to ---
    engine::Button* playerMoveSpeedButton = nullptr;
    engine::Button* playerMaxStockButton = nullptr;
    engine::Button* playerStockTimeButton = nullptr;
    engine::Button* assistantMoveSpeedButton = nullptr;
    engine::Button* assistantMaxStockButton = nullptr;
    engine::Button* assistantStockTimeButton = nullptr;
    engine::Text* playerMoveSpeedPliceText = nullptr;
    engine::Text* playerMaxStockPliceText = nullptr;
    engine::Text* playerStockTimePliceText = nullptr;
    engine::Text* assistantMoveSpeedPliceText = nullptr;
    engine::Text* assistantMaxStockPliceText = nullptr;
    engine::Text* assistantStockTimePliceText = nullptr;
    engine::GameObject* playerMoveSpeedFinishIcon = nullptr;
    engine::GameObject* playerMaxStockFinishIcon = nullptr;
    engine::GameObject* playerStockTimeFinishIcon = nullptr;
    engine::GameObject* assistantMoveSpeedFinishIcon = nullptr;
    engine::GameObject* assistantMaxStockFinishIcon = nullptr;
    engine::GameObject* assistantStockTimeFinishIcon = nullptr;
    engine::Text* playerMoveSpeedGradeText = nullptr;
    engine::Text* playerMaxStockGradeText = nullptr;
    engine::Text* playerStockTimeGradeText = nullptr;
    engine::Text* assistantMoveSpeedGradeText = nullptr;
    engine::Text* assistantMaxStockGradeText = nullptr;
    engine::Text* assistantStockTimeGradeText = nullptr;
    // The panel's content, `fitSize` big as laid out: it is scaled to fit the screen on opening.
    engine::RectTransform* fitContent = nullptr;
    engine::Vector2 fitSize{0.0f};
    // The band at the top of the screen kept clear for the money counter, so the player sees
    // what they can spend while they shop.
    float fitTopClearance = 0.0f;

    // Shows the panel; `onClose` runs whenever it becomes inactive. Opening an open panel warns,
    // replays the opening and replaces the close action.
    void Open(std::function<void()> onClose);
    // Deactivates the panel (which runs the close action).
    void Close();

    // The purchase handlers of the buy buttons; the argument is not used.
    void UpdatePlayerMoveSpeedGrade(int grade);
    void UpdatePlayerMaxStockGrade(int grade);
    void UpdatePlayerStockTimeGrade(int grade);
    void UpdateAssistantMoveSpeedGrade(int grade);
    void UpdateAssistantMaxStockGrade(int grade);
    void UpdateAssistStockTimeGrade(int grade);
    void Purchase(Line line);

    // Line refresh: looks up the row each line offers and shows it.
    void PlayerSpeedGradeUpCheck();
    void PlayerMaxStockGradeUpCheck();
    void PlayerStockTimeGradeUpCheck();
    void AssistantSpeedGradeUpCheck();
    void AssistantMaxStockGradeUpCheck();
    void AssistantStockTimeGradeUpCheck();
    // Every one of the six lines.
    void AllGradeUpCheck();
    void GradeUpCheck(Line line);

    // The row the line currently offers; (0, 0, 0) until it was looked up.
    const ShopItem& NextShopItem(Line line) const { return _next[Index(line)]; }
    // Whether the last refresh found a row to buy on the line.
    bool HasOffer(Line line) const { return _hasOffer[Index(line)]; }
    // False for the assistant lines of a stage without assistant records.
    bool IsAvailable(Line line) const;

    // The first row of `table`, in table order, that a player whose highest stage is `maxStage`
    // can buy at the zero-based grade `grade`: reached (min stage <= maxStage), above the grade
    // (target > grade + 1) and not free. None when there is no such row.
    static std::optional<ShopItem> FindNextShopItem(const std::vector<ShopItem>& table, int maxStage,
                                                    int grade);
    static const std::vector<ShopItem>& PriceTable(Line line);
    // The analytics text of a purchase on the line that reached the one-based `targetGrade`.
    static std::string AnalyticsText(Line line, int targetGrade);
    static bool IsAssistantLine(Line line) { return Index(line) >= 3; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Widgets {
        engine::Button* button;
        engine::Text* pliceText;
        engine::GameObject* finishIcon;
        engine::Text* gradeText;
    };
    static std::size_t Index(Line line) { return static_cast<std::size_t>(line); }
    Widgets WidgetsOf(Line line) const;
    // The line's current zero-based grade, from the saved records; none without a record.
    std::optional<int> CurrentGrade(Line line) const;
    int Money() const;
    void ApplyGrade(Line line, int grade);
    void TakeRecords();
    void FitToScreen();

    std::function<void()> _onClose;
    engine::Tween _openSequence;
    Game* _gameScript = nullptr;
    Player* _playerScript = nullptr;
    std::shared_ptr<Store::GameShopState> _gameShopState;
    std::shared_ptr<Store::PlayerState> _playerState;
    std::shared_ptr<Store::AssistantState> _assistantState;
    std::array<ShopItem, LineCount> _next{};
    std::array<bool, LineCount> _hasOffer{};
};
