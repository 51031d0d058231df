/* Which parts of the library a build compiles. SDCC keeps every routine it compiles, used or
   not, so a program carries only the block types it names: a build that defines VX_SELECTED
   and VX_USE_<ID> for each identifier its program uses (the header the Compile command writes
   with the program) gets those structures and routines and the helpers they need. Without
   VX_SELECTED every part is compiled. */
#ifndef VX_SELECT_H
#define VX_SELECT_H

#ifndef VX_SELECTED
#define VX_USE_TbIN
#define VX_USE_TbOUT
#define VX_USE_TiIN
#define VX_USE_TiOUT
#define VX_USE_TwIN
#define VX_USE_TwOUT
#define VX_USE_TrIN
#define VX_USE_TrOUT
#define VX_USE_TbAND
#define VX_USE_TbOR
#define VX_USE_TbNOT
#define VX_USE_TbFP
#define VX_USE_TbFN
#define VX_USE_TbRS
#define VX_USE_TiADD
#define VX_USE_TiSUBB
#define VX_USE_TiMULL
#define VX_USE_TiDIV
#define VX_USE_TiSHR
#define VX_USE_TiSHL
#define VX_USE_TiEQ
#define VX_USE_TiGT
#define VX_USE_TiLS
#define VX_USE_TiMOVE
#define VX_USE_TrADD
#define VX_USE_TrSUBB
#define VX_USE_TrMULL
#define VX_USE_TrDIV
#define VX_USE_TrEQ
#define VX_USE_TrGT
#define VX_USE_TrLS
#define VX_USE_TrMOVE
#define VX_USE_TINT_TO_FLT
#define VX_USE_TFLT_TO_INT
#define VX_USE_TpTIMER
#define VX_USE_TpCOUNT
#define VX_USE_TpGEN
#define VX_USE_TpPID
#define VX_USE_TpDPL_STR
#define VX_USE_TpDPL_INT
#define VX_USE_TpDPL_REAL
#define VX_USE_TpDPL_WBUF
#endif

/* A timer inserted without a control identifier keeps its class name. */
#if defined(VX_USE_TpTimer) && !defined(VX_USE_TpTIMER)
#define VX_USE_TpTIMER
#endif

/* The helpers, each compiled for the blocks that call it. */
#if defined(VX_USE_TiIN) || defined(VX_USE_TiOUT) || defined(VX_USE_TwIN) ||                       \
    defined(VX_USE_TwOUT) || defined(VX_USE_TrIN) || defined(VX_USE_TrOUT)
#define VX_NEED_VALUE_BYTES
#endif

#if defined(VX_USE_TiOUT) || defined(VX_USE_TwOUT)
#define VX_NEED_WRITE_NUMBER
#endif

#if defined(VX_USE_TiIN) || defined(VX_USE_TiOUT)
#define VX_NEED_SIGNED
#endif

#if defined(VX_NEED_WRITE_NUMBER) || defined(VX_USE_TrOUT)
#define VX_NEED_STORE
#endif

#if defined(VX_USE_TiDIV) || defined(VX_USE_TpTIMER)
#define VX_NEED_UDIVMOD
#endif

/* The display: its buffers for any put or flush, the insertion for the puts, the digits for
   put integer and put real. */
#if defined(VX_USE_TpDPL_STR) || defined(VX_USE_TpDPL_INT) || defined(VX_USE_TpDPL_REAL) ||        \
    defined(VX_USE_TpDPL_WBUF)
#define VX_NEED_DISPLAY
#endif

#if defined(VX_USE_TpDPL_STR) || defined(VX_USE_TpDPL_INT) || defined(VX_USE_TpDPL_REAL)
#define VX_NEED_DISPLAY_INSERT
#endif

#if defined(VX_USE_TpDPL_INT) || defined(VX_USE_TpDPL_REAL)
#define VX_NEED_NUMBER_TEXT
#endif

#endif
