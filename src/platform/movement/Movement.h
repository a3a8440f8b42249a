#pragma once
// The character-movement package in one include; WalkerController.h describes it.
#include "platform/movement/CameraRigController.h"
#include "platform/movement/InputAdapters.h"
#include "platform/movement/TurnTowardVelocity.h"
#include "platform/movement/WalkerController.h"
