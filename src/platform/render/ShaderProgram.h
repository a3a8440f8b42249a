#pragma once
// Building GL shader programs from source text (needs a current GL context).
#include <string>

#include "platform/core/math/Color.h"

namespace ty::render_detail {

// Compiles and links `prefix + vertex` and `prefix + fragment` (the prefix carries the
// #version line and defines when the sources lack them). A failure is logged with the
// driver's message and gives a program that draws nothing.
unsigned BuildShaderProgram(const char* vertex, const char* fragment,
                            const std::string& prefix = "");

// Sets the vec3 uniform at `location` of the program in use to the colour's RGB.
void SetUniformColor3(int location, Color c);

}  // namespace ty::render_detail
