#pragma once

// Shared pieces of the engine tests: an engine on a manual clock, and a component that writes
// every life-cycle call it gets into a journal, so a test can compare the order of calls.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace test {

// The calls, as "label.Callback", in the order they happened.
class Journal {
public:
    // Only these callbacks are written down (all when empty).
    explicit Journal(std::set<std::string> only = {}) : _only(std::move(only)) {}
    void SetOnly(std::set<std::string> only) { _only = std::move(only); }

    void Note(const std::string& label, const std::string& callback) {
        if (_only.empty() || _only.count(callback)) _events.push_back(label + "." + callback);
    }
    void Mark(const std::string& text) { _events.push_back(text); }
    // The calls so far; the journal starts afresh.
    std::vector<std::string> Take() {
        auto events = std::move(_events);
        _events.clear();
        return events;
    }
    const std::vector<std::string>& Events() const { return _events; }

private:
    std::set<std::string> _only;
    std::vector<std::string> _events;
};

class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string label) : _journal(journal), _label(std::move(label)) {}

    // Optional extra behaviour per callback, run after the call is written down.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate,
        onDisable, onDestroy;

    const std::string& Label() const { return _label; }
    int updates = 0;
    int fixedUpdates = 0;
    float lastDeltaTime = -1.0f;
    float lastFixedDeltaTime = -1.0f;

protected:
    void Awake() override { Call("Awake", onAwake); }
    void OnEnable() override { Call("OnEnable", onEnable); }
    void Start() override { Call("Start", onStart); }
    void Update() override {
        ++updates;
        lastDeltaTime = engine::Time::DeltaTime();
        Call("Update", onUpdate);
    }
    void LateUpdate() override { Call("LateUpdate", onLateUpdate); }
    void FixedUpdate() override {
        ++fixedUpdates;
        lastFixedDeltaTime = engine::Time::DeltaTime();
        Call("FixedUpdate", onFixedUpdate);
    }
    void OnDisable() override { Call("OnDisable", onDisable); }
    void OnDestroy() override { Call("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { _journal.Note(_label, paused ? "Pause" : "Resume"); }

private:
    void Call(const char* name, const std::function<void(Recorder&)>& extra) {
        _journal.Note(_label, name);
        if (extra) extra(*this);
    }

    Journal& _journal;
    std::string _label;
};

// A test with a running engine whose real time only moves when the test says.
class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override { StartEngine({}); }
    void TearDown() override { engine.reset(); }

    void StartEngine(engine::EngineSettings settings) {
        engine.reset();
        clock = std::make_shared<engine::ManualClock>();
        settings.clock = clock;
        engine = std::make_unique<engine::Engine>(settings);
    }

    // Runs `count` frames, each `step` seconds of real time after the last.
    void RunFrames(int count, double step = kFrame) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(step);
            engine->RunFrame();
        }
    }

    // A finger down and up at `pixels`, the way a player taps the screen.
    void Tap(const engine::Vector2& pixels) {
        engine::Input::Push(engine::PointerEvent::MouseDown(pixels));
        RunFrames(1);
        engine::Input::Push(engine::PointerEvent::MouseUp(pixels));
        RunFrames(2);
    }
    // A tap on the middle of the named interface object's rectangle.
    void TapOn(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name << " is not on show";
        const engine::PixelRect rect = object->GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_GT(rect.width, 0.0f) << name;
        Tap((rect.Min() + rect.Max()) * 0.5f);
    }

    // A new root object with one recorder.
    Recorder* MakeRecorded(const std::string& label, Journal& journal) {
        return engine::GameObject::Create(label)->AddComponent<Recorder>(journal, label);
    }

    // Declared before the engine: components still write to it while the engine shuts down.
    Journal journal;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> engine;
};

using Events = std::vector<std::string>;

}  // namespace test
