/* Common ground of the controller library: storage classes, value types, the enable contract
   and the process image with its byte access. */
#ifndef VX_BASE_H
#define VX_BASE_H

#include "vx_select.h"

#include <stdint.h>

/* The generated program declares its block variables "xdata"; SDCC 4.2 knows only the
   underscored keyword, the host compiler neither. */
#ifdef __SDCC
#define xdata __xdata
#else
#define xdata
#endif

/* The few values every scan reads go to the 8051's internal memory, where reading them takes
   neither the data pointer nor external memory cycles. */
#ifdef __SDCC
#define VX_DATA __data
#else
#define VX_DATA
#endif

/* Constant tables go to code memory on the 8051, where there is room; xdata is scarce. */
#ifdef __SDCC
#define VX_CODE __code
#else
#define VX_CODE
#endif

#define True 1
#define False 0

/* In the large model a routine's parameters and locals would each keep a place in the scarce
   external memory for the whole run. The library's routines are reentrant instead: theirs live
   on the stack in internal memory while the routine runs. */
#ifdef __SDCC
#pragma stackauto
#endif

/* Routines of the generated program that the library calls. */
void Int_T100ms(void);
void Int_T1s(void);

/* Pins: booleans are unsigned char holding 0 or 1, integers int32_t (long on SDCC), reals
   float. Every block structure starts with the members of the enable contract, so that one
   routine serves them all; the generated program writes useEN as -1 or 0 and links EN to an
   upstream ENO. The three share the structure's first byte: a one-bit signed field holds -1
   and 0, and both compilers fill a byte's bit-fields from its lowest bit. */
#define VX_ENABLE_MEMBERS                                                                          \
    signed char useEN : 1;                                                                         \
    unsigned char EN : 1;                                                                          \
    unsigned char ENO : 1;

/* Where the enable members lie in the first byte, for code that sees a structure as bytes. */
#define VX_USE_EN_MASK 0x01u
#define VX_EN_MASK 0x02u
#define VX_ENO_MASK 0x04u

/* With useEN set, ENO follows EN and the block computes only while EN is set. Written out in
   every routine: a call would cost more than the test. */
#define VX_ENABLED(s) (!(s)->useEN || ((s)->ENO = (s)->EN) != 0)

#define VX_I_SIZE 50
#define VX_Q_SIZE 50
#define VX_M_SIZE 100

xdata unsigned char PI_I[VX_I_SIZE];
xdata unsigned char PI_Q[VX_Q_SIZE];
xdata unsigned char PI_M[VX_M_SIZE];

#ifdef VX_NEED_VALUE_BYTES
/* A value of 1, 2 or 4 bytes must end before the last byte of its area, as the designer's
   address check demands (IB49 is refused, I49.0 is not). Area codes of the generated calls:
   0 I, 1 Q, 2 M. */
unsigned char xdata* vx_value_bytes(unsigned char area, unsigned char number, unsigned char width) {
    unsigned char size = area == 2 ? VX_M_SIZE : VX_I_SIZE;
    if (area > 2 || (width != 1 && width != 2 && width != 4) || number + width >= size) {
        return 0;
    }
    return (area == 0 ? PI_I : area == 1 ? PI_Q : PI_M) + number;
}

/* Little-endian: least significant byte first. */
uint32_t vx_load(const unsigned char xdata* p, unsigned char width) {
    uint32_t value = 0;
    while (width > 0) {
        --width;
        value = (value << 8) | p[width];
    }
    return value;
}
#endif

#ifdef VX_NEED_STORE
void vx_store(unsigned char xdata* p, unsigned char width, uint32_t value) {
    unsigned char k;
    for (k = 0; k < width; ++k) {
        p[k] = (unsigned char)(value & 0xFFu);
        value >>= 8;
    }
}
#endif

#ifdef VX_NEED_SIGNED
/* Sign extension of the low width bytes, as IB, IW and ID read. */
int32_t vx_signed(uint32_t value, unsigned char width) {
    if (width == 1) {
        return (int32_t)(int8_t)(uint8_t)value;
    }
    if (width == 2) {
        return (int32_t)(int16_t)(uint16_t)value;
    }
    return (int32_t)value;
}
#endif

#ifdef VX_NEED_UDIVMOD
/* Long division is a slow library loop on the 8051 and most operands fit 16 bits. Returns
   n / d and leaves n % d in vx_rest. */
uint32_t xdata vx_rest;

uint32_t vx_udivmod(uint32_t n, uint32_t d) {
    uint32_t q;
    if (n <= 0xFFFFu && d <= 0xFFFFu) {
        vx_rest = (uint16_t)((uint16_t)n % (uint16_t)d);
        return (uint16_t)((uint16_t)n / (uint16_t)d);
    }
    q = n / d;
    vx_rest = n - q * d;
    return q;
}
#endif

/* Reals travel through memory as their IEEE single-precision bit pattern. */
typedef union {
    float real;
    uint32_t bits;
} vx_real_bits;

#endif
