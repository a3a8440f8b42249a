#include "platform/core/SceneSingleton.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ty::singleton_detail {

void Survive(Component& c) { c.engine().DontDestroyOnLoad(&c.gameObject()); }

void RemoveCopy(Component& c) { c.engine().Destroy(&c.gameObject()); }

}  // namespace ty::singleton_detail
