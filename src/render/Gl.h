/*
 * Lists the GL functions once, as macro tables, and turns the rows into function pointers that
 * rendering code calls as gl::Clear, gl::BindTexture and so on. This header expands the tables
 * into declarations, while Gl.cpp expands the same tables into definitions and run-time lookups,
 * so the three cannot drift apart. Load has to return nullptr on a current context before the
 * pointers are used, because they start out null. They are globals shared by the whole program,
 * and calling Load again overwrites them.
 */
#pragma once
// OpenGL 3.3 core entry points, loaded at run time through SDL so that the same code works with
// GLX (a desktop or Xvfb) and EGL (the offscreen driver).
#include <GL/glcorearb.h>

namespace truck::gl {

// A new required function takes one row here; its declaration, definition and lookup follow from
// that. X receives (type, name), so X(PFNGLCLEARPROC, Clear) yields the pointer gl::Clear and a
// lookup of "glClear". The compiler cannot check that type and name belong together, as the
// address is cast to whatever type the row gives. Load walks the rows in order and returns at the
// first null address, leaving later rows unloaded. GetIntegerv has to stay in this required table,
// because Load calls it for the version check. Each row but the last needs its trailing backslash.
#define TRUCK_GL_FUNCTIONS(X)                                              \
  X(PFNGLVIEWPORTPROC, Viewport)                                           \
  X(PFNGLCLEARPROC, Clear)                                                 \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                       \
  X(PFNGLENABLEPROC, Enable)                                               \
  X(PFNGLDISABLEPROC, Disable)                                             \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                         \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                         \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                         \
  X(PFNGLCULLFACEPROC, CullFace)                                           \
  X(PFNGLFRONTFACEPROC, FrontFace)                                         \
  X(PFNGLSCISSORPROC, Scissor)                                             \
  X(PFNGLGETERRORPROC, GetError)                                           \
  X(PFNGLGETSTRINGPROC, GetString)                                         \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                     \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                       \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                     \
  X(PFNGLFINISHPROC, Finish)                                               \
  X(PFNGLFLUSHPROC, Flush)                                                 \
  X(PFNGLFENCESYNCPROC, FenceSync)                                         \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                               \
  X(PFNGLDELETESYNCPROC, DeleteSync)                                       \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                     \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                               \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                     \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                       \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                 \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                 \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                       \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                 \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                       \
  X(PFNGLBUFFERDATAPROC, BufferData)                                       \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                 \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                             \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                       \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                             \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)             \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                     \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                     \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                       \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                   \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                 \
  X(PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC, DrawElementsInstancedBaseVertex) \
  X(PFNGLCREATESHADERPROC, CreateShader)                                   \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                   \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                 \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                     \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                           \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                   \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                 \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                   \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                     \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                   \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                         \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                 \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                       \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                       \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                         \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                         \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                         \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                         \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                         \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                           \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                       \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                       \
  X(PFNGLTEXIMAGE3DPROC, TexImage3D)                                       \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                             \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                       \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                             \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                   \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)              \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                 \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                       \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                       \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                             \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                               \
  X(PFNGLISENABLEDPROC, IsEnabled)

// Newer entry points used when the driver has them (null otherwise): a draw's instances read
// from a base slot, and many draws in one call.
#define TRUCK_GL_OPTIONAL_FUNCTIONS(X)                                                      \
  X(PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXBASEINSTANCEPROC, DrawElementsInstancedBaseVertexBaseInstance) \
  X(PFNGLMULTIDRAWELEMENTSINDIRECTPROC, MultiDrawElementsIndirect)

// The extern makes this a declaration only, so several source files can include the header while
// the single definition stays in Gl.cpp. Without it, each including file would define the pointers
// and the link would fail with duplicates. The semicolon belongs to the macro because the table
// rows carry none: the row for Finish becomes "extern PFNGLFINISHPROC Finish;".
#define TRUCK_GL_DECLARE(type, name) extern type name;
// Required and optional pointers are declared alike, so nothing in their types tells them apart. A
// caller has to test the two optional ones for null even after Load reported success, and keep
// another way of drawing for that case. The helper macro is undefined afterwards to keep it out of
// including files, but the two tables stay defined because Gl.cpp expands them again.
TRUCK_GL_FUNCTIONS(TRUCK_GL_DECLARE)
TRUCK_GL_OPTIONAL_FUNCTIONS(TRUCK_GL_DECLARE)
#undef TRUCK_GL_DECLARE

// Loads every entry point of the current context. Returns the name of the first missing one, or
// nullptr when all were found.
const char* Load();

}  // namespace truck::gl
