/*
 * Runs the upgrade shop from the panel's activation to its closing. Activation scales the content
 * to the screen, finds the player and game objects and their saved records, and refreshes the six
 * lines. A refresh looks up the next row to sell for a line and keeps it in `_next` and
 * `_hasOffer`, which a purchase later reads, so a line must be refreshed before it can sell. A
 * purchase pays through the player, applies the grade to the player or the game, and refreshes all
 * the lines. Grades are stored zero-based, while price rows and labels count from one.
 */
#include "game/shop/GameShopPanel.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/ItemType.h"
#include "game/player/Player.h"
#include "game/publishing/PlayEventTracker.h"
#include "game/sound/SE.h"
#include "game/sound/Sound.h"
#include "game/store/PermanentStore.h"

namespace {

constexpr const char* kLog = "shop";

// Tolerates a null object, so a widget left unset in the scene is skipped. The comparison avoids a
// needless SetActive, as a refresh runs over lines whose state often has not changed.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Writes only when the text differs, so repeated refreshes leave an unchanged label alone.
void SetLabel(engine::Text* label, const std::string& text) {
    if (label && label->GetText() != text) label->SetText(text);
}

}  // namespace

// --- opening and closing ---

void GameShopPanel::Open(std::function<void()> onClose) {
    if (GetGameObject()->ActiveSelf())
        engine::Log::Warning(kLog, "すでに開かれている GameShopPanel をさらに Open しました");
    GetGameObject()->SetActive(true);

    engine::Transform* panel = GetTransform();
    // On a reopened panel the earlier sequence may still be running; it has to stop before the
    // start scale is set, or two tweens would write the same scale.
    _openSequence.Kill();
    // The panel goes from 0.5 to 1.05 and then to 1.0, a quarter of a second each way, half a
    // second in all. This scale sits on the panel's own transform; FitToScreen sets the one on
    // `fitContent`.
    panel->SetLocalScale(engine::Vec3::one * kOpenStartScale);
    engine::Sequence opening = engine::Tweens::NewSequence();
    opening.Append(engine::Tweens::Scale(panel, kOpenOvershootScale, kOpenLegSeconds))
        .Append(engine::Tweens::Scale(panel, 1.0f, kOpenLegSeconds))
        .SetLink(GetGameObject());
    _openSequence = opening;

    // An action left from an earlier Open is dropped here without being called.
    _onClose = std::move(onClose);
}

void GameShopPanel::Close() {
    GetGameObject()->SetActive(false);
}

void GameShopPanel::OnEnable() {
    // The records must be taken before the lines are checked: without them a line has no grade and
    // reads "Not available".
    FitToScreen();
    TakeRecords();
    AllGradeUpCheck();
}

// The close action runs whenever the panel goes inactive, not only from its CLOSE button: the
// character must never be left without control behind a panel that is gone.
void GameShopPanel::OnDisable() {
    // A panel closed in the middle of its opening rests at full size.
    if (_openSequence.IsActive()) {
        // The kill comes first, so that the sequence cannot write its scale over the full size set
        // next.
        _openSequence.Kill();
        GetTransform()->SetLocalScale(engine::Vec3::one);
    }
    _openSequence = engine::Tween();
    // Runs last, with the scale already restored. The action stays stored until another Open
    // replaces it.
    if (_onClose) _onClose();
}

// The content keeps its layout and shrinks (or grows a little) to the room the screen gives it:
// all of a phone held upright, the height of a landscape window.
void GameShopPanel::FitToScreen() {
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes; both values
    // are divisors below.
    if (!fitContent || !(fitSize.x > 0.0f) || !(fitSize.y > 0.0f)) return;
    const engine::RectTransform* room = fitContent->ParentRect();
    if (!room) return;
    const engine::PixelRect rect = room->Rect();
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    // At most half the height goes to the clear band, so the height left for the content stays
    // positive. The check above also keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    const float clearance = std::clamp(fitTopClearance, 0.0f, rect.height / 2.0f);
    // The tightest of width, remaining height and the growth limit wins. Content of 1000 x 2000 in
    // a room of 1200 x 2200 with a clearance of 200 gives min(1.2, 1.0, 1.2) = 1.0.
    const float scale =
        std::min({rect.width / fitSize.x, (rect.height - clearance) / fitSize.y, kMaxFitScale});
    fitContent->GetTransform()->SetLocalScale(engine::Vec3::one * scale);
    // Half the clearance downwards centres the content in the room below the band, given a centred
    // anchor: a band of 200 shifts it by 100.
    fitContent->SetAnchoredPosition(engine::Vector2(0.0f, -clearance / 2.0f));
}

// Fills only what is still empty, so anything not found now is tried again at the next activation,
// and what was found is kept.
void GameShopPanel::TakeRecords() {
    if (!_gameScript) {
        if (engine::GameObject* controller = engine::GameObject::FindWithTag("GameController"))
            _gameScript = controller->GetComponent<Game>();
    }
    if (!_playerScript) {
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
            _playerScript = player->GetComponent<Player>();
    }
    Store::PermanentStore& store = Store::PermanentStore::Instance();
    if (!_gameShopState) _gameShopState = store.gameShope;
    if (!_playerState) _playerState = store.player;
    // A stage set without assistant records offers no assistant upgrades.
    if (!_assistantState && !store.assistants.empty()) _assistantState = store.assistants[0];
}

// --- the lines ---

const std::vector<GameShopPanel::ShopItem>& GameShopPanel::PriceTable(Line line) {
    switch (line) {
        case Line::PlayerMoveSpeed:
            return MasterData::PlayerSpeedOfShop();
        case Line::PlayerMaxStock:
            return MasterData::PlayerMaxStockOfShop();
        case Line::PlayerStockTime:
            return MasterData::PlayerStockTimeOfShop();
        case Line::AssistantMoveSpeed:
            return MasterData::AssistantSpeedOfShop();
        case Line::AssistantMaxStock:
            return MasterData::AssistantMaxStockOfShop();
        case Line::AssistantStockTime:
            return MasterData::AssistantStockTimeOfShop();
    }
    // Reached only by a value outside the enum.
    return MasterData::PlayerSpeedOfShop();
}

// PlayerMaxStock with target 3 gives "Progress:UpdatePlayerMaxStock:TargetGrade_3".
std::string GameShopPanel::AnalyticsText(Line line, int targetGrade) {
    const char* what = "";
    switch (line) {
        case Line::PlayerMoveSpeed:
            what = "UpdatePlayerMoveSpeed";
            break;
        case Line::PlayerMaxStock:
            what = "UpdatePlayerMaxStock";
            break;
        case Line::PlayerStockTime:
            what = "UpdatePlayerStockTime";
            break;
        case Line::AssistantMoveSpeed:
            what = "UpdateAssistantMoveSpeed";
            break;
        case Line::AssistantMaxStock:
            what = "UpdateAssistantMaxStock";
            break;
        case Line::AssistantStockTime:
            // Shortened to "Assist", unlike the other two assistant texts. The text is what
            // analytics receives, so changing it would report the same purchase under another
            // name.
            what = "UpdateAssistStockTime";
            break;
    }
    return std::string("Progress:") + what + ":TargetGrade_" + std::to_string(targetGrade);
}

// The braces fill Widgets in its declaration order: button, price, finish mark, grade. Price and
// grade are both Text pointers, so swapping them would still compile. Pointers may be null, and
// GradeUpCheck allows for that.
GameShopPanel::Widgets GameShopPanel::WidgetsOf(Line line) const {
    switch (line) {
        case Line::PlayerMoveSpeed:
            return {playerMoveSpeedButton, playerMoveSpeedPliceText, playerMoveSpeedFinishIcon,
                    playerMoveSpeedGradeText};
        case Line::PlayerMaxStock:
            return {playerMaxStockButton, playerMaxStockPliceText, playerMaxStockFinishIcon,
                    playerMaxStockGradeText};
        case Line::PlayerStockTime:
            return {playerStockTimeButton, playerStockTimePliceText, playerStockTimeFinishIcon,
                    playerStockTimeGradeText};
        case Line::AssistantMoveSpeed:
            return {assistantMoveSpeedButton, assistantMoveSpeedPliceText, assistantMoveSpeedFinishIcon,
                    assistantMoveSpeedGradeText};
        case Line::AssistantMaxStock:
            return {assistantMaxStockButton, assistantMaxStockPliceText, assistantMaxStockFinishIcon,
                    assistantMaxStockGradeText};
        case Line::AssistantStockTime:
            return {assistantStockTimeButton, assistantStockTimePliceText, assistantStockTimeFinishIcon,
                    assistantStockTimeGradeText};
    }
    return {};
}

// An empty result means there is no record, which differs from grade 0, the first grade.
std::optional<int> GameShopPanel::CurrentGrade(Line line) const {
    if (IsAssistantLine(line)) {
        if (!_assistantState) return std::nullopt;
        switch (line) {
            case Line::AssistantMoveSpeed:
                return _assistantState->moveSpeedGrade;
            case Line::AssistantMaxStock:
                return _assistantState->maxStockGrade;
            default:
                // Stock time is the one assistant line left for the default; a new assistant line
                // would land here too unless it gets its own case.
                return _assistantState->stockTimeGrade;
        }
    }
    if (!_playerState) return std::nullopt;
    switch (line) {
        case Line::PlayerMoveSpeed:
            return _playerState->moveSpeedGrade;
        case Line::PlayerMaxStock:
            return _playerState->maxStockGrade;
        default:
            return _playerState->stockTimeGrade;
    }
}

bool GameShopPanel::IsAvailable(Line line) const {
    return CurrentGrade(line).has_value() && _gameShopState;
}

int GameShopPanel::Money() const {
    // Without a record or its stock the player counts as having nothing, and since offered prices
    // are above zero, nothing can then be bought.
    return _playerState && _playerState->stock ? _playerState->stock->money : 0;
}

std::optional<GameShopPanel::ShopItem> GameShopPanel::FindNextShopItem(const std::vector<ShopItem>& table,
                                                                       int maxStage, int grade) {
    // Table order decides, not price or target. With rows (1, 100, 2) and (3, 300, 3), grade 0 at
    // stage 3 gets the first row; grade 1 skips it, because 2 > 2 fails, and gets the second. At
    // stage 2 grade 1 gets none.
    for (const ShopItem& row : table) {
        const auto& [minStage, price, target] = row;
        // A free row is a data fault, not a gift: it would sell a grade for nothing at a tap.
        if (minStage <= maxStage && target > grade + 1 && price > 0) return row;
    }
    return std::nullopt;
}

// Brings a line into one of three states: unavailable, on offer, or finished. Both the widgets and
// the stored offer are set here, so what is shown and what Purchase sells come from the same
// look-up.
void GameShopPanel::GradeUpCheck(Line line) {
    const std::size_t i = Index(line);
    const Widgets widgets = WidgetsOf(line);
    engine::GameObject* button = widgets.button ? widgets.button->GetGameObject() : nullptr;
    const std::optional<int> grade = CurrentGrade(line);
    if (!grade || !_gameShopState) {
        // Nothing to upgrade here (a stage set without assistants): neither a price nor "MAX".
        _hasOffer[i] = false;
        SetShown(button, false);
        SetShown(widgets.finishIcon, false);
        SetLabel(widgets.pliceText, "");
        SetLabel(widgets.gradeText, "Not available");
        return;
    }
    const std::optional<ShopItem> next = FindNextShopItem(PriceTable(line), _gameShopState->maxStage, *grade);
    // Set in all three states, because Purchase relies on this flag and not on the contents of
    // `_next`.
    _hasOffer[i] = next.has_value();
    if (next) {
        _next[i] = *next;
        const auto& [minStage, price, target] = *next;
        SetLabel(widgets.pliceText, std::to_string(price));
        // The stored grade is raised by one to match the one-based target: grade 0 with target 2
        // reads as Lv 1 leading to 2.
        SetLabel(widgets.gradeText, "Lv " + std::to_string(*grade + 1) + " \u25B8 " + std::to_string(target));
        SetShown(button, true);
        // Too little money leaves the button visible but inactive, so the price can still be read.
        // The amount is the one at this refresh; Purchase compares again.
        if (widgets.button) widgets.button->SetInteractable(Money() >= price);
        SetShown(widgets.finishIcon, false);
    } else {
        // The next row keeps what it was: only a new look-up replaces it.
        SetLabel(widgets.gradeText, "Lv " + std::to_string(*grade + 1));
        SetShown(button, false);
        // Also shown when further rows exist but need a higher stage than the player has reached.
        SetShown(widgets.finishIcon, true);
    }
}

void GameShopPanel::PlayerSpeedGradeUpCheck() {
    GradeUpCheck(Line::PlayerMoveSpeed);
}
void GameShopPanel::PlayerMaxStockGradeUpCheck() {
    GradeUpCheck(Line::PlayerMaxStock);
}
void GameShopPanel::PlayerStockTimeGradeUpCheck() {
    GradeUpCheck(Line::PlayerStockTime);
}
void GameShopPanel::AssistantSpeedGradeUpCheck() {
    GradeUpCheck(Line::AssistantMoveSpeed);
}
void GameShopPanel::AssistantMaxStockGradeUpCheck() {
    GradeUpCheck(Line::AssistantMaxStock);
}
void GameShopPanel::AssistantStockTimeGradeUpCheck() {
    GradeUpCheck(Line::AssistantStockTime);
}

void GameShopPanel::AllGradeUpCheck() {
    for (const Line line : Lines) GradeUpCheck(line);
}

// --- buying ---

void GameShopPanel::UpdatePlayerMoveSpeedGrade(int) {
    // The handler names only the line; the row sold is the one stored by the last refresh.
    Purchase(Line::PlayerMoveSpeed);
}
void GameShopPanel::UpdatePlayerMaxStockGrade(int) {
    Purchase(Line::PlayerMaxStock);
}
void GameShopPanel::UpdatePlayerStockTimeGrade(int) {
    Purchase(Line::PlayerStockTime);
}
void GameShopPanel::UpdateAssistantMoveSpeedGrade(int) {
    Purchase(Line::AssistantMoveSpeed);
}
void GameShopPanel::UpdateAssistantMaxStockGrade(int) {
    Purchase(Line::AssistantMaxStock);
}
void GameShopPanel::UpdateAssistStockTimeGrade(int) {
    Purchase(Line::AssistantStockTime);
}

void GameShopPanel::Purchase(Line line) {
    const std::size_t i = Index(line);
    // Only a row that the last refresh found is sold: a line never looked up still holds
    // (0, 0, 0), and a finished one the row it sold last.
    if (_hasOffer[i] && IsAvailable(line) && _playerScript && (!IsAssistantLine(line) || _gameScript)) {
        // Copied by value, so price and target stay the same throughout the purchase even if a
        // refresh rewrites `_next` meanwhile.
        const auto [minStage, price, target] = _next[i];
        // Checked again at the tap, since money may have changed after the button was last
        // enabled.
        if (Money() >= price) {
            Sound::PlaySE(SE::GradeUp);
            // One call per unit of the price: a price of 300 makes 300 calls.
            for (int unit = 0; unit < price; ++unit) _playerScript->PopItem(ItemType::Money);
            PlayEventTracker::SendCustomEventToAnalytics(AnalyticsText(line, target));
            // Back to the zero-based form: target 2 is stored as grade 1. It must precede the
            // save, or the payment would be written without the grade.
            ApplyGrade(line, target - 1);
            // On disk at once, like a bought unlock: the money and the grade go together.
            if (_gameScript) _gameScript->SaveProgressNow();
        }
    }
    // Paying can make the other lines unaffordable, so all six are refreshed. This also runs when
    // nothing was sold, which brings a stale button up to date.
    AllGradeUpCheck();
}

// Expects a zero-based grade. Player lines go to the player and assistant lines to the game.
// `_playerScript` is used unchecked, so the caller must have tested it, as Purchase does.
void GameShopPanel::ApplyGrade(Line line, int grade) {
    switch (line) {
        case Line::PlayerMoveSpeed:
            _playerScript->UpdatePlayerMoveSpeedGrade(grade);
            return;
        case Line::PlayerMaxStock:
            _playerScript->UpdatePlayerMaxStockGrade(grade);
            return;
        case Line::PlayerStockTime:
            _playerScript->UpdatePlayerStockTimeGrade(grade);
            return;
        case Line::AssistantMoveSpeed:
            if (_gameScript) _gameScript->UpdateAssistantMoveSpeedGrade(grade);
            return;
        case Line::AssistantMaxStock:
            if (_gameScript) _gameScript->UpdateAssistantMaxStockGrade(grade);
            return;
        case Line::AssistantStockTime:
            if (_gameScript) _gameScript->UpdateAssistStockTimeGrade(grade);
            return;
    }
}
