#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// Plays one clip on its object tree in game time (a factory's machine turning while it
// works). Speed scales the clip's pace (2 plays it in half its length; negative plays it
// backwards). A looping clip wraps round for ever; a clip played once stops at its end (or,
// backwards, at its start), holding that pose.
class ClipAnimation : public Component {
public:
    enum class WrapMode { Once, Loop };

    std::shared_ptr<AnimationClip> clip;
    WrapMode wrapMode = WrapMode::Loop;
    bool playAutomatically = true;

    void Play();
    // Stops where it is, keeping the pose.
    void Stop();
    bool IsPlaying() const { return _playing; }

    // Position in the clip, 0 at its start and 1 at its end; setting it shows that pose at once.
    float NormalizedTime() const { return _normalizedTime; }
    void SetNormalizedTime(float normalizedTime);
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Poses the tree at a point of the clip (without moving the play position).
    void Sample(float normalizedTime);

protected:
    void Start() override;
    void Update() override;

private:
    struct Binding {
        Ref<Transform> target;
        std::size_t track = 0;  // index into the clip's tracks
    };
    void Bind();

    float _normalizedTime = 0.0f;
    float _speed = 1.0f;
    bool _playing = false;
    std::shared_ptr<AnimationClip> _boundClip;
    std::vector<Binding> _bindings;
};

}  // namespace engine
