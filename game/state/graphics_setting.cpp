/*
 * One process-wide State ties the player's choice to GraphicsQuality and the user settings.
 * Restore fills in the renderer key and core count that StartAuto compares and SettleAuto saves,
 * and opens the gate that AutoJudging checks. After that, Choose applies the player's picks, while
 * StepAuto and SettleAuto take effect only as long as Auto is unsettled.
 */
#include "game/state/graphics_setting.h"

#include <sched.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <optional>

#include "engine/store/user_settings.h"

namespace hh::graphics_setting {
namespace {

struct State {
    Choice choice = Choice::Auto;
    std::string autoFor;  // the renderer and core count Auto judges for
    bool settled = false;
    bool restored = false;  // a windowed game restored the choices: Auto may judge
    int cores = 1;
};

State& S() {
    static State s;
    return s;
}

const char* ChoiceName(Choice c) {
    switch (c) {
        case Choice::Auto: return "auto";
        case Choice::Low: return "low";
        case Choice::Medium: return "medium";
        case Choice::High: break;
    }
    return "high";
}

// Choice has Auto in front of the presets, so Low (1) becomes preset value 0. Auto itself would
// give -1, so callers must branch on it first.
QualityPreset PresetOf(Choice c) { return static_cast<QualityPreset>(static_cast<int>(c) - 1); }

// Auto's starting preset: what it settled on for this renderer, else the renderer's suggestion.
void StartAuto() {
    State& s = S();
    UserSettings& u = UserSettings::Current();
    s.settled = false;
    QualityPreset start = GraphicsQuality::DefaultFor(s.autoFor);
    // A saved preset counts only when it was settled under the same key, such as "X / 8 cores";
    // with 4 cores the strings differ and judging starts over. A name ParsePreset rejects also
    // leaves the suggestion in place and unsettled.
    if (u.GetString(kAutoForKey) == s.autoFor)
        if (const auto saved = u.GetString(kAutoKey))
            if (const auto p = ParsePreset(*saved)) {
                start = *p;
                s.settled = true;
            }
    GraphicsQuality::SetCurrent(start);
}

}  // namespace

int UsableCores() {
#if defined(__EMSCRIPTEN__)
    // A browser page has no affinity to ask; the browser says how many cores it has.
    return std::max(1, EM_ASM_INT({ return navigator.hardwareConcurrency || 1; }));
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the cores in the affinity mask, so a process bound to 2 of 8 cores gets 2; when the
    // call fails, 1 is assumed.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return 1;
#endif
}

void Restore(std::string_view glRenderer, int cores) {
    State& s = S();
    UserSettings& u = UserSettings::Current();
    s.cores = std::max(1, cores);
    s.restored = true;
    s.autoFor = std::string(glRenderer) + " / " + std::to_string(s.cores) + " cores";
    s.choice = Choice::Auto;
    // "auto", a missing value and an unknown word match none of the three names, so the choice
    // stays Auto.
    if (const auto saved = u.GetString(kKey))
        for (Choice c : {Choice::Low, Choice::Medium, Choice::High})
            if (*saved == ChoiceName(c)) s.choice = c;
    if (s.choice == Choice::Auto) StartAuto();
    else GraphicsQuality::SetCurrent(PresetOf(s.choice));
    int cap = GraphicsQuality::kDefaultFrameCap;
    if (const auto saved = u.GetInt(kFrameCapKey))
        if (std::find(std::begin(kFrameCapChoices), std::end(kFrameCapChoices), *saved) != std::end(kFrameCapChoices))
            cap = *saved;
    GraphicsQuality::SetFrameCap(cap);
}

QualityPreset Get() { return GraphicsQuality::CurrentPreset(); }

Choice GetChoice() { return S().choice; }

void Choose(Choice choice) {
    S().choice = choice;
    UserSettings::Current().SetString(kKey, ChoiceName(choice));
    if (choice == Choice::Auto) StartAuto();
    else GraphicsQuality::SetCurrent(PresetOf(choice));
}

void Set(QualityPreset preset) { Choose(static_cast<Choice>(static_cast<int>(preset) + 1)); }

bool AutoJudging() { return S().restored && S().choice == Choice::Auto && !S().settled; }

int Cores() { return S().cores; }

void StepAuto(QualityPreset preset) {
    if (AutoJudging()) GraphicsQuality::SetCurrent(preset);
}

void SettleAuto(QualityPreset preset) {
    // Setting settled below closes this gate, so a second call does nothing until StartAuto
    // reopens it.
    if (!AutoJudging()) return;
    GraphicsQuality::SetCurrent(preset);
    S().settled = true;
    UserSettings& u = UserSettings::Current();
    u.SetString(kAutoForKey, S().autoFor);
    u.SetString(kAutoKey, PresetName(preset));
}

int FrameCap() { return GraphicsQuality::FrameCap(); }

void SetFrameCap(int framesPerSecond) {
    int cap = GraphicsQuality::kDefaultFrameCap;
    if (std::find(std::begin(kFrameCapChoices), std::end(kFrameCapChoices), framesPerSecond) !=
        std::end(kFrameCapChoices))
        cap = framesPerSecond;
    GraphicsQuality::SetFrameCap(cap);
    UserSettings::Current().SetInt(kFrameCapKey, cap);
}

std::string ChoiceKey(Choice choice) { return std::string("graphics_") + ChoiceName(choice); }

}  // namespace hh::graphics_setting
