#pragma once
#include "platform/core/Log.h"
#include "../../game/flow/Manager.h"
