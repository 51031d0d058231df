/* The controller library itself, compiled for this computer: the tables below only say where
   each routine keeps its pins. */
#include "controller_routines.h"

#include "vx_counter_generator.h"
#include "vx_display.h"
#include "vx_integer_blocks.h"
#include "vx_io_blocks.h"
#include "vx_pid.h"
#include "vx_real_blocks.h"
#include "vx_timer.h"

#include <ctype.h>
#include <stddef.h>
#include <string.h>

/* Wraps a routine that takes only its structure into the common run signature of the routine
   table; the mode argument is dropped. */
#define RUN(ID)                                                                                    \
    static void run_##ID(void* block, int mode) {                                                  \
        (void)mode;                                                                                \
        f##ID((struct s##ID*)block);                                                               \
    }

/* The timer's routine alone takes the mode, so it gets its own wrapper that passes it through. */
static void run_TpTIMER(void* block, int mode) {
    fTpTIMER((struct sTpTIMER*)block, mode);
}

RUN(TiADD)
RUN(TiSUBB)
RUN(TiMULL)
RUN(TiDIV)
RUN(TiSHR)
RUN(TiSHL)
RUN(TiEQ)
RUN(TiGT)
RUN(TiLS)
RUN(TiMOVE)
RUN(TrADD)
RUN(TrSUBB)
RUN(TrMULL)
RUN(TrDIV)
RUN(TrEQ)
RUN(TrGT)
RUN(TrLS)
RUN(TrMOVE)
RUN(TINT_TO_FLT)
RUN(TFLT_TO_INT)
RUN(TpCOUNT)
RUN(TpGEN)
RUN(TpPID)
RUN(TpDPL_STR)
RUN(TpDPL_INT)
RUN(TpDPL_REAL)

/* clang-format off */
#define BOOL VX_MEMBER_BOOL
#define INT VX_MEMBER_INT
#define REAL VX_MEMBER_REAL
#define M(S, name, type) {#name, (unsigned short)offsetof(struct S, name), type, type == BOOL ? 0xFF : 0}
#define FLAG(name, mask) {#name, 0, BOOL, mask}
#define ENABLE(S) FLAG(useEN, VX_USE_EN_MASK), FLAG(EN, VX_EN_MASK), FLAG(ENO, VX_ENO_MASK)
#define ROUTINE(ID, puts, state, ...)                                                              \
    {#ID, sizeof(struct s##ID), run_##ID, puts, state, {ENABLE(s##ID), __VA_ARGS__}}
#define BINARY(ID, in, out)                                                                        \
    ROUTINE(ID, 0, 0, M(s##ID, IN1, in), M(s##ID, IN2, in), M(s##ID, OUT, out))
#define SHIFT(ID) ROUTINE(ID, 0, 0, M(s##ID, IN, INT), M(s##ID, N, INT), M(s##ID, OUT, INT))
#define UNARY(ID, in, out) ROUTINE(ID, 0, 0, M(s##ID, IN, in), M(s##ID, OUT, out))
/* clang-format on */

static const struct vx_routine routines[] = {
    BINARY(TiADD, INT, INT),
    BINARY(TiSUBB, INT, INT),
    BINARY(TiMULL, INT, INT),
    BINARY(TiDIV, INT, INT),
    SHIFT(TiSHR),
    SHIFT(TiSHL),
    BINARY(TiEQ, INT, BOOL),
    BINARY(TiGT, INT, BOOL),
    BINARY(TiLS, INT, BOOL),
    UNARY(TiMOVE, INT, INT),
    BINARY(TrADD, REAL, REAL),
    BINARY(TrSUBB, REAL, REAL),
    BINARY(TrMULL, REAL, REAL),
    BINARY(TrDIV, REAL, REAL),
    BINARY(TrEQ, REAL, BOOL),
    BINARY(TrGT, REAL, BOOL),
    BINARY(TrLS, REAL, BOOL),
    UNARY(TrMOVE, REAL, REAL),
    UNARY(TINT_TO_FLT, INT, REAL),
    UNARY(TFLT_TO_INT, REAL, INT),
    ROUTINE(TpTIMER, 0, 1, M(sTpTIMER, IN, BOOL), M(sTpTIMER, PT, INT), M(sTpTIMER, Q, BOOL),
            M(sTpTIMER, ET, INT)),
    ROUTINE(TpCOUNT, 0, 1, M(sTpCOUNT, CU, BOOL), M(sTpCOUNT, CD, BOOL), M(sTpCOUNT, S, BOOL),
            M(sTpCOUNT, PV, INT), M(sTpCOUNT, R, BOOL), M(sTpCOUNT, Q, BOOL), M(sTpCOUNT, CV, INT)),
    ROUTINE(TpGEN, 0, 1, M(sTpGEN, WAVE, INT), M(sTpGEN, N, INT), M(sTpGEN, OUT, REAL)),
    ROUTINE(TpPID, 0, 1, M(sTpPID, SP, REAL), M(sTpPID, PV, REAL), M(sTpPID, DB, REAL),
            M(sTpPID, KP, REAL), M(sTpPID, TI, REAL), M(sTpPID, TD, REAL), M(sTpPID, TS, REAL),
            M(sTpPID, MV, REAL), M(sTpPID, MAN, BOOL), M(sTpPID, HL, REAL), M(sTpPID, LL, REAL),
            M(sTpPID, OUT, REAL), M(sTpPID, ERR, REAL), M(sTpPID, QH, BOOL), M(sTpPID, QL, BOOL)),
    ROUTINE(TpDPL_STR, 1, 0, M(sTpDPL_STR, COL, INT), M(sTpDPL_STR, LINE, INT),
            M(sTpDPL_STR, NUM, INT)),
    ROUTINE(TpDPL_INT, 1, 0, M(sTpDPL_INT, COL, INT), M(sTpDPL_INT, LINE, INT),
            M(sTpDPL_INT, VAL, INT)),
    ROUTINE(TpDPL_REAL, 1, 0, M(sTpDPL_REAL, COL, INT), M(sTpDPL_REAL, LINE, INT),
            M(sTpDPL_REAL, DEC, INT), M(sTpDPL_REAL, VAL, REAL)),
};

/* Compares letter by letter ignoring case and is true only when both strings end together: "tiadd"
   matches "TiADD", "TiADD2" does not. */
static int same_id(const char* a, const char* b) {
    for (; *a != 0 && *b != 0; ++a, ++b) {
        if (toupper((unsigned char)*a) != toupper((unsigned char)*b)) {
            return 0;
        }
    }
    return *a == *b;
}

/* Linear search in table order; the first case-insensitive match wins and no match gives 0. */
const struct vx_routine* vx_find_routine(const char* id) {
    size_t k;
    for (k = 0; k < sizeof routines / sizeof routines[0]; ++k) {
        if (same_id(routines[k].id, id)) {
            return &routines[k];
        }
    }
    return 0;
}

/* Only the value changes; timer routines see it the next time they run. */
void vx_set_clock(uint32_t ms) {
    vx_ms = ms;
}

/* Until vx_set_display_strings is called the count is 0, so a put string has no string to show. */
const char* vx_display_strings = "";
int32_t vx_display_string_count = 0;

/* Only the pointer is kept, nothing is copied, so the packed buffer is read in place at every
   later put. */
void vx_set_display_strings(const char* packed, int32_t count) {
    vx_display_strings = packed;
    vx_display_string_count = count;
}

int vx_run_put(const struct vx_routine* routine, void* block, int line_number, char line[16]) {
    /* A line outside 0 to VX_DPL_LINES - 1 returns 0 without running the routine and leaves `line`
       untouched. */
    if (line_number < 0 || line_number >= VX_DPL_LINES) {
        return 0;
    }
    /* Blanking first means the copied line holds only what this one put wrote; mode 0 is passed as
       to every routine but the timer. */
    vx_display_blank();
    routine->run(block, 0);
    /* Exactly VX_DPL_WIDTH bytes are copied with no terminator, so `line` is not a C string. */
    memcpy(line, DPL_BUF[line_number], VX_DPL_WIDTH);
    return 1;
}
