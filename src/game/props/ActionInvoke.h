#pragma once
// Registers a prop with the map's reset list; a reset fires its event list,
// which content wires to whatever puts the prop back in its placed state.
#include "platform/core/Core.h"

namespace ty {

class ActionInvoke : public Behaviour<ActionInvoke> {
public:
    Event<> _Event;
    void Start() override;
    void ResetAction() { _Event.Invoke(); }
    void VisitRefs(RefRemapper& r) override { _Event.VisitRefs(r); }
};

}  // namespace ty
