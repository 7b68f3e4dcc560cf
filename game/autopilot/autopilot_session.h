#pragma once
// The game running headless with the autopilot at the wheel: boots an engine as the
// program does, loads "GamePlay" for a mission, steps 60 Hz frames and reports what a
// spectator would see happen — hitched, delivered, failed — one event at a time.
// The headless runs of the program, the tests and the benchmark all use it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.h"

namespace hh {

class Autopilot;
class Engine;
class GameHandler;
class GameObject;

struct AutopilotEvent {
    enum class Kind { Hitched, Delivered, Failed, GaveUp, TimedOut };
    Kind kind = Kind::Hitched;
    int mission = 0;
    int32_t reward = 0;
    std::string time;    // the countdown text: left at hitching, recorded at delivery
    std::string detail;  // the trailer hitched, or why it failed
    double gameTime = 0.0;  // seconds of game time since the mission began

    // One line: "hitched mission=0 trailer=OilTrailer reward=1000 time=03:00",
    // "delivered mission=0 reward=1000 time=01:42", "failed mission=0 reason=...".
    std::string Line() const;
};

class AutopilotSession {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // Boots the game headless. An empty `dataDir` keeps progress in memory, so the
    // player's own progress is never touched by a demo run.
    explicit AutopilotSession(const std::string& dataDir);
    ~AutopilotSession();
    AutopilotSession(const AutopilotSession&) = delete;
    AutopilotSession& operator=(const AutopilotSession&) = delete;

    Engine& GetEngine() { return *engine_; }

    // As a player does from the menu: the menu's progress start, then truck 1 and
    // `mission` chosen and "GamePlay" loaded. The truck is left to the player until
    // EngageAutopilot.
    void LoadMission(int mission);
    // Puts the autopilot in the truck's cab (after LoadMission).
    Autopilot& EngageAutopilot();
    Autopilot* Pilot() const;

    // Steps frames until something happens or `maxGameSeconds` of game time pass.
    AutopilotEvent RunUntilEvent(double maxGameSeconds);
    // Plays the active mission to its end: its events go to `log` (if any); returns the
    // last (Delivered on success).
    AutopilotEvent PlayMission(double maxGameSeconds, void (*log)(const AutopilotEvent&) = nullptr);
    // Presses the completed panel's "Next" and lets it close.
    bool PressNext();

    void Step();  // one 60 Hz frame
    uint64_t Frames() const { return frames_; }
    GameObject* Truck() const;
    int ActiveMission() const;

private:
    std::optional<AutopilotEvent> Watch();
    GameHandler* Handler();  // found once per scene: a scene-wide search costs

    std::unique_ptr<Engine> engine_;
    Handle<GameHandler> handler_;
    Handle<Autopilot> pilot_;
    uint64_t frames_ = 0;
    int mission_ = 0;
    double missionStart_ = 0.0;
    bool wasHitched_ = false;
    bool wasCompleted_ = false;
    bool wasFailed_ = false;
    bool reportedTrouble_ = false;
};

// The program's "--headless --autopilot --mission N" (mission >= 0) and "--all"
// (mission -1, missions 0-14 in one scene pressing "Next" between them). Prints one
// line per event; returns 0 when every mission was delivered, else 1.
int RunAutopilot(int mission, const std::string& dataDir);

// The program's "--headless --demo": the menu's progress start, the gameplay scene with
// mission 0, and a print-out of its trailers, delivery place and the progress values.
int RunDemo(const std::string& dataDir);

}  // namespace hh
