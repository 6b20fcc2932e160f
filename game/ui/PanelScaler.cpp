/*
 * Sets the panel's scale once, in Start, from its laid-out height over originalHeight.
 */
#include "game/ui/PanelScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void PanelScaler::Start() {
    const float height = engine::RectTransform::Ensure(*GetGameObject())->Rect().height;
    // Negated comparisons refuse NaN as well as zero, either of which would spoil the divisions
    // below.
    if (!(originalHeight > 0.0f) || !(height > 0.0f)) {
        engine::Log::Warning("ui", "PanelScaler on '" + GetGameObject()->Name() + "': height " +
                                       std::to_string(height) + " against originalHeight " +
                                       std::to_string(originalHeight) + " gives no scale; left as it is");
        return;
    }
    const float scale = height / originalHeight;
    GetTransform()->SetLocalScale(engine::Vec3::one * scale);
    if (!keepChildrenScale) return;
    for (engine::Transform* child : GetTransform()->Children()) {
        // Height 2400 against 1920 scales the panel by 1.25 and the child by 0.8, which cancel
        // out.
        child->SetLocalScale(child->LocalScale() * (1.0f / scale));
    }
}
