/* The parts of the controller library this program uses, written with the program.
   The build finds this header before the library's function.h, which has them all. */
#ifndef VX_FUNCTION_H
#define VX_FUNCTION_H

#define VX_SELECTED
#define VX_USE_TINT_TO_FLT
#define VX_USE_TiADD
#define VX_USE_TiIN
#define VX_USE_TiMULL
#define VX_USE_TrOUT

#include <vx_library.h>

#endif
