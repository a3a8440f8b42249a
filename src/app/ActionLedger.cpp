#include "app/ActionLedger.h"

namespace ty::app {

void ActionLedger::Add(nlohmann::ordered_json entry) {
    ++count_;
    if (!entry.value("ok", false)) ++failures_;
    if (keepLast_ == 0) return;
    if (kept_.size() >= keepLast_) kept_.pop_front();
    kept_.push_back(std::move(entry));
}

nlohmann::ordered_json ActionLedger::KeptJson() const {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const auto& e : kept_) a.push_back(e);
    return a;
}

}  // namespace ty::app
