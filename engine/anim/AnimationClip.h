#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Transform;

// A recorded motion of an object tree (the factories' machines): a length in seconds and, per
// animated child, keyframes of its local position, rotation or scale over normalised time
// (0 = the start of the clip, 1 = its end), straight-line between keys and held before the
// first and after the last. Rotation keys are Euler angles in degrees and run between keys
// angle by angle, so a key of 360 after one of 0 turns a full circle. Shared between the
// objects that play it (std::shared_ptr).
class AnimationClip {
public:
    enum class Property { LocalPosition, LocalEulerAngles, LocalScale };

    struct Key {
        float time = 0.0f;  // normalised
        Vector3 value{0.0f};
    };

    struct Track {
        // The animated object below the playing one, as child names joined by '/' ("Blades",
        // "Roof/Chimney"); empty for the playing object itself.
        std::string path;
        Property property = Property::LocalPosition;
        std::vector<Key> keys;  // by time

        Vector3 Sample(float normalizedTime) const;
    };

    std::string name;
    float length = 1.0f;  // seconds

    // Adds a key, keeping the track's keys in time order (a key at the same time replaces it).
    void AddKey(const std::string& path, Property property, float normalizedTime, const Vector3& value);
    const std::vector<Track>& Tracks() const { return _tracks; }

    // Finds the object a track animates under `root`, or none.
    static Transform* Resolve(Transform& root, const std::string& path);

private:
    std::vector<Track> _tracks;
};

}  // namespace engine
