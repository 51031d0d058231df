/* The controller library's block routines built for this computer, so that the simulation can
   ask what the controller gives for the values it works with. A table describes each block's
   structure by the names of its pins, as the generated program uses them. */
#ifndef VEXA_CONTROLLER_ROUTINES_H
#define VEXA_CONTROLLER_ROUTINES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { VX_MEMBER_BOOL, VX_MEMBER_INT, VX_MEMBER_REAL };

/* A member of a block structure: the pin it stands for, where it lies, and its C type
   (unsigned char, int32_t or float). A boolean is a whole byte holding 0 or 1 (mask 0xFF) or one
   bit of a byte that several share (mask that bit); mask is 0 for the other types. */
struct vx_member {
    const char* name;
    unsigned short offset;
    unsigned char type;
    unsigned char mask;
};

#define VX_MAX_MEMBERS 18

/* One block identifier. Every structure starts with useEN, EN and ENO, bits of its first byte
   (useEN is the member named so). A
   put leaves text on the display instead of output values; a routine that keeps state (timer,
   counter, generator, PID) must run every scan whatever its outputs reach. */
struct vx_routine {
    const char* id;
    unsigned short size;
    void (*run)(void* block, int mode);
    unsigned char puts_text;
    unsigned char keeps_state;
    struct vx_member members[VX_MAX_MEMBERS]; /* the unused ones have no name */
};

/* The routine of a block identifier, letters in any case; 0 for blocks without one. */
const struct vx_routine* vx_find_routine(const char* id);

/* The millisecond clock the timers read. */
void vx_set_clock(uint32_t ms);

/* The display strings put string reads from now on: `count` strings, each after its length byte
   as a program's display_strings.h lays them out; they must stay where they are while it runs. */
void vx_set_display_strings(const char* packed, int32_t count);

/* Runs a put on blank display buffers and copies the 16 columns of its line into `line`;
   returns 0 when the put has no line to show (a line outside the display). */
int vx_run_put(const struct vx_routine* routine, void* block, int line_number, char line[16]);

#ifdef __cplusplus
}
#endif

#endif
