#pragma once
// The retained interface tree: scene objects under a Canvas carrying
// RectTransforms, graphics and widgets, laid out, hit-tested and painted
// each frame by UiSystem. Panels are plain objects, so showing one is
// SetActive(true). See UiSystem.h for the frame and the hit rules.
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTextInput.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/Widgets.h"
