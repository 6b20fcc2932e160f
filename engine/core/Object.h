#pragma once

#include <memory>

namespace engine {

// What game objects and components share: a lifeline that safe references watch. The
// lifeline is cut when the engine destroys the object, at the end of the frame (or at once
// for an immediate destruction).
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // True once the engine has destroyed the object (a Ref to it reads as none from then on).
    bool IsDestroyed() const { return !*_lifeline; }

protected:
    Object();

private:
    friend class Engine;
    friend class Scheduler;
    template <class T>
    friend class Ref;

    void CutLifeline() { *_lifeline = nullptr; }

    std::shared_ptr<Object*> _lifeline;
};

// A reference to an object that may be destroyed before the reference is dropped: pool roots
// kept for the whole run, camera focus targets, the guests a bed waits for. It reads as none
// once the target is gone, never as a dangling pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _lifeline(target ? static_cast<const Object*>(target)->_lifeline : nullptr) {}

    T* Get() const {
        if (!_lifeline || !*_lifeline) return nullptr;
        return static_cast<T*>(*_lifeline);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    void Reset() { _lifeline.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<Object*> _lifeline;
};

}  // namespace engine
