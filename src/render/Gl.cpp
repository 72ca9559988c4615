/*
 * Holds the storage for the GL function pointers and fills it through SDL. Load needs a current
 * context, since it looks up addresses and then queries that context's version.
 */
#include "render/Gl.h"

#include <SDL.h>

namespace truck::gl {

#define TRUCK_GL_DEFINE(type, name) type name = nullptr;
TRUCK_GL_FUNCTIONS(TRUCK_GL_DEFINE)
TRUCK_GL_OPTIONAL_FUNCTIONS(TRUCK_GL_DEFINE)
#undef TRUCK_GL_DEFINE

const char* Load() {
#define TRUCK_GL_LOAD(type, name)                                              \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));            \
  if (!name) return "gl" #name;
  TRUCK_GL_FUNCTIONS(TRUCK_GL_LOAD)
#undef TRUCK_GL_LOAD
#define TRUCK_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));
  TRUCK_GL_OPTIONAL_FUNCTIONS(TRUCK_GL_LOAD_OPTIONAL)
#undef TRUCK_GL_LOAD_OPTIONAL
  // Some loaders hand out addresses for whatever is asked: the context's version decides.
  GLint major = 0, minor = 0;
  GetIntegerv(GL_MAJOR_VERSION, &major);
  GetIntegerv(GL_MINOR_VERSION, &minor);
  // Version 4.1 gives 41, which clears both optional pointers; 4.2 gives 42, which clears only the
  // indirect draw.
  const int version = major * 10 + minor;
  if (version < 42) DrawElementsInstancedBaseVertexBaseInstance = nullptr;
  if (version < 43) MultiDrawElementsIndirect = nullptr;
  return nullptr;
}

}  // namespace truck::gl
