/*
 * Stores animation keys in tracks, one per path and property, and samples them by linear blending.
 * AddKey keeps a track's keys in rising time order, which the binary search in Sample depends on.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Vector3 AnimationClip::Track::Sample(float normalizedTime) const {
    if (keys.empty()) return Vector3(0.0f);
    if (normalizedTime <= keys.front().time) return keys.front().value;
    if (normalizedTime >= keys.back().time) return keys.back().value;
    // The early returns leave only times strictly between the first and last key, so both
    // neighbours exist.
    auto after = std::upper_bound(keys.begin(), keys.end(), normalizedTime,
                                  [](float time, const Key& key) { return time < key.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    const float span = b.time - a.time;
    // Keys at 0.2 and 0.6 sampled at 0.3 give 0.1 / 0.4 = 0.25.
    const float t = span > 0.0f ? (normalizedTime - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * t;
}

void AnimationClip::AddKey(const std::string& path, Property property, float normalizedTime,
                           const Vector3& value) {
    auto track = std::find_if(_tracks.begin(), _tracks.end(), [&](const Track& existing) {
        return existing.path == path && existing.property == property;
    });
    if (track == _tracks.end()) {
        _tracks.push_back(Track{path, property, {}});
        // The push may reallocate the vector, so the iterator is taken afresh.
        track = _tracks.end() - 1;
    }
    auto at = std::lower_bound(track->keys.begin(), track->keys.end(), normalizedTime,
                               [](const Key& key, float time) { return key.time < time; });
    // An exactly equal time overwrites the value, so times stay unique.
    if (at != track->keys.end() && at->time == normalizedTime) {
        at->value = value;
    } else {
        track->keys.insert(at, Key{normalizedTime, value});
    }
}

// An empty path yields the root itself; a name not found ends the walk with null.
Transform* AnimationClip::Resolve(Transform& root, const std::string& path) {
    Transform* at = &root;
    std::size_t begin = 0;
    while (at && begin < path.size()) {
        // Without a further slash, npos is clamped to the path's size, and begin then passes the
        // end.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        at = at->Find(std::string_view(path).substr(begin, end - begin));
        begin = end + 1;
    }
    return at;
}

}  // namespace engine
