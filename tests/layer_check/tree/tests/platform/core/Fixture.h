#pragma once
#include "platform/core/Log.h"
