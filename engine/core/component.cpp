/*
 * Forwards enabling, routines and delayed calls to the engine, passing this component as their
 * owner. The engine is reached through owner_, so these calls need a component that is attached to
 * an object.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace hh {

Engine& Component::engine() const { return owner_->GetEngine(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the call, so the engine sees the new state.
    enabled_ = on;
    engine().EnabledChanged(*this);
}

void Component::StartRoutine(const std::string& name, Routine routine) {
    engine().AddRoutine(*this, name, std::move(routine));
}

void Component::StopRoutine(const std::string& name) { engine().StopRoutines(*this, &name); }
// The null name selects all routines of this component.
void Component::StopAllRoutines() { engine().StopRoutines(*this, nullptr); }
int Component::RunningRoutines(const std::string& name) const {
    return engine().CountRoutines(*this, name);
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> call) {
    engine().AddInvoke(*this, name, seconds, std::move(call));
}

void Component::CancelInvoke(const std::string& name) { engine().CancelInvokes(*this, &name); }
bool Component::IsInvoking(const std::string& name) const { return engine().HasInvoke(*this, name); }

}  // namespace hh
