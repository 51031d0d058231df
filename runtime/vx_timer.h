/* The timer: pulse (SP), extended pulse (SE), on-delay (SD) and off-delay (SF). */
#ifndef VX_TIMER_H
#define VX_TIMER_H

#include "vx_clock.h"

/* One unit of PT and ET is the PC simulation's unit, 1.157e-6 day = 99.9648 ms = 62478/625 ms,
   so a timer gives the same Q and ET on the controller as in the simulation. Time is kept in
   whole milliseconds of the clock plus 625ths of a millisecond. */
#define VX_UNIT_TICKS 62478u /* one unit in 625ths of a millisecond */
#define VX_TICKS_PER_MS 625u
/* Deadlines must stay within half the range of the wrapping millisecond counter: the largest
   PT gives 2146743380 ms. */
#define VX_TIMER_MAX_UNITS 21474836L

#define VX_TIMER_SP 0
#define VX_TIMER_SE 1
#define VX_TIMER_SD 2
#define VX_TIMER_SF 3

#ifdef VX_USE_TpTIMER
struct sTpTIMER {
    VX_ENABLE_MEMBERS
    unsigned char IN;
    int32_t PT;
    unsigned char Q;
    int32_t ET;
    unsigned char prevIN;
    uint32_t deadline;     /* the millisecond of the clock the timing ends in */
    uint16_t deadlineTick; /* and the 625ths of a millisecond after it */
};

/* Blocks inserted without a control identifier keep their class name. */
#define sTpTimer sTpTIMER
#define fTpTimer fTpTIMER

/* The end of a timing of `units` from `now`: units * 62478 / 625 ms, split so that nothing
   overflows 32 bits (625 units are exactly 62478 ms). */
void vx_timer_start(struct sTpTIMER xdata* s, uint32_t now, uint32_t units) {
    uint32_t whole = vx_udivmod(units, VX_TICKS_PER_MS);
    uint32_t ticks = vx_rest * VX_UNIT_TICKS;
    uint32_t ms = vx_udivmod(ticks, VX_TICKS_PER_MS);
    s->deadline = now + whole * VX_UNIT_TICKS + ms;
    s->deadlineTick = (uint16_t)vx_rest;
}

/* The time left, in units, nearest with halves to even. The deadline is not before now. */
int32_t vx_timer_units_left(struct sTpTIMER xdata* s, uint32_t now) {
    uint32_t ms = s->deadline - now;
    uint32_t units = 0;
    uint32_t rest;
    if (ms >= VX_UNIT_TICKS) {
        /* 62478 ms are 625 units exactly. */
        units = vx_udivmod(ms, VX_UNIT_TICKS) * VX_TICKS_PER_MS;
        ms = vx_rest;
    }
    units += vx_udivmod(ms * VX_TICKS_PER_MS + s->deadlineTick, VX_UNIT_TICKS);
    rest = vx_rest;
    if (rest > VX_UNIT_TICKS / 2 || (rest == VX_UNIT_TICKS / 2 && (units & 1u) != 0)) {
        ++units;
    }
    return (int32_t)units;
}

void fTpTIMER(struct sTpTIMER xdata* s, int mode) VX_REENTRANT {
    uint32_t now;
    unsigned char input;
    unsigned char running;
    if (!vx_enabled(s)) {
        s->Q = 0;
        return;
    }
    now = vx_millis();
    input = s->IN != 0;
    /* PT is read only when a timing starts; a running timing keeps its length. */
    if ((mode >= VX_TIMER_SP && mode <= VX_TIMER_SD && input && !s->prevIN) ||
        (mode == VX_TIMER_SF && !input && s->prevIN)) {
        vx_timer_start(
            s, now,
            s->PT < 0 ? 0u : (uint32_t)(s->PT > VX_TIMER_MAX_UNITS ? VX_TIMER_MAX_UNITS : s->PT));
    }
    if (VX_LATER(now, s->deadline) || ((mode == VX_TIMER_SP || mode == VX_TIMER_SD) && !input) ||
        (mode == VX_TIMER_SF && input)) {
        s->deadline = now;
        s->deadlineTick = 0;
    }
    running = s->deadline != now || s->deadlineTick != 0;
    s->ET = running ? vx_timer_units_left(s, now) : 0;
    switch (mode) {
    case VX_TIMER_SP:
    case VX_TIMER_SE:
        s->Q = running;
        break;
    case VX_TIMER_SD:
        s->Q = input && !running;
        break;
    case VX_TIMER_SF:
        s->Q = running || input;
        break;
    default:
        s->Q = 0;
        break;
    }
    s->prevIN = input;
}
#endif

#endif
