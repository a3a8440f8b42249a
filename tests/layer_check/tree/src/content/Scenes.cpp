#include "game/flow/Manager.h"
#include "app/Report.h"
