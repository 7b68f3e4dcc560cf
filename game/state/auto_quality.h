#pragma once
// The "Auto" graphics preset's judge. While the player drives, it is fed each frame's
// real length and the CPU the whole process spent on it; every two seconds (after a
// second and a half to let a new preset's first frames pass) it weighs them:
//
//   - too slow: fewer than 90 % of the target frames a second were drawn, or the
//     process would take more than 60 % of the machine's cores at the target rate
//     (a weak machine stays usable, a laptop's battery lasts) -> one preset down;
//   - room to spare: the next preset up, at the measured cost times its cost over
//     this one's, would still take under 55 % of the cores -> one preset up;
//   - otherwise it settles.
//
// It never steps up after a step down, so it settles after at most two moves and
// never swings between two presets; at either end it settles too. The target rate is
// the frame cap (60 when the cap is off).

#include <optional>

#include "engine/render/graphics_quality.h"

namespace hh {

class AutoQuality {
public:
    static constexpr double kWarmUpSeconds = 1.5;
    static constexpr double kWindowSeconds = 2.0;
    static constexpr double kSlowRateShare = 0.9;
    static constexpr double kMostCoreShare = 0.6;
    static constexpr double kStepUpCoreShare = 0.55;

    // A frame's cost at `preset` over low's, as measured on a software rasteriser.
    static double CostOverLow(QualityPreset preset);

    AutoQuality(QualityPreset start, int cores, int targetFps);

    // One frame: its real length and the process CPU seconds it took. Returns the
    // preset to draw with from the next frame when the judge moves.
    std::optional<QualityPreset> Feed(double frameSeconds, double cpuSeconds);

    QualityPreset Preset() const { return preset_; }
    bool Settled() const { return settled_; }

private:
    QualityPreset preset_;
    int cores_;
    double targetFps_;
    bool settled_ = false;
    bool steppedDown_ = false;
    double warm_ = 0.0;  // seconds of the current preset not yet counted
    double seconds_ = 0.0, cpu_ = 0.0;
    int frames_ = 0;
};

}  // namespace hh
