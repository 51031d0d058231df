/* Blocks that read and write the process image: bits, integers, words and reals. */
#ifndef VX_IO_BLOCKS_H
#define VX_IO_BLOCKS_H

#include "vx_base.h"

#ifdef VX_USE_TbIN
struct sTbIN {
    VX_ENABLE_MEMBERS
    unsigned char OUT;
};

void fTbIN(struct sTbIN xdata* s, int area, int byte, int bit) {
    const unsigned char xdata* p = vx_bit_byte(area, byte, bit);
    s->OUT = p != 0 && ((*p >> bit) & 1u) != 0;
}
#endif

#ifdef VX_USE_TbOUT
struct sTbOUT {
    VX_ENABLE_MEMBERS
    unsigned char IN;
};

/* action: 0 assign, 1 set while IN, 2 reset while IN. Bits are written whatever EN says. */
void fTbOUT(struct sTbOUT xdata* s, int area, int byte, int bit, int action) {
    unsigned char xdata* p = vx_bit_byte(area, byte, bit);
    unsigned char on;
    if (p == 0) {
        return;
    }
    if (action == 0) {
        on = s->IN != 0;
    } else if ((action == 1 || action == 2) && s->IN != 0) {
        on = action == 1;
    } else {
        return;
    }
    if (on) {
        *p |= (unsigned char)(1u << bit);
    } else {
        *p &= (unsigned char)~(1u << bit);
    }
}
#endif

#ifdef VX_USE_TiIN
struct sTiIN {
    VX_ENABLE_MEMBERS
    int32_t OUT;
};

void fTiIN(struct sTiIN xdata* s, int area, int number, int width) {
    const unsigned char xdata* p = vx_value_bytes(area, number, width);
    s->OUT = p != 0 ? vx_signed(vx_load(p, width), width) : 0;
}
#endif

#ifdef VX_NEED_WRITE_NUMBER
/* The integer and word outputs: EN is set by the generated copy lines (1, or the ENO of the
   feeding block); an output that nothing feeds keeps memory untouched. Returns what memory then
   holds, unsigned; 0 for an address outside its area. */
uint32_t vx_write_number(int area, int number, int width, unsigned char enabled, int32_t value) {
    unsigned char xdata* p = vx_value_bytes(area, number, width);
    if (p == 0) {
        return 0;
    }
    if (enabled) {
        vx_store(p, width, (uint32_t)value);
    }
    return vx_load(p, width);
}
#endif

#ifdef VX_USE_TiOUT
struct sTiOUT {
    VX_ENABLE_MEMBERS
    int32_t IN;
};

/* IN always shows what memory holds. */
void fTiOUT(struct sTiOUT xdata* s, int area, int number, int width) {
    s->IN = vx_signed(vx_write_number(area, number, width, s->EN != 0, s->IN), width);
}
#endif

#ifdef VX_USE_TwIN
struct sTwIN {
    VX_ENABLE_MEMBERS
    int32_t OUT;
};

/* Words read as unsigned: a value from 2^31 up keeps its bits in the signed member. */
void fTwIN(struct sTwIN xdata* s, int area, int number, int width) {
    const unsigned char xdata* p = vx_value_bytes(area, number, width);
    s->OUT = p != 0 ? (int32_t)vx_load(p, width) : 0;
}
#endif

#ifdef VX_USE_TwOUT
struct sTwOUT {
    VX_ENABLE_MEMBERS
    int32_t IN;
};

/* Written like an integer output; IN shows what memory holds, read as unsigned. */
void fTwOUT(struct sTwOUT xdata* s, int area, int number, int width) {
    s->IN = (int32_t)vx_write_number(area, number, width, s->EN != 0, s->IN);
}
#endif

#ifdef VX_USE_TrIN
struct sTrIN {
    VX_ENABLE_MEMBERS
    float OUT;
};

void fTrIN(struct sTrIN xdata* s, int area, int number) {
    const unsigned char xdata* p = vx_value_bytes(area, number, 4);
    vx_real_bits v;
    v.bits = p != 0 ? vx_load(p, 4) : 0;
    s->OUT = v.real;
}
#endif

#ifdef VX_USE_TrOUT
struct sTrOUT {
    VX_ENABLE_MEMBERS
    float IN;
};

void fTrOUT(struct sTrOUT xdata* s, int area, int number) {
    unsigned char xdata* p = vx_value_bytes(area, number, 4);
    vx_real_bits v;
    if (p == 0) {
        s->IN = 0.0f;
        return;
    }
    if (s->EN != 0) {
        v.real = s->IN;
        vx_store(p, 4, v.bits);
    }
    v.bits = vx_load(p, 4);
    s->IN = v.real;
}
#endif

#endif
