/*
 * Moves a normalised play position through a clip and writes the sampled values to the transforms
 * its tracks name. Play, SetNormalizedTime and Update all end in Sample, which first binds track
 * paths to transforms if the clip or its number of tracks has changed. Later frames reuse those
 * bindings instead of resolving the paths again.
 */
#include "engine/anim/ClipAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ClipAnimation::Start() {
    if (playAutomatically && clip) Play();
}

void ClipAnimation::Play() {
    if (!clip) return;
    // Played once and at its end: start again.
    if (wrapMode == WrapMode::Once &&
        ((_speed >= 0.0f && _normalizedTime >= 1.0f) || (_speed < 0.0f && _normalizedTime <= 0.0f))) {
        // Forwards restarts at 0, backwards at 1. A backwards clip still at its initial 0 counts
        // as finished, so it too begins from 1.
        _normalizedTime = _speed >= 0.0f ? 0.0f : 1.0f;
    }
    _playing = true;
    Sample(_normalizedTime);
}

void ClipAnimation::Stop() {
    _playing = false;
}

void ClipAnimation::SetNormalizedTime(float normalizedTime) {
    // Subtracting the floor wraps both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75. Exactly 1
    // becomes 0 in a loop.
    _normalizedTime = wrapMode == WrapMode::Loop ? normalizedTime - std::floor(normalizedTime)
                                                 : std::clamp(normalizedTime, 0.0f, 1.0f);
    Sample(_normalizedTime);
}

void ClipAnimation::Update() {
    if (!_playing || !clip) return;
    const float length = clip->length;
    // Avoids dividing by zero: a clip without length goes straight to its end, which a loop then
    // wraps to 0.
    if (length <= 0.0f) {
        _normalizedTime = 1.0f;
    } else {
        // A step of 0.5 s at speed 2 in a 4 s clip advances by 0.25.
        _normalizedTime += Time::DeltaTime() * _speed / length;
    }
    if (wrapMode == WrapMode::Loop) {
        _normalizedTime -= std::floor(_normalizedTime);
    } else if (_normalizedTime >= 1.0f || _normalizedTime <= 0.0f) {
        _normalizedTime = std::clamp(_normalizedTime, 0.0f, 1.0f);
        _playing = false;
    }
    Sample(_normalizedTime);
}

void ClipAnimation::Bind() {
    _bindings.clear();
    _boundClip = clip;
    if (!clip) return;
    const auto& tracks = clip->Tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // A path that resolves to nothing still gets a binding, which keeps the two counts equal;
        // otherwise Sample would bind again on every call.
        _bindings.push_back({AnimationClip::Resolve(*GetTransform(), tracks[i].path), i});
    }
}

void ClipAnimation::Sample(float normalizedTime) {
    if (!clip) return;
    // Bound again when the clip changes; a part destroyed since is skipped.
    if (clip != _boundClip || _bindings.size() != clip->Tracks().size()) Bind();
    for (const Binding& binding : _bindings) {
        Transform* target = binding.target.Get();
        if (!target) continue;
        const AnimationClip::Track& track = clip->Tracks()[binding.track];
        const Vector3 value = track.Sample(normalizedTime);
        switch (track.property) {
            case AnimationClip::Property::LocalPosition:
                target->SetLocalPosition(value);
                break;
            case AnimationClip::Property::LocalEulerAngles:
                target->SetLocalEulerAngles(value);
                break;
            case AnimationClip::Property::LocalScale:
                target->SetLocalScale(value);
                break;
        }
    }
}

}  // namespace engine
