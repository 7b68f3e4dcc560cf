/*
 * Hands out car and person slots by kind, reusing one that is out of play before instantiating
 * another object, so the pool grows only when no idle slot of that kind is left.
 */
#include "game/world/traffic_pool.h"

#include "engine/core/animator.h"
#include "engine/core/engine.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_pedestrian.h"

namespace hh {

TrafficPool::CarSlot* TrafficPool::CarFor(Engine& engine, const std::string& templatePath, int kind) {
    // A reused car comes back as it was left: nothing is reset here. A slot whose handle no longer
    // resolves is passed over.
    for (CarSlot& s : cars_)
        if (!s.alive && s.kind == kind && s.car) return &s;
    GameObject* go = engine.Instantiate(templatePath, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (!go) return nullptr;
    TrafficCar* car = go->GetComponent<TrafficCar>();
    if (!car) car = &go->AddComponent<TrafficCar>();
    // Added as not alive, so until the slot is marked alive another call for this kind returns it
    // again.
    cars_.push_back({Handle<TrafficCar>(car), kind, false});
    car->slot_ = int(cars_.size()) - 1;
    return &cars_.back();
}

TrafficPool::PersonSlot* TrafficPool::PersonFor(Engine& engine, const std::string& templatePath, int kind) {
    for (PersonSlot& s : people_)
        if (!s.alive && s.kind == kind && s.person) return &s;
    GameObject* go = engine.Instantiate(templatePath, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (!go) return nullptr;
    TrafficPedestrian* p = go->GetComponent<TrafficPedestrian>();
    if (!p) p = &go->AddComponent<TrafficPedestrian>();
    people_.push_back({Handle<TrafficPedestrian>(p), Handle<Animator>(go->GetComponent<Animator>()), kind, false});
    // The index into people_, right only while entries keep their places.
    p->slot_ = int(people_.size()) - 1;
    return &people_.back();
}

int TrafficPool::CarsAlive() const {
    int n = 0;
    for (const CarSlot& s : cars_) n += s.alive ? 1 : 0;
    return n;
}

int TrafficPool::PeopleAlive() const {
    int n = 0;
    for (const PersonSlot& s : people_) n += s.alive ? 1 : 0;
    return n;
}

}  // namespace hh
