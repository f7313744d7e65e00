#pragma once

// The browser build draws with WebGL2, which is OpenGL ES 3.0: the renderer's GL header and its
// one context query, answered for that context.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
