/* Gates, NOT, the edge detectors and the RS flip-flop. */
#ifndef VX_BIT_BLOCKS_H
#define VX_BIT_BLOCKS_H

#include "vx_base.h"

#ifdef VX_USE_TbAND
struct sTbAND {
    VX_ENABLE_MEMBERS
    unsigned char OUT;
    unsigned char IN1;
    unsigned char IN2;
    unsigned char IN3;
    unsigned char IN4;
};

/* num inputs, 2 to 4; an input beyond num takes no part. Written out where it is called, as
   the bit inputs and outputs are (vx_io_blocks.h): the constant num leaves the inputs in use. */
#define fTbAND(s, num)                                                                             \
    ((s)->OUT = ((num) < 1 ? 1 : (s)->IN1) & ((num) < 2 ? 1 : (s)->IN2) &                          \
                ((num) < 3 ? 1 : (s)->IN3) & ((num) < 4 ? 1 : (s)->IN4))
#endif

#ifdef VX_USE_TbOR
struct sTbOR {
    VX_ENABLE_MEMBERS
    unsigned char OUT;
    unsigned char IN1;
    unsigned char IN2;
    unsigned char IN3;
    unsigned char IN4;
};

#define fTbOR(s, num)                                                                              \
    ((s)->OUT = ((num) < 1 ? 0 : (s)->IN1) | ((num) < 2 ? 0 : (s)->IN2) |                          \
                ((num) < 3 ? 0 : (s)->IN3) | ((num) < 4 ? 0 : (s)->IN4))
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
