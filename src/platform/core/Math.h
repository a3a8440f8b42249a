#pragma once
// One include for the math types.
#include "platform/core/math/Bounds.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
