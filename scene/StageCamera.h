#pragma once

namespace engine {
class Camera;
class FollowFraming;
class GameObject;
class VirtualCamera;
}  // namespace engine

// The stage's cameras: the main rig that follows the character ("MainCameraRig"), the
// facility-focus camera the game points at places for a while ("FacilityFocusCamera") and the
// real camera with its brain ("Main Camera"), which goes where the live one of the two is.
struct StageCameras {
    engine::VirtualCamera* main = nullptr;
    engine::VirtualCamera* facilityFocus = nullptr;
    engine::Camera* camera = nullptr;
    engine::FollowFraming* framing = nullptr;  // on the main rig: the lead and the sideways band
};

// How steeply the stage's camera looks down, in degrees from the horizontal: steep enough to see
// over the beds into the rooms, flat enough to show the height of beds, walls and people. It
// looks along +z.
inline constexpr float kStageCameraTilt = 45.0f;

// Builds the three cameras over the character's place.
StageCameras BuildStageCameras(engine::GameObject& player);

// How far towards the camera (along -z) a thing floating `height` over a target must stand to
// show over the target's point `aimHeight` up, seen along the camera's view.
float StageCameraLean(float height, float aimHeight);
