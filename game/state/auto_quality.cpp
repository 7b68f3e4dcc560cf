/*
 * Feed sums frames into a window, turns the window into a frame rate and a core load, and then
 * either moves preset_ by one or sets settled_, after which it ignores further frames. CostOverLow
 * gives the ratio that predicts the load one preset up. Closing a window empties the sums and
 * restarts the warm-up, so the next verdict rests on fresh frames only.
 */
#include "game/state/auto_quality.h"

#include <algorithm>

namespace hh {

double AutoQuality::CostOverLow(QualityPreset preset) {
    switch (preset) {
        case QualityPreset::Low: return 1.0;
        case QualityPreset::Medium: return 2.1;
        case QualityPreset::High: break;
    }
    return 2.9;
}

AutoQuality::AutoQuality(QualityPreset start, int cores, int targetFps)
    : preset_(start), cores_(std::max(1, cores)), targetFps_(targetFps > 0 ? targetFps : 60), warm_(kWarmUpSeconds) {}

std::optional<QualityPreset> AutoQuality::Feed(double frameSeconds, double cpuSeconds) {
    if (settled_ || frameSeconds <= 0.0) return std::nullopt;
    if (warm_ > 0.0) {
        warm_ -= frameSeconds;
        return std::nullopt;
    }
    seconds_ += frameSeconds;
    cpu_ += std::max(0.0, cpuSeconds);
    ++frames_;
    if (seconds_ < kWindowSeconds) return std::nullopt;

    const double fps = frames_ / seconds_;
    // The cores the process would take drawing at the target rate.
    const double coresAtTarget = cpu_ / frames_ * targetFps_;
    seconds_ = cpu_ = 0.0;
    frames_ = 0;
    warm_ = kWarmUpSeconds;

    const bool slow = fps < kSlowRateShare * targetFps_ || coresAtTarget > kMostCoreShare * cores_;
    if (slow) {
        if (preset_ == QualityPreset::Low) {
            settled_ = true;
            return std::nullopt;
        }
        preset_ = static_cast<QualityPreset>(static_cast<int>(preset_) - 1);
        steppedDown_ = true;
        return preset_;
    }
    if (!steppedDown_ && preset_ != QualityPreset::High) {
        const auto up = static_cast<QualityPreset>(static_cast<int>(preset_) + 1);
        // On 8 cores at Medium with a load of 3, High is predicted at 3 * 2.9 / 2.1 = 4.14, under
        // 0.55 * 8 = 4.4, so it steps up.
        if (coresAtTarget * CostOverLow(up) / CostOverLow(preset_) < kStepUpCoreShare * cores_) {
            preset_ = up;
            return preset_;
        }
    }
    settled_ = true;
    return std::nullopt;
}

}  // namespace hh
