#include "content/Scenes.h"
#include "voxel/data/Grid.h"
// #include "game/flow/Manager.h" is only a comment
#include "game/flow/Manager.h"
