/*
 * Start hides the menu with SetActive rather than ToggleActive, so the time scale stays untouched;
 * clicks go through ToggleActive.
 */
#include "game/debug/DebugButton.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/debug/Menu.h"

void DebugButton::Start() {
    if (menu) menu->GetGameObject()->SetActive(false);
    GetGameObject()->SetActive(true);
    if (!engine::Application::IsDevelopmentBuild()) GetGameObject()->SetActive(false);
}

void DebugButton::OnClick() {
    if (menu) menu->ToggleActive();
}
