#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/PoseDriver.h"
#include "engine/core/Component.h"

namespace engine {

// The animation controller of a model: named parameters that game logic sets and the model's
// pose driver reads. A parameter is addressed by its name or by the id StringToHash gives for
// it; the ids are the same for every animator and every run, so a component can hash its
// names once, in static fields.
//
// The model declares its parameters (AddParameter). Setting or reading one that it does not
// have, or as the wrong kind, does nothing (a read gives the kind's zero) and is logged as a
// warning once per parameter and animator.
class Animator : public Component {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };

    struct Parameter {
        int id = 0;
        std::string name;
        ParameterType type = ParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;  // also a trigger's state: set until consumed or reset
    };

    // 32-bit FNV-1a of the name's bytes, as a signed int.
    static int StringToHash(std::string_view name);

    // Playback speed of the model's motion: the pose driver's step is scaled by it.
    float speed = 1.0f;

    void AddParameter(std::string_view name, ParameterType type);
    bool HasParameter(int id) const { return Find(id) != nullptr; }
    bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    const std::vector<Parameter>& Parameters() const { return _parameters; }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    // For the pose driver: true once for a set trigger, which it clears.
    bool ConsumeTrigger(int id);

    void SetPoseDriver(std::shared_ptr<PoseDriver> driver) { _driver = std::move(driver); }

protected:
    void LateUpdate() override;

private:
    const Parameter* Find(int id) const;
    // The parameter of that kind, or none after a warning (the first time for this id).
    Parameter* Expect(int id, ParameterType type) const;

    std::vector<Parameter> _parameters;
    std::shared_ptr<PoseDriver> _driver;
    mutable std::unordered_set<int> _warned;
};

}  // namespace engine
