#pragma once
// Fires `_Event` when a body part enters the trigger (not while editing); content
// wires it to sounds, effects and other props.
#include "platform/core/Core.h"

namespace ty {

class TriggerAction : public Behaviour<TriggerAction> {
public:
    Event<> _Event;

    void OnTriggerEnter(Collider& other) override;
    void VisitRefs(RefRemapper& r) override { _Event.VisitRefs(r); }
};

}  // namespace ty
