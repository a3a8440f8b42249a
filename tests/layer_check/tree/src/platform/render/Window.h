#pragma once
// Good: render sits above input, and the platform may use the libraries.
#include <SDL2/SDL.h>
#include <btBulletDynamicsCommon.h>
#include "platform/input/Keys.h"
#include "Sideways.h"
