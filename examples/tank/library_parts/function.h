/* The parts of the controller library this program uses, written with the program.
   The build finds this header before the library's function.h, which has them all. */
#ifndef VX_FUNCTION_H
#define VX_FUNCTION_H

#define VX_SELECTED
#define VX_USE_TbFP
#define VX_USE_TbIN
#define VX_USE_TbNOT
#define VX_USE_TbOUT
#define VX_USE_TbRS
#define VX_USE_TiIN
#define VX_USE_TiOUT
#define VX_USE_TpCOUNT
#define VX_USE_TpDPL_INT
#define VX_USE_TpDPL_STR
#define VX_USE_TpDPL_WBUF

#include <vx_library.h>

#endif
