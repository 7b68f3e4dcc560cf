#pragma once
// A scene with a clock the test drives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"

namespace hh::test {

inline constexpr double kFrame = 1.0 / 60.0;  // s: the frame the fixtures step by default

class SceneWithClock : public ::testing::Test {
protected:
    SceneWithClock() { DebugLog::SetEcho(false); }
    // Declared before the engine: components may still write to it while the engine
    // tears its scene down.
    std::vector<std::string> log;
    Engine engine;
    Scene& scene() { return engine.ActiveScene(); }
    void StepFrames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Steps until `seconds` of real time have passed at 60 frames per second.
    void StepSeconds(double seconds, double dt = kFrame) {
        StepFrames(static_cast<int>(seconds / dt + 0.5), dt);
    }
};

// Records every handler call as "name:Handler".
class Recorder : public Component {
public:
    std::string label = "c";
    std::vector<std::string>* log = nullptr;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (log) log->push_back(label + ":" + what);
    }
};

}  // namespace hh::test
