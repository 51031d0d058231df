/* VexaPLC controller library, every part of it: the generated program's first include. The
   Compile command writes a function.h of its own with the program, which the build finds
   first; it names the block types the program uses and then includes vx_library.h, so the
   program carries only those. */
#ifndef VX_FUNCTION_H
#define VX_FUNCTION_H

#include "vx_library.h"

#endif
