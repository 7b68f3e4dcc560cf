/*
 * Boots a game engine without a window, steps it in fixed frames and turns changes in the game's
 * state into events. Loading a mission sets the baseline that later frames are compared with, so
 * it has to come before the autopilot is engaged or events are awaited. Playing a mission
 * alternates one engine step with one look at the dialogs, the hitch flag and the autopilot's
 * trouble text, until something other than a hitch is seen. The two run functions at the end build
 * on this: one chains missions and measures their time margins, the other prints the opening state
 * and leaves the truck parked.
 */
#include "game/autopilot/autopilot_session.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/engine.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/ui.h"
#include "game/autopilot/autopilot.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/trailer_connector.h"
#include "game/world/city_map.h"
#include "game/scenes/game_boot.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/mission_layout.h"
#include "game/state/game_manager.h"
#include "game/state/progress_keys.h"
#include "game/state/progress_startup.h"
#include "game/world/traffic_light_system.h"
#include "game/world/traffic_spawner.h"

namespace hh {

namespace {

namespace keys = progress_keys;

bool Shown(const Handle<GameObject>& go) { return go && go->ActiveInHierarchy(); }

// Strips one copy suffix from the end. The size test is strict, so a name that is nothing but the
// suffix stays whole instead of becoming empty.
std::string TemplateName(const GameObject& go) {
    std::string n = go.name;
    const std::string suffix = Templates::kCopySuffix;
    if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
        n.resize(n.size() - suffix.size());
    return n;
}

// Drops fractions of a second and never carries minutes into hours: 900 gives "15:00", 3725 gives
// "62:05".
std::string Clock(double seconds) {
    const int s = int(seconds);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

}  // namespace

// Failed, GaveUp and TimedOut all start with "failed", so a reader of the output has three opening
// words to tell apart, and the reason carries the difference.
std::string AutopilotEvent::Line() const {
    const std::string m = "mission=" + std::to_string(mission);
    switch (kind) {
        case Kind::Hitched:
            return "hitched " + m + " trailer=" + detail + " reward=" + std::to_string(reward) + " time=" + time;
        case Kind::Delivered:
            return "delivered " + m + " reward=" + std::to_string(reward) + " time=" + time;
        case Kind::Failed: return "failed " + m + " reason=" + detail;
        case Kind::GaveUp: return "failed " + m + " reason=the autopilot gave up: " + detail;
        case Kind::TimedOut: return "failed " + m + " reason=" + detail;
    }
    // Reached just for a kind outside the enumerators, as each of them returns above.
    return "";
}

// An empty dataDir works in two places: the store is opened in memory first, and BootGame is told
// not to open one itself. Changing one without the other would leave the store unopened or opened
// twice.
AutopilotSession::AutopilotSession(const std::string& dataDir) : engine_(std::make_unique<Engine>()) {
    BootOptions options;
    options.dataDir = dataDir;
    options.headless = true;
    options.openStore = !dataDir.empty();
    if (dataDir.empty()) ProgressStore::OpenInMemory();
    BootGame(*engine_, options);  // checks the mission file; registers "GamePlay"
}

// Defined here, not in the header, because the unique_ptr needs the complete Engine type to delete
// it and the header has just a forward declaration.
AutopilotSession::~AutopilotSession() = default;

// The choice is written to GameManager before the scene loads, so it is in place when the first
// Step starts the scene. The baseline comes last: frames spent closing the help overlay don't
// count as mission time, and a hitch flag that is already set isn't reported as a new hitch.
void AutopilotSession::LoadMission(int mission) {
    RunMenuProgressStart(&Localization::Of(*engine_));
    GameManager& gm = GameManager::Instance();
    gm.mission_no = mission;
    gm.vehicle_number = 0;
    engine_->LoadScene(kGamePlaySceneName);
    Step();  // the scene starts: the truck and the mission's trailers appear
    // Entered from the menu, the help overlay is up; a player closes it to start.
    if (GameHandler* h = engine_->FindObjectOfType<GameHandler>(); h && Shown(h->helpDialog)) {
        ui::PressButton(*engine_, "GotIt");
        Step();
    }
    mission_ = mission;
    missionStart_ = engine_->clock.time;
    wasHitched_ = gm.isTrailerAttach;
    wasCompleted_ = wasFailed_ = reportedTrouble_ = false;
}

// Can be called repeatedly: an existing pilot is returned, not doubled. The component sits on an
// object in the active scene, so the scene must be loaded first.
Autopilot& AutopilotSession::EngageAutopilot() {
    if (Autopilot* p = Pilot()) return *p;
    Autopilot& p = engine_->ActiveScene().CreateObject("Autopilot").AddComponent<Autopilot>();
    pilot_ = Handle<Autopilot>(p);
    return p;
}

Autopilot* AutopilotSession::Pilot() const { return pilot_.get(); }

// A failed search isn't remembered, so a scene without a handler is searched again at the next
// call, and the result can be null.
GameHandler* AutopilotSession::Handler() {
    if (!handler_) handler_ = Handle<GameHandler>(engine_->FindObjectOfType<GameHandler>());
    return handler_.get();
}

// Being const, this can't fill the cached handle, so it searches the scene itself while the cache
// is empty. Null when there is no handler or no truck selected.
GameObject* AutopilotSession::Truck() const {
    GameHandler* h = handler_ ? handler_.get() : engine_->FindObjectOfType<GameHandler>();
    return h ? h->selectedTruck.get() : nullptr;
}

int AutopilotSession::ActiveMission() const { return GameManager::Instance().mission_no; }

// The step is the same however much real time has passed, so a run goes as fast as the machine can
// compute it.
void AutopilotSession::Step() {
    engine_->Step(kFrame);
    ++frames_;
}

// Reports a change once, at the frame it is first seen, and at most one event per call. The checks
// run in order of delivery, failure, hitch, trouble; an early return leaves the later ones for the
// next frame. The delivery and hitch flags follow the game's state back down, so the next mission
// in the same scene can report again, while the failure and trouble flags stay set until
// LoadMission.
std::optional<AutopilotEvent> AutopilotSession::Watch() {
    GameHandler* h = Handler();
    if (!h) return std::nullopt;
    const GameManager& gm = GameManager::Instance();
    AutopilotEvent e;
    e.mission = mission_;
    e.gameTime = engine_->clock.time - missionStart_;

    const bool completed = Shown(h->missionCompleteDialog);
    if (completed && !wasCompleted_) {
        wasCompleted_ = true;
        e.kind = AutopilotEvent::Kind::Delivered;
        e.reward = gm.mission_reward;
        e.time = gm.end_mission_time;
        return e;
    }
    // Once the panel has closed this re-arms the check for the next delivery.
    wasCompleted_ = completed;

    if (Shown(h->missionFailedDialog) && !wasFailed_) {
        wasFailed_ = true;
        e.kind = AutopilotEvent::Kind::Failed;
        const GameObject* truck = h->selectedTruck.get();
        // The dialog's reason isn't read; it is inferred from where the truck stands at this
        // moment. Without a truck the answer is the time limit.
        const bool wet = truck && city::LakeArea().Contains({truck->Position().x, truck->Position().z}, 2.0f);
        e.detail = wet ? "the truck drove into the water" : "time ran out";
        return e;
    }

    const bool hitched = gm.isTrailerAttach;
    if (hitched && !wasHitched_) {
        wasHitched_ = true;
        e.kind = AutopilotEvent::Kind::Hitched;
        e.reward = gm.mission_reward;
        const GameObject* truck = h->selectedTruck.get();
        // The trailer is reached through the connector on the truck's child object. Each link may
        // be absent, and then the event carries "?" instead of a name.
        const GameObject* connector = truck ? truck->FindChild(TrailerConnector::kObjectName) : nullptr;
        const auto* conn = connector ? connector->GetComponent<TrailerConnector>() : nullptr;
        e.detail = conn && conn->trailer ? TemplateName(*conn->trailer) : "?";
        e.time = h->mission_time_text ? h->mission_time_text->text : "";
        return e;
    }
    wasHitched_ = hitched;

    if (Autopilot* p = Pilot(); p && !p->Trouble().empty() && !reportedTrouble_) {
        reportedTrouble_ = true;
        e.kind = AutopilotEvent::Kind::GaveUp;
        e.detail = p->Trouble();
        return e;
    }
    return std::nullopt;
}

// The deadline is in game time and is tested before each step, so a budget of zero or less returns
// TimedOut without stepping a frame.
AutopilotEvent AutopilotSession::RunUntilEvent(double maxGameSeconds) {
    const double until = engine_->clock.time + maxGameSeconds;
    while (engine_->clock.time < until) {
        Step();
        if (auto e = Watch()) return *e;
    }
    AutopilotEvent e;
    e.kind = AutopilotEvent::Kind::TimedOut;
    e.mission = mission_;
    e.gameTime = engine_->clock.time - missionStart_;
    const Autopilot* p = Pilot();
    e.detail = "nothing happened for " + Clock(maxGameSeconds) + " of game time (autopilot " +
               (p ? p->PhaseName() : "not engaged") + ")";
    return e;
}

// Number and start time are taken afresh because after PressNext the game goes on without
// LoadMission. Hitches are passed to the log and the wait resumes; whatever else happens ends the
// mission.
AutopilotEvent AutopilotSession::PlayMission(double maxGameSeconds, void (*log)(const AutopilotEvent&)) {
    mission_ = GameManager::Instance().mission_no;
    missionStart_ = engine_->clock.time;
    const double until = engine_->clock.time + maxGameSeconds;
    for (;;) {
        // The budget covers the whole mission: with 900 s, a hitch after 200 s leaves 700 s. The
        // floor of one second means a hitch at 899.8 s still gets a short last wait, so the total
        // can run slightly over.
        AutopilotEvent e = RunUntilEvent(std::max(1.0, until - engine_->clock.time));
        if (log) log(e);
        if (e.kind != AutopilotEvent::Kind::Hitched) return e;
    }
}

// Waits 20 frames, a third of a second, before pressing, then 30 frames, half a second, which
// outlasts the closing panel. Watch isn't called here, so changes in these frames surface at the
// start of the next wait.
bool AutopilotSession::PressNext() {
    for (int i = 0; i < 20; ++i) Step();  // the panel fades in
    const bool pressed = ui::PressButton(*engine_, "Next");
    // The panel fades out and hides itself 0.26 s later.
    for (int i = 0; i < 30; ++i) Step();
    return pressed;
}

// ---- the program's headless modes -----------------------------------------------------

int RunAutopilot(int mission, const std::string& dataDir) {
    constexpr double kMissionBudget = 900.0;  // game seconds before the run is called off
    const auto print = [](const AutopilotEvent& e) { std::printf("%s\n", e.Line().c_str()); };
    // Checked before the session exists, so a bad number costs no engine boot. -1 is let through
    // and means all missions.
    if (mission < -1 || mission >= kMissionCount) {
        std::printf("failed mission=%d reason=there are missions 0 to %d\n", mission, kMissionCount - 1);
        return 1;
    }
    AutopilotSession session(dataDir);
    const bool all = mission < 0;
    session.LoadMission(all ? 0 : mission);
    session.EngageAutopilot();
    const int last = all ? kMissionCount - 1 : mission;
    int64_t earned = 0;
    // The margin of a mission: the countdown's seconds left at the delivery (a countdown
    // minute lasts 59 s). A person needs about half as long again and a few tries more.
    const auto countdownSeconds = [](int minutes, int seconds) { return 59 * minutes + seconds; };
    // Starting at the largest int lets the first mission replace it; the strict comparison below
    // keeps the earlier mission on a tie.
    int smallestMargin = std::numeric_limits<int>::max(), tightest = -1;
    for (int m = all ? 0 : mission; m <= last; ++m) {
        // The plus sign turns the captureless lambda into the plain function pointer that
        // PlayMission takes.
        const AutopilotEvent e = session.PlayMission(kMissionBudget, +print);
        if (e.kind != AutopilotEvent::Kind::Delivered) return 1;
        earned += e.reward;
        if (all) {
            const MissionLayout& layout = ShippedMissionLayouts().missions[size_t(m)];
            const int limit = countdownSeconds(layout.minutes, layout.seconds);
            int left = 0;
            // Expects exactly "mm:ss"; other lengths leave 0, which counts as no margin. With a
            // limit of 3:00 and "01:42" left, the limit is 177 s, left is 59 + 42 = 101 s, and the
            // autopilot took 76 s.
            if (e.time.size() == 5) left = countdownSeconds(std::atoi(e.time.substr(0, 2).c_str()), std::atoi(e.time.substr(3).c_str()));
            std::printf("margin mission=%d limit=%ds autopilot=%ds margin=%ds\n", m, limit, limit - left, left);
            if (left < smallestMargin) {
                smallestMargin = left;
                tightest = m;
            }
        }
        // The last mission never presses the button, so a single-mission run doesn't either. The
        // message names m + 1, the mission that could not be started.
        if (m < last && !session.PressNext()) {
            std::printf("failed mission=%d reason=no \"Next\" button to press\n", m + 1);
            return 1;
        }
    }
    std::fflush(stdout);
    // The earned figure sums the rewards of this run's deliveries, while coins is read from the
    // store, so the two need not match.
    if (all)
        std::printf("all missions delivered: %d, earned=%lld, coins=%d, LevelLocked=%d, game time %s\n",
                    kMissionCount, static_cast<long long>(earned),
                    ProgressStore::Instance().GetInt(keys::kPlayerEarning),
                    ProgressStore::Instance().GetInt(keys::kLevelLocked),
                    Clock(session.GetEngine().clock.time).c_str());
    if (all) std::printf("smallest margin=%ds mission=%d\n", smallestMargin, tightest);
    return 0;
}

// No autopilot is engaged, so the truck stays where the scene put it. Parts of the scene that
// aren't found are left out or printed as "?" or 0, and the result is 0 regardless.
int RunDemo(const std::string& dataDir) {
    AutopilotSession session(dataDir);
    session.LoadMission(0);
    Engine& engine = session.GetEngine();
    ProgressStore& store = ProgressStore::Instance();
    GameHandler* h = engine.FindObjectOfType<GameHandler>();
    std::printf("scene %s, mission %d\n", engine.ActiveSceneName().c_str(), GameManager::Instance().mission_no);
    if (GameObject* truck = session.Truck()) {
        const glm::vec3 p = truck->Position();
        std::printf("truck %s at (%.1f, %.1f, %.1f)\n", truck->name.c_str(), p.x, p.y, p.z);
    }
    if (h && h->missionHandler) {
        for (const auto& t : h->missionHandler->trailers) {
            if (!t) continue;
            const glm::vec3 p = t->Position();
            std::string label = "?";
            if (t->ChildCount() > 0)
                if (auto* text = t->Child(0)->GetComponent<TextMesh>()) label = text->text;
            // Works on a copy of the text, so the label in the scene keeps its line breaks while
            // the print-out stays at one line per trailer.
            for (char& c : label)
                if (c == '\n') c = ' ';
            std::printf("trailer %s label \"%s\" at (%.1f, %.1f, %.1f)\n", t->name.c_str(), label.c_str(), p.x, p.y,
                        p.z);
        }
    }
    if (GameObject* zone = engine.Find("ParkingPoint")) {
        const glm::vec3 p = zone->Position();
        std::printf("delivery point at (%.1f, %.1f, %.1f)\n", p.x, p.y, p.z);
    }
    if (h && h->mission_time_text) std::printf("time limit %s\n", h->mission_time_text->text.c_str());
    std::printf("progress PlayerEarning=%d LevelLocked=%d SelectedVehcile=%d Audio=%d IAmRunningFirstTime=%d\n",
                store.GetInt(keys::kPlayerEarning), store.GetInt(keys::kLevelLocked),
                store.GetInt(keys::kSelectedVehicle), store.GetInt(keys::kAudio),
                store.GetInt(keys::kRunningFirstTime));
    for (int i = 0; i < keys::kTruckCount; ++i)
        std::printf("%s%s=%d", i ? " " : "trucks ", keys::TruckLockKey(i).c_str(), store.GetInt(keys::TruckLockKey(i)));
    std::printf("\n");

    // The town lives on around the parked truck for half a minute.
    const double until = engine.clock.time + 30.0;
    while (engine.clock.time < until) session.Step();
    const TrafficSpawner* traffic = engine.FindObjectOfType<TrafficSpawner>();
    // Counts the light systems that aren't stopped after the half minute, so the printed junctions
    // figure can be lower than the number in the scene.
    int cycling = 0;
    for (const TrafficLightSystem* t : engine.ActiveScene().FindObjectsOfType<TrafficLightSystem>())
        cycling += t->Stopped() ? 0 : 1;
    std::printf("traffic cars=%d pedestrians=%d junctions=%d\n", traffic ? traffic->CarsAlive() : 0,
                traffic ? traffic->PedestriansAlive() : 0, cycling);
    return 0;
}

}  // namespace hh
