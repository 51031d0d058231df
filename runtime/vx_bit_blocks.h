/* Gates, NOT, the edge detectors and the RS flip-flop. */
#ifndef VX_BIT_BLOCKS_H
#define VX_BIT_BLOCKS_H

#include "vx_base.h"

/* A gate's pins are bits beside the enable members: the whole gate takes one byte, where the
   most common block of a program would take six. */
#define VX_GATE_MEMBERS                                                                            \
    VX_ENABLE_MEMBERS                                                                              \
    unsigned char OUT : 1;                                                                         \
    unsigned char IN1 : 1;                                                                         \
    unsigned char IN2 : 1;                                                                         \
    unsigned char IN3 : 1;                                                                         \
    unsigned char IN4 : 1;

/* The gate's byte, and the bits of the inputs in use of a gate of num inputs in it. */
#define VX_GATE_BYTE(s) (*(unsigned char xdata*)(s))
#define VX_GATE_INPUTS(num) ((unsigned char)(((1u << (num)) - 1u) << 4))

#ifdef VX_USE_TbAND
struct sTbAND {
    VX_GATE_MEMBERS
};

/* num inputs, 2 to 4; an input beyond num takes no part. Written out where it is called, as
   the bit inputs and outputs are (vx_io_blocks.h): the inputs in use are bits 4 up of the gate's
   byte (the host test checks where the compilers put them), all tested at once. */
#define fTbAND(s, num) ((s)->OUT = (VX_GATE_BYTE(s) & VX_GATE_INPUTS(num)) == VX_GATE_INPUTS(num))
#endif

#ifdef VX_USE_TbOR
struct sTbOR {
    VX_GATE_MEMBERS
};

#define fTbOR(s, num) ((s)->OUT = (VX_GATE_BYTE(s) & VX_GATE_INPUTS(num)) != 0)
#endif

#ifdef VX_USE_TbNOT
struct sTbNOT {
    VX_ENABLE_MEMBERS
    unsigned char IN;
    unsigned char OUT;
};

/* A disabled bit function drives its output false. */
void fTbNOT(struct sTbNOT xdata* s) {
    s->OUT = VX_ENABLED(s) && !s->IN;
}
#endif

#ifdef VX_USE_TbFP
struct sTbFP {
    VX_ENABLE_MEMBERS
    unsigned char IN;
    unsigned char OUT;
    unsigned char prevIN;
};

/* The previous input follows the input also while disabled, so an edge seen only then is
   lost. */
void fTbFP(struct sTbFP xdata* s) {
    s->OUT = VX_ENABLED(s) && s->IN && !s->prevIN;
    s->prevIN = s->IN != 0;
}
#endif

#ifdef VX_USE_TbFN
struct sTbFN {
    VX_ENABLE_MEMBERS
    unsigned char IN;
    unsigned char OUT;
    unsigned char prevIN;
};

/* As the rising edge: the previous input follows the input also while disabled. */
void fTbFN(struct sTbFN xdata* s) {
    s->OUT = VX_ENABLED(s) && !s->IN && s->prevIN;
    s->prevIN = s->IN != 0;
}
#endif

#ifdef VX_USE_TbRS
struct sTbRS {
    VX_ENABLE_MEMBERS
    unsigned char R;
    unsigned char S;
    unsigned char Q;
};

/* Set dominates: both inputs true give Q true. */
void fTbRS(struct sTbRS xdata* s) {
    if (!VX_ENABLED(s)) {
        s->Q = 0;
        return;
    }
    if (s->R) {
        s->Q = 0;
    }
    if (s->S) {
        s->Q = 1;
    }
}
#endif

#endif
