#pragma once
// The windowed frame loop, one frame a call. Step() is a whole frame: poll SDL's events
// (window, the F3 / F12 keys, then the input back end), step the engine (input,
// physics, updates, render), run the program's per-frame hook, swap when the frame was
// drawn. Run() is the desktop's loop: Step() until the game ends, sleeping off what is
// left of each frame where vsync does not hold the rate. A host that owns the loop
// itself (a browser's animation frames) calls Step() once a frame instead.
//
// While the window is minimised nothing is drawn and Step() waits on events, so a
// hidden game costs next to nothing. A picture run steps fixed frames of 1/60 s and
// draws every one, so it shows the same moment every time and its timing is a real
// one; it ends once the picture is saved.

#include <chrono>
#include <functional>
#include <string>

#include "engine/platform/frame_pacer.h"

namespace hh {

class Engine;
class GlRenderer;
class RenderWindow;
class SdlInput;

// SDL's event system for the windowed run: started here, shut down when it ends.
class SdlSession {
public:
    SdlSession();  // throws WindowError with SDL's reason
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// The name of the GL driver of the current context ("llvmpipe ...").
std::string GlDriverName();

struct WindowLoopSettings {
    using Clock = std::chrono::steady_clock;
    int maxFps = 0;               // cap where vsync does not hold; 0: the quality preset's
    std::string picturePath;      // a picture run: the PNG to save; empty: play
    int pictureFrames = 60;       // frames of a picture run, the last one saved
    bool reportTiming = false;    // frame figures to stderr
    Clock::time_point processStart = Clock::now();
};

class WindowLoop {
public:
    using Clock = std::chrono::steady_clock;

    WindowLoop(RenderWindow& window, Engine& engine, GlRenderer& renderer, SdlInput& input,
               WindowLoopSettings settings);

    // Runs after the engine's step every frame (e.g. a spectator following the autopilot).
    std::function<void(Engine&)> afterStep;
    // Where F12 saves a picture.
    std::function<std::string()> screenshotPath;

    // One frame. False once the game is over: the window was closed, the game quit, or
    // a picture run saved its picture.
    bool Step();
    // How long to wait after the frame that just ended before the next may begin.
    Clock::duration WaitBeforeNextFrame();
    // Step() until it is over, waiting between frames; returns ExitCode(). Prints the
    // run's figures at the end when asked to report timing.
    int Run();
    // 1 when a picture run could not save its picture, else 0.
    int ExitCode() const { return exitCode_; }
    bool PictureRun() const { return !settings_.picturePath.empty(); }

private:
    void HandleEvents();
    void ReportFrame();
    void TakePictureResult(bool& over);

    RenderWindow& window_;
    Engine& engine_;
    GlRenderer& renderer_;
    SdlInput& input_;
    WindowLoopSettings settings_;
    FramePacer pacer_;
    Clock::time_point last_ = Clock::now();
    std::string shotPath_;  // the picture being taken
    int frame_ = 0;
    int framesDrawn_ = 0;
    double frameCpuSum_ = 0.0;
    bool firstFrameReported_ = false;
    Clock::time_point periodStart_ = Clock::now();
    int periodDrawn_ = 0, periodFrames_ = 0;
    double periodCpu_ = 0.0;
    bool over_ = false;
    bool idle_ = false;  // the last Step drew nothing to pace (minimised)
    int exitCode_ = 0;
};

}  // namespace hh
