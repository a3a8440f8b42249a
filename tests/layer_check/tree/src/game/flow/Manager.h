#pragma once
#include <nlohmann/json.hpp>
#include "voxel/data/Grid.h"
#include <SDL2/SDL.h>
#include <imgui.h>
#include "content/Scenes.h"
