/*
 * Keeps a model's named, typed values in a flat list and hands the animator to its pose driver
 * once a frame. Names become integer ids by hashing, and the setters and getters go through
 * Expect, which finds the id, checks the kind and logs the first failure. Hashing also notes the
 * name in a process-wide table, used to make those warnings readable. Parameters have to be added
 * before they are set, because a value for an unknown id is dropped, not remembered.
 */
#include "engine/anim/Animator.h"

#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The names hashed so far, so that a warning about an id can say which name it stands for.
std::unordered_map<int, std::string>& KnownNames() {
    // Built on the first call, so static fields elsewhere can hash their names during start-up
    // whatever the initialisation order.
    static std::unordered_map<int, std::string> names;
    return names;
}

const char* TypeName(Animator::ParameterType type) {
    switch (type) {
        case Animator::ParameterType::Float:
            return "float";
        case Animator::ParameterType::Int:
            return "int";
        case Animator::ParameterType::Bool:
            return "bool";
        case Animator::ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    // Bytes are taken as unsigned, so a non-ASCII name gives the same id whether or not plain char
    // is signed. The multiplication wraps at 32 bits; an empty name skips the loop and gives
    // 2166136261, which is -2128831035 as an int.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    const int id = static_cast<int>(hash);
    // The first name seen for an id stays; a later name with the same hash does not replace it.
    KnownNames().try_emplace(id, name);
    return id;
}

void Animator::AddParameter(std::string_view name, ParameterType type) {
    const int id = StringToHash(name);
    for (Parameter& parameter : _parameters) {
        if (parameter.id != id) continue;
        // Lookups compare ids alone, so two names with one hash could not be told apart later; the
        // one added first keeps the id.
        if (parameter.name != name) {
            Log::Error("anim", "parameters '" + parameter.name + "' and '" + std::string(name) + "' on " +
                                   Describe() + " share a hash; the second is not added");
        } else {
            // Adding a name again changes only its kind and keeps the stored values. Bool and
            // Trigger share boolValue, so a true Bool redeclared as a Trigger is already set.
            parameter.type = type;
        }
        return;
    }
    Parameter parameter;
    parameter.id = id;
    parameter.name = std::string(name);
    parameter.type = type;
    _parameters.push_back(std::move(parameter));
}

// The pointer leads into _parameters and holds only until AddParameter next grows the vector.
const Animator::Parameter* Animator::Find(int id) const {
    for (const Parameter& parameter : _parameters) {
        if (parameter.id == id) return &parameter;
    }
    return nullptr;
}

// Const so that getters and setters share one lookup; the cast gives write access back to the
// non-const callers, and the getters only read through the result.
Animator::Parameter* Animator::Expect(int id, ParameterType type) const {
    const Parameter* parameter = Find(id);
    if (parameter && parameter->type == type) return const_cast<Parameter*>(parameter);
    // The insert succeeds only the first time an id fails, so a later failure of another sort on
    // the same id stays silent.
    if (_warned.insert(id).second) {
        // An id that did not come from StringToHash has no entry and is shown as "#" and its
        // number.
        auto known = KnownNames().find(id);
        const std::string name =
            known != KnownNames().end() ? "'" + known->second + "'" : "#" + std::to_string(id);
        if (parameter) {
            Log::Warning("anim", "parameter " + name + " of " + Describe() + " is a " +
                                     TypeName(parameter->type) + ", not a " + TypeName(type) +
                                     "; left alone");
        } else {
            Log::Warning("anim", std::string(TypeName(type)) + " parameter " + name + " does not exist on " +
                                     Describe() + "; ignored");
        }
    }
    return nullptr;
}

void Animator::SetFloat(int id, float value) {
    if (Parameter* parameter = Expect(id, ParameterType::Float)) parameter->floatValue = value;
}

float Animator::GetFloat(int id) const {
    const Parameter* parameter = Expect(id, ParameterType::Float);
    return parameter ? parameter->floatValue : 0.0f;
}

void Animator::SetInteger(int id, int value) {
    if (Parameter* parameter = Expect(id, ParameterType::Int)) parameter->intValue = value;
}

int Animator::GetInteger(int id) const {
    const Parameter* parameter = Expect(id, ParameterType::Int);
    return parameter ? parameter->intValue : 0;
}

void Animator::SetBool(int id, bool value) {
    if (Parameter* parameter = Expect(id, ParameterType::Bool)) parameter->boolValue = value;
}

bool Animator::GetBool(int id) const {
    const Parameter* parameter = Expect(id, ParameterType::Bool);
    return parameter && parameter->boolValue;
}

void Animator::SetTrigger(int id) {
    if (Parameter* parameter = Expect(id, ParameterType::Trigger)) parameter->boolValue = true;
}

void Animator::ResetTrigger(int id) {
    if (Parameter* parameter = Expect(id, ParameterType::Trigger)) parameter->boolValue = false;
}

// Reading clears the flag, so of two readers in one frame only the first gets true, and several
// SetTrigger calls before a read count as one.
bool Animator::ConsumeTrigger(int id) {
    Parameter* parameter = Expect(id, ParameterType::Trigger);
    if (!parameter || !parameter->boolValue) return false;
    parameter->boolValue = false;
    return true;
}

void Animator::LateUpdate() {
    // After every Update, so the pose shows the parameters the game set this frame.
    if (_driver) _driver->Apply(*this, Time::DeltaTime() * speed);
}

}  // namespace engine
