/* The parts of the controller library this program uses, written with the program.
   The build finds this header before the library's function.h, which has them all. */
#ifndef VX_FUNCTION_H
#define VX_FUNCTION_H

#define VX_SELECTED
#define VX_USE_TpPID
#define VX_USE_TrADD
#define VX_USE_TrIN
#define VX_USE_TrMULL
#define VX_USE_TrOUT
#define VX_USE_TrSUBB

#include <vx_library.h>

#endif
