#pragma once
#include <memory>
#include <string>
#include <vector>

namespace ty {

class GameObject;

// The root objects of one loaded scene (or of the objects that survive scene changes).
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class Transform;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace ty
