#pragma once
// The cars and people the traffic keeps alive, each in a slot of its kind. A car or a
// person taken away is hidden and kept, and the next one of that kind reuses it, so
// the traffic copies a template only while the town fills up.

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_pedestrian.h"

namespace hh {

class Animator;
class Engine;

class TrafficPool {
public:
    struct CarSlot {
        Handle<TrafficCar> car;
        int kind = 0;
        bool alive = false;
        TrafficCar* Alive() const { return alive ? car.get() : nullptr; }
    };
    struct PersonSlot {
        Handle<TrafficPedestrian> person;
        Handle<Animator> anim;
        int kind = 0;
        bool alive = false;
        TrafficPedestrian* Alive() const { return alive ? person.get() : nullptr; }
    };

    std::vector<CarSlot>& CarSlots() { return cars_; }
    const std::vector<CarSlot>& CarSlots() const { return cars_; }
    std::vector<PersonSlot>& PersonSlots() { return people_; }
    const std::vector<PersonSlot>& PersonSlots() const { return people_; }
    // The car in a slot, alive or not (null once its object is gone).
    TrafficCar* CarIn(int slot) const { return cars_[size_t(slot)].car.get(); }

    // A slot for a car of `kind`: one taken away before, or a fresh copy of
    // `templatePath`; null when the template cannot be copied. The caller places the
    // car and then marks the slot alive.
    CarSlot* CarFor(Engine& engine, const std::string& templatePath, int kind);
    PersonSlot* PersonFor(Engine& engine, const std::string& templatePath, int kind);

    int CarsAlive() const;
    int PeopleAlive() const;

private:
    std::vector<CarSlot> cars_;
    std::vector<PersonSlot> people_;
};

}  // namespace hh
