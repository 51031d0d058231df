/* System side of the generated program: start-up, the module bus and the timed events.
   The module bus is emulated by two xdata tables indexed by the row of the module in the
   designer's hardware table (1 to 9; row 1 is the CPU slot): IO_Read copies a row of
   IO_BUS_IN into the input area, IO_Write copies the output area into a row of IO_BUS_OUT. */
#ifndef VX_IO_H
#define VX_IO_H

#include "vx_library.h"

#ifndef __SDCC
#include <stdio.h>
#include <stdlib.h>
#endif

#define VX_BUS_ROWS 10
#define VX_BUS_BYTES 8

xdata unsigned char IO_BUS_IN[VX_BUS_ROWS][VX_BUS_BYTES];
xdata unsigned char IO_BUS_OUT[VX_BUS_ROWS][VX_BUS_BYTES];

void vx_copy(unsigned char xdata* to, const unsigned char xdata* from, unsigned char length) {
    while (length != 0) {
        *to++ = *from++;
        --length;
    }
}

/* Bad rows, lengths or areas make the transfer do nothing. The generated program names them as
   constants, so the macros below leave this check to the compiler, as ints, and the routines
   they call work on bytes: the two transfers of a scan cost a few dozen machine cycles. */
#define VX_BUS_OK(mAddr, sAddr, Len, areaSize)                                                     \
    ((mAddr) >= 1 && (mAddr) < VX_BUS_ROWS && (Len) >= 0 && (Len) <= VX_BUS_BYTES &&               \
     (sAddr) >= 0 && (sAddr) + (Len) <= (areaSize))

/* The module bus's row and the process image's bytes as constants of the generated call. A routine
   of this name stays for the last transfer of a scan: the tests in the 8051 simulator count
   scans by its calls. */
void IO_Write(unsigned char xdata* row, const unsigned char xdata* from, unsigned char Len) {
    vx_copy(row, from, Len);
}

/* A macro that names itself calls the routine of that name. */
#define IO_Read(mAddr, sAddr, Len)                                                                 \
    (VX_BUS_OK(mAddr, sAddr, Len, VX_I_SIZE)                                                       \
         ? vx_copy(PI_I + (sAddr), IO_BUS_IN[mAddr], (unsigned char)(Len))                         \
         : (void)0)
#define IO_Write(mAddr, sAddr, Len)                                                                \
    (VX_BUS_OK(mAddr, sAddr, Len, VX_Q_SIZE)                                                       \
         ? IO_Write(IO_BUS_OUT[mAddr], PI_Q + (sAddr), (unsigned char)(Len))                       \
         : (void)0)

/* The timed events fall due every 100 ms and every 1 s; a late one runs once and the next is
   counted from then, so they never pile up. They run in the main loop right after the free
   cycle, never from the interrupt: the blocks' structures, and the compiler's routines the
   library calls, are not to be entered twice. */
uint32_t VX_DATA vx_due_100ms;
uint32_t VX_DATA vx_due_1s;

#ifndef __SDCC
/* Host runs stop after VEXA_CYCLES free cycles and print the process image and the display;
   0 runs forever. */
unsigned long xdata vx_cycles;
unsigned long xdata vx_cycle_limit;

void vx_print_area(char letter, const unsigned char* area, int size) {
    int k;
    printf("%c:", letter);
    for (k = 0; k < size; ++k) {
        printf(" %02X", area[k]);
    }
    printf("\n");
}

/* The display lines as the display shows them, byte for byte (Windows-1251); a zero byte, all
   a line holds before the first flush, shows blank, and so does a display without any block. */
void vx_print_display(void) {
    int line;
    int k;
    char shown;
    for (line = 0; line < VX_DPL_LINES; ++line) {
        printf("LCD%d|", line);
        for (k = 0; k < VX_DPL_WIDTH; ++k) {
#ifdef VX_NEED_DISPLAY
            shown = DPL_SHOW[line][k];
#else
            shown = 0;
#endif
            putchar(shown != 0 ? shown : ' ');
        }
        printf("|\n");
    }
}

/* VEXA_BUS_IN feeds the input modules: "ROW:HH HH ...", several separated by ';'. */
void vx_load_bus_in(const char* text) {
    char* end;
    long row;
    long value;
    int k;
    while (text != 0 && *text != 0) {
        row = strtol(text, &end, 10);
        if (end == text || *end != ':') {
            return;
        }
        text = end + 1;
        for (k = 0;; ++k) {
            value = strtol(text, &end, 16);
            if (end == text) {
                break;
            }
            if (row >= 1 && row < VX_BUS_ROWS && k < VX_BUS_BYTES) {
                IO_BUS_IN[row][k] = (unsigned char)value;
            }
            text = end;
        }
        while (*text == ' ') {
            ++text;
        }
        if (*text != ';') {
            return;
        }
        ++text;
    }
}
#endif

void initialize_system(void) {
#ifndef __SDCC
    const char* limit = getenv("VEXA_CYCLES");
    vx_cycle_limit = limit != 0 ? strtoul(limit, 0, 10) : 0;
    vx_load_bus_in(getenv("VEXA_BUS_IN"));
#endif
#ifdef VX_NEED_DISPLAY
    vx_display_blank();
#endif
    vx_clock_start();
    /* The clock counts from 0 at start-up, as the PC simulation's timers do. */
    vx_due_100ms = 100u;
    vx_due_1s = 1000u;
}

/* The due time after an event that fell due at `now`. */
uint32_t vx_next_due(uint32_t due, uint32_t now, uint32_t interval) {
    due += interval;
    return VX_LATER(due, now) ? due : now + interval;
}

/* FreeCycle() is the only call the generated main loop surely makes once per cycle: it may
   have no module to read or write at all. So the macro below renames the generated
   "void FreeCycle(void)" to FreeCyclevoid, while the call "FreeCycle()" keeps its name and
   reaches this routine, which runs the free cycle and then the timed events. */
void FreeCyclevoid(void);

void FreeCycle(void) {
    uint32_t now;
    FreeCyclevoid();
    now = vx_millis();
    if (!VX_LATER(vx_due_100ms, now)) {
        vx_due_100ms = vx_next_due(vx_due_100ms, now, 100u);
        Int_T100ms();
    }
    if (!VX_LATER(vx_due_1s, now)) {
        vx_due_1s = vx_next_due(vx_due_1s, now, 1000u);
        Int_T1s();
    }
#ifndef VX_INTERRUPT_CLOCK
    vx_ms += VX_HOST_CYCLE_MS;
#endif
#ifndef __SDCC
    if (++vx_cycles == vx_cycle_limit) {
        vx_print_area('I', PI_I, VX_I_SIZE);
        vx_print_area('Q', PI_Q, VX_Q_SIZE);
        vx_print_area('M', PI_M, VX_M_SIZE);
        vx_print_display();
        exit(0);
    }
#endif
}

#define FreeCycle(v) FreeCycle##v(v)

#ifndef __SDCC
/* A hosted compiler wants "int main"; the generated "void main(void)" becomes
   vx_program_main, started from here. */
void vx_program_main(void);

int main(void) {
    vx_program_main();
    return 0;
}

#define main vx_program_main
#endif

#endif
