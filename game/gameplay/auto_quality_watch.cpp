/*
 * Feeds a judge each running frame's unscaled duration and the CPU time spent since the last
 * reading, then passes its preset steps and final verdict to the graphics setting.
 */
#include "game/gameplay/auto_quality_watch.h"

#include <ctime>

#include "engine/core/engine.h"
#include "game/state/graphics_setting.h"

namespace hh {
namespace {

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

}  // namespace

void AutoQualityWatch::Update() {
    if (!graphics_setting::AutoJudging()) {
        judge_.reset();
        lastCpu_ = -1.0;
        return;
    }
    const double cpu = processCpuSeconds ? processCpuSeconds() : ProcessCpuSeconds();
    const double last = lastCpu_;
    lastCpu_ = cpu;
    if (engine().clock.timeScale < 0.5) {
        lastCpu_ = -1.0;  // the frame after a pause starts afresh
        return;
    }
    // Auto chosen again starts from its first preset: so does the judge.
    if (judge_ && judge_->Preset() != graphics_setting::Get()) judge_.reset();
    if (!judge_) judge_.emplace(graphics_setting::Get(), graphics_setting::Cores(), graphics_setting::FrameCap());
    // Without an earlier reading there is no difference to judge, so this frame only stores its
    // total: 12.48 s now and 12.50 s next frame give the first cost, 0.02 s.
    if (last < 0.0) return;
    if (const auto step = judge_->Feed(engine().clock.unscaledDeltaTime, cpu - last))
        graphics_setting::StepAuto(*step);
    if (judge_->Settled()) graphics_setting::SettleAuto(judge_->Preset());
}

}  // namespace hh
