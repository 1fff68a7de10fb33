#pragma once
// The OpenGL entry points: libepoxy's loader for OpenGL 3.3 core on the desktop, the browser's WebGL 2 (OpenGL ES
// 3.0) on the web. The renderer keeps to what both offer; the few desktop-only calls sit behind __EMSCRIPTEN__.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
