#pragma once
// In a browser the GL is WebGL 2, which is OpenGL ES 3.0: its own headers stand
// in for libepoxy's, whose function loading a browser does not need.
#include <GLES3/gl3.h>

// Named on the desktop's paths only (a desktop GL's byte order); never used on ES.
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
