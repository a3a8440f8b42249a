#include "platform/input/Keys.h"
#include "platform/render/Window.h"
