/* Blocks that read and write the process image: bits, integers, words and reals. */
#ifndef VX_IO_BLOCKS_H
#define VX_IO_BLOCKS_H

#include "vx_base.h"

/* The bit blocks are written out where the program calls them: with the constant operands of a
   generated call the compiler reduces each to a few instructions on the process image, where a
   call would pass four operands through memory and shift by a variable count. They have no
   branch: a long free cycle of branches takes the compiler minutes. Booleans are 0 or 1, so
   masks and shifts combine them. The operands are evaluated more than once. A bit address
   outside its area reads 0 and writes nothing. */
#if defined(VX_USE_TbIN) || defined(VX_USE_TbOUT)
#define VX_BIT_AT(area, byte, bit)                                                                 \
    ((unsigned)(area) <= 2u && (unsigned)(byte) < ((area) == 2 ? VX_M_SIZE : VX_I_SIZE) &&         \
     (unsigned)(bit) <= 7u)
#define VX_BIT_BYTE(area, byte) ((area) == 0 ? PI_I : (area) == 1 ? PI_Q : PI_M)[byte]
#define VX_BIT_SHIFT(bit) ((unsigned)(bit)&7u)
#endif

#ifdef VX_USE_TbIN
struct sTbIN {
    VX_ENABLE_MEMBERS
    unsigned char OUT;
};

#define fTbIN(s, area, byte, bit)                                                                  \
    ((s)->OUT =                                                                                    \
         VX_BIT_AT(area, byte, bit) ? (VX_BIT_BYTE(area, byte) >> VX_BIT_SHIFT(bit)) & 1u : 0)
#endif

#ifdef VX_USE_TbOUT
struct sTbOUT {
    VX_ENABLE_MEMBERS
    unsigned char IN;
};

/* action: 0 assign, 1 set while IN, 2 reset while IN. Bits are written whatever EN says. */
#define VX_BIT_OF_IN(s, bit) ((unsigned char)(((s)->IN & 1u) << VX_BIT_SHIFT(bit)))
#define fTbOUT(s, area, byte, bit, action)                                                         \
    (!VX_BIT_AT(area, byte, bit) ? (void)0                                                         \
     : (action) == 0                                                                               \
         ? (void)(VX_BIT_BYTE(area, byte) =                                                        \
                      (VX_BIT_BYTE(area, byte) & (unsigned char)~(1u << VX_BIT_SHIFT(bit))) |      \
                      VX_BIT_OF_IN(s, bit))                                                        \
     : (action) == 1 ? (void)(VX_BIT_BYTE(area, byte) |= VX_BIT_OF_IN(s, bit))                     \
     : (action) == 2 ? (void)(VX_BIT_BYTE(area, byte) &= (unsigned char)~VX_BIT_OF_IN(s, bit))     \
                     : (void)0)
#endif

#ifdef VX_USE_TiIN
struct sTiIN {
    VX_ENABLE_MEMBERS
    int32_t OUT;
};

void fTiIN(struct sTiIN xdata* s, unsigned char area, unsigned char number, unsigned char width) {
    const unsigned char xdata* p = vx_value_bytes(area, number, width);
    s->OUT = p != 0 ? vx_signed(vx_load(p, width), width) : 0;
}
#endif

#ifdef VX_NEED_WRITE_NUMBER
/* The integer and word outputs: EN is set by the generated copy lines (1, or the ENO of the
   feeding block); an output that nothing feeds keeps memory untouched. Returns what memory then
   holds, unsigned; 0 for an address outside its area. */
uint32_t vx_write_number(unsigned char area, unsigned char number, unsigned char width,
                         unsigned char enabled, int32_t value) {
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
void fTiOUT(struct sTiOUT xdata* s, unsigned char area, unsigned char number, unsigned char width) {
    s->IN = vx_signed(vx_write_number(area, number, width, s->EN != 0, s->IN), width);
}
#endif

#ifdef VX_USE_TwIN
struct sTwIN {
    VX_ENABLE_MEMBERS
    int32_t OUT;
};

/* Words read as unsigned: a value from 2^31 up keeps its bits in the signed member. */
void fTwIN(struct sTwIN xdata* s, unsigned char area, unsigned char number, unsigned char width) {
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
void fTwOUT(struct sTwOUT xdata* s, unsigned char area, unsigned char number, unsigned char width) {
    s->IN = (int32_t)vx_write_number(area, number, width, s->EN != 0, s->IN);
}
#endif

#ifdef VX_USE_TrIN
struct sTrIN {
    VX_ENABLE_MEMBERS
    float OUT;
};

void fTrIN(struct sTrIN xdata* s, unsigned char area, unsigned char number) {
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

void fTrOUT(struct sTrOUT xdata* s, unsigned char area, unsigned char number) {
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
