#pragma once
// Keeps one of several cars active and swaps to another on request.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class CarSwitcher : public Behaviour<CarSwitcher> {
public:
    std::vector<Ref<GameObject>> cars;
    int currentCarIndex = 0;

    void Start() override;
    // An index outside the list is logged and ignored.
    void SwitchToCar(int newIndex);
    void VisitRefs(RefRemapper& r) override;

private:
    GameObject* Car(int index) const;
};

}  // namespace ty
