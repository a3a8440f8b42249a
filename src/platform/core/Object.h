#pragma once
// Base of everything the engine can destroy under you. Each object carries a
// shared life token; `Ref<T>` holds the token and reads as absent once the
// object is gone.
#include <memory>

namespace ty {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    // A copy is a new object with its own life.
    Object(const Object&) : life_(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    bool alive() const { return life_->alive; }

protected:
    // Called by the engine when the object is destroyed, before its memory goes.
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

}  // namespace ty
