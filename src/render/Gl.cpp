/*
 * Holds the OpenGL function pointers, null at first, and looks each up by name in list order,
 * stopping at the first one missing.
 */
#include "render/Gl.h"

#include <SDL.h>

namespace truck::gl {

#define TRUCK_GL_DEFINE(type, name) type name = nullptr;
TRUCK_GL_FUNCTIONS(TRUCK_GL_DEFINE)
#undef TRUCK_GL_DEFINE

const char* Load() {
#define TRUCK_GL_LOAD(type, name)                                              \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));            \
  if (!name) return "gl" #name;
  TRUCK_GL_FUNCTIONS(TRUCK_GL_LOAD)
#undef TRUCK_GL_LOAD
  return nullptr;
}

}  // namespace truck::gl
