#pragma once
#include <string>

#include "render/Gl.h"

namespace truck::render {

// Compiles and links a vertex + fragment program; throws std::runtime_error with the driver's log.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);

}  // namespace truck::render
