#include "Fixture.h"
#include "game/flow/Manager.h"
