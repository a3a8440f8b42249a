#include "vehicles/CarSwitcher.h"

#include <string>

namespace ty {

GameObject* CarSwitcher::Car(int index) const {
    if (index < 0 || index >= static_cast<int>(cars.size())) return nullptr;
    return cars[static_cast<size_t>(index)].get();
}

void CarSwitcher::Start() {
    for (size_t i = 1; i < cars.size(); ++i)
        if (cars[i]) cars[i]->SetActive(false);
}

void CarSwitcher::SwitchToCar(int newIndex) {
    if (newIndex < 0 || newIndex >= static_cast<int>(cars.size())) {
        Log::Warning("CarSwitcher: no car " + std::to_string(newIndex));
        return;
    }
    if (GameObject* current = Car(currentCarIndex)) current->SetActive(false);
    if (GameObject* next = Car(newIndex)) next->SetActive(true);
    currentCarIndex = newIndex;
}

void CarSwitcher::VisitRefs(RefRemapper& r) {
    for (auto& car : cars) r(car);
}

}  // namespace ty
