#pragma once
// Safe references to scene objects and components.
//
// Every Object carries a shared "life" flag that its destructor clears. A Handle keeps
// the flag alive and reads null once the target is gone, so code that holds a handle
// across frames (delayed calls, tweens, routines, other components) never touches a
// freed object.

#include <cassert>
#include <memory>

namespace hh {

struct Life {
    bool alive = true;
};

// Base of everything a scene owns: game objects and components.
class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<Life>& life() const { return life_; }

private:
    std::shared_ptr<Life> life_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
    Handle(T& target) : Handle(&target) {}
    template <class U>
    Handle(const Handle<U>& other) : ptr_(other.get()), life_(other.get() ? other.get()->life() : nullptr) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing a null handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

}  // namespace hh
