// SPDX-License-Identifier: GPL-3.0-or-later
// The page's binding: plain C functions over the presentation layer.

#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE int VelmarineVersion() { return 1; }
