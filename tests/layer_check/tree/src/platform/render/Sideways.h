#pragma once
#include "platform/audio/Clip.h"
