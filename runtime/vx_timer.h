/* The timer: pulse (SP), extended pulse (SE), on-delay (SD) and off-delay (SF). */
#ifndef VX_TIMER_H
#define VX_TIMER_H

#include "vx_clock.h"

/* One unit of PT and ET is the PC simulation's unit, 1.157e-6 day = 99.9648 ms = 62478/625 ms,
   so a timer gives the same Q and ET on the controller as in the simulation. The time left is
   kept in units plus 625ths of a millisecond. */
#define VX_UNIT_TICKS 62478u /* one unit in 625ths of a millisecond */
#define VX_TICKS_PER_MS 625u
/* The longest timing, 2146743380 ms, half the range of the wrapping millisecond counter. */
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
    /* The time left is units * 62478 + rest in 625ths of a millisecond (rest below 62478), as of
       the clock's millisecond since. */
    uint32_t units;
    uint16_t rest;
    uint32_t since;
};

/* Blocks inserted without a control identifier keep their class name. */
#define sTpTimer sTpTIMER
#define fTpTimer fTpTIMER

/* Takes what a whole number of 62478 ms periods and the rest of a long wait use up, by division:
   a timer that was disabled for a while. Leaves the rest of the wait, below 62478 625ths. */
uint16_t vx_timer_long_wait(struct sTpTIMER xdata* s, uint32_t elapsed) {
    uint32_t periods = vx_udivmod(elapsed, VX_UNIT_TICKS);
    uint32_t whole =
        vx_udivmod(vx_rest * VX_TICKS_PER_MS, VX_UNIT_TICKS) + periods * VX_TICKS_PER_MS;
    if (s->units < whole) {
        s->units = 0;
        s->rest = 0;
        return 0;
    }
    s->units -= whole;
    return (uint16_t)vx_rest;
}

/* Moves the time left of a running timing on to now. A scan takes a few milliseconds at most, so
   this is one or two subtractions; false once the time is up. */
unsigned char vx_timer_pass(struct sTpTIMER xdata* s, uint32_t now) {
    uint32_t elapsed = now - s->since;
    uint16_t take;
    s->since = now;
    if (elapsed <= 100u) {
        take = (uint16_t)elapsed * VX_TICKS_PER_MS; /* at most 62500 */
    } else {
        take = vx_timer_long_wait(s, elapsed);
    }
    while (take > s->rest) {
        take -= s->rest;
        if (s->units == 0) {
            s->rest = 0;
            return 0;
        }
        --s->units;
        s->rest = VX_UNIT_TICKS;
    }
    s->rest -= take;
    return s->units != 0 || s->rest != 0;
}

/* A timing that runs or starts now: moves it on, starts or stops it, and sets ET. True while it
   runs. */
unsigned char vx_timer_step(struct sTpTIMER xdata* s, unsigned char mode, unsigned char input,
                            unsigned char start) {
    uint32_t now = vx_millis();
    unsigned char running = 0;
    if (s->units != 0 || s->rest != 0) {
        running = vx_timer_pass(s, now);
    }
    /* PT is read only when a timing starts; a running timing keeps its length. */
    if (start) {
        s->units =
            s->PT < 0 ? 0u : (uint32_t)(s->PT > VX_TIMER_MAX_UNITS ? VX_TIMER_MAX_UNITS : s->PT);
        s->rest = 0;
        s->since = now;
        running = s->units != 0;
    }
    if (((mode == VX_TIMER_SP || mode == VX_TIMER_SD) && !input) ||
        (mode == VX_TIMER_SF && input)) {
        s->units = 0;
        s->rest = 0;
        running = 0;
    }
    /* The time left in units, nearest with halves to even. */
    s->ET = running ? (int32_t)s->units + (s->rest > VX_UNIT_TICKS / 2 ||
                                           (s->rest == VX_UNIT_TICKS / 2 && (s->units & 1u) != 0))
                    : 0;
    return running;
}

void fTpTIMER(struct sTpTIMER xdata* s, unsigned char mode) {
    unsigned char input;
    unsigned char start;
    unsigned char running;
    if (!VX_ENABLED(s)) {
        s->Q = 0;
        return;
    }
    input = s->IN != 0;
    start = (mode <= VX_TIMER_SD && input && !s->prevIN) ||
            (mode == VX_TIMER_SF && !input && s->prevIN);
    /* A timer that stands and does not start reads no clock, most scans of most timers: of the
       outputs below only the delays' Q may follow the input. */
    if (!start && s->units == 0 && s->rest == 0) {
        s->ET = 0;
        s->Q = (mode == VX_TIMER_SD || mode == VX_TIMER_SF) && input;
        s->prevIN = input;
        return;
    }
    running = vx_timer_step(s, mode, input, start);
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
