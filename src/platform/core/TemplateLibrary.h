#pragma once
// Inactive object trees built by content code; Instantiate makes live copies.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ty {

class Engine;
class GameObject;

class TemplateLibrary {
public:
    explicit TemplateLibrary(Engine& engine) : engine_(engine) {}
    ~TemplateLibrary();
    // Creates an empty template root under `name`; a second template of that name replaces the
    // first.
    GameObject* Create(const std::string& name);
    // Null when there is no such template.
    GameObject* Get(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name) != nullptr; }
    std::vector<std::string> Names() const;

private:
    friend class Engine;
    friend class Transform;
    Engine& engine_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;
    // Template roots that were reparented away from their names keep living here.
    std::vector<std::unique_ptr<GameObject>> loose_;
};

}  // namespace ty
