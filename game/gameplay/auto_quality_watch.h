#pragma once
// Watches the frames while the player drives and lets the "Auto" graphics preset's
// judge (game/state/auto_quality.h) step the preset: only while the game runs (a
// paused game or an open panel says nothing about driving), and only while the choice
// is Auto and not yet settled for this renderer. A player's own choice stops it.

#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "game/state/auto_quality.h"

namespace hh {

class AutoQualityWatch : public Component {
public:
    // The CPU seconds the whole process has spent so far (the drawing threads
    // included); tests give their own.
    std::function<double()> processCpuSeconds;

    void Update() override;

private:
    std::optional<AutoQuality> judge_;
    double lastCpu_ = -1.0;  // below 0: no frame counted yet
};

}  // namespace hh
