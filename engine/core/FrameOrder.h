#pragma once

#include <cstddef>

namespace engine {

// Every subsystem's place in the frame, one slot each. Within every hook (EarlyUpdate,
// PhysicsStep, AfterUpdate, AfterLateUpdate, Render and the notifications) the subsystems take
// their turns in the order of this list, whatever order they were first used in; they are
// taken down in the same order when the engine goes. A subsystem names its slot in its class
// (`static constexpr SubsystemSlot kSlot`), so the game's and the program's own subsystems have
// their places here without the engine knowing them. docs/engine-core.md says why each one is
// where it is.
enum class SubsystemSlot : unsigned char {
    Input,               // InputSystem: EarlyUpdate, pause, quit
    Services,            // ServicesPump: EarlyUpdate, quit (the ad and advertising-id stand-ins)
    EventSystem,         // EarlyUpdate, AfterLateUpdate, moves in the hierarchy
    InterfaceInputFeed,  // EarlyUpdate: the pointer the input just read, to the interface
    InterfaceDrawer,     // no turns: paints through the Layer2D
    Layer2D,             // no turns: drawn by the GlRenderer
    TextSpriteAssets,    // no turns
    NavMesh,             // NavMeshSystem: EarlyUpdate, AfterUpdate, scene loads
    Physics,             // PhysicsWorld: PhysicsStep, moves in the hierarchy
    Tweens,              // TweenManager: AfterUpdate
    PrefsAutoFlush,      // AfterLateUpdate, pause, quit
    Sound,               // the game's Sound: no turns
    Audio,               // AudioSystem: Render, pause
    RenderScene,         // no turns
    Cameras,             // CameraSystem: AfterLateUpdate
    Autoplay,            // the program's bot: AfterLateUpdate, scene loads
    GlRenderer,          // Render
    Count
};

inline constexpr std::size_t kSubsystemSlotCount = static_cast<std::size_t>(SubsystemSlot::Count);

}  // namespace engine
