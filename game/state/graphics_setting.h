#pragma once
// The player's graphics choices, remembered in the user settings file (never among the
// progress keys): the preset ("auto", "low", "medium" or "high"; "auto" unless chosen)
// and the frame cap (30, 60 or 0 for off; 60 unless chosen). Settings panels call these;
// a choice applies to the renderer at once and is written down.
//
// "Auto" starts from what the GL renderer string suggests (graphics_quality.h) and lets
// the game's judge (auto_quality.h) step it while the player drives; what it settles on
// is remembered for that renderer and core count, so the next start begins there and
// judges no more. A new renderer or machine is judged afresh. A preset the player picks
// is never changed by the judge.

#include <string>
#include <string_view>

#include "engine/render/graphics_quality.h"

namespace hh::graphics_setting {

inline constexpr const char* kKey = "graphics.quality";           // "auto", "low", "medium" or "high"
inline constexpr const char* kFrameCapKey = "graphics.frame_cap";  // 30, 60 or 0
inline constexpr const char* kAutoForKey = "graphics.auto_for";    // the renderer and cores "auto" settled on
inline constexpr const char* kAutoKey = "graphics.auto";           // the preset it settled on there

enum class Choice { Auto, Low, Medium, High };

// At start, once the GL renderer string is known: the remembered choices (a value that
// is none of them reads as the default), applied. `cores`: the cores the game may run on.
void Restore(std::string_view glRenderer, int cores);
// The cores this process may run on (its CPU affinity), at least 1.
int UsableCores();

// The preset the renderer draws with now, and the player's choice.
QualityPreset Get();
Choice GetChoice();
// The player's choice: applies it now and remembers it. Choosing Auto again starts
// from the renderer's suggestion (or what it settled on for this renderer) anew.
void Choose(Choice choice);
void Set(QualityPreset preset);  // Choose of that preset

// While the choice is Auto and it has not settled for this renderer: the judge may move.
// Never before Restore (a run without a window, most tests).
bool AutoJudging();
int Cores();  // the cores Restore was given
// The judge's moves: a step applies the preset for now, settling also remembers it.
// Both do nothing unless AutoJudging().
void StepAuto(QualityPreset preset);
void SettleAuto(QualityPreset preset);

int FrameCap();
void SetFrameCap(int framesPerSecond);  // 30, 60 or 0; any other value is taken as 60

// The text key of a choice's words: "graphics_auto", "graphics_low", ...
std::string ChoiceKey(Choice choice);

}  // namespace hh::graphics_setting
