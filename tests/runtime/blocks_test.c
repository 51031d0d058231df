/* Host test of the controller library's routines, driven like the generated program drives
   them: set the input members, call the routine, read the output members. */
#include <function.h>
#include <io.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts every failed check across all tests; main turns a nonzero count into exit status 1. */
static int failures;

/* Prints the file, line and expression of a failed check and carries on, so one run reports every
   broken check; the do-while makes the macro a single statement. */
#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            printf("%s:%d: failed: %s\n", __FILE__, __LINE__, #cond);                              \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* The process images are globals shared by every test, so the tests that read or write them first
   set them to zero. */
static void clear_image(void) {
    memset(PI_I, 0, sizeof PI_I);
    memset(PI_Q, 0, sizeof PI_Q);
    memset(PI_M, 0, sizeof PI_M);
}

static void test_integer_arithmetic(void) {
    /* Quotients round to the nearest integer, halves to the even one: 7/2 = 3.5 gives 4, 5/2 = 2.5
       gives 2, -3/2 = -1.5 gives -2. INT32_MIN / -1 wraps to INT32_MIN, and INT32_MAX / 2 =
       1073741823.5 rounds to the even 1073741824. */
    static const struct {
        int32_t dividend;
        int32_t divisor;
        int32_t quotient;
    } divisions[] = {
        {7, 2, 4},
        {5, 2, 2},
        {-7, 2, -4},
        {1, 3, 0},
        {3, 2, 2},
        {-3, 2, -2},
        {7, -2, -4},
        {-5, -2, 2},
        {100, 7, 14},
        {-100000, 3, -33333},
        {INT32_MIN, -1, INT32_MIN},
        {INT32_MAX, 2, 1073741824},
    };
    /* The shift count is taken modulo 32: a left shift by -1 acts as a shift by 31, by 32 as by 0,
       and 8 shifted right by 33 moves by 1 to give 4. The right shift is logical, so -1 shifted
       right by 28 gives 15. */
    static const struct {
        int left;
        int32_t value;
        int32_t count;
        int32_t result;
    } shifts[] = {
        {1, 1, 31, INT32_MIN}, {0, -1, 28, 15}, {0, 8, 33, 4}, {1, 1, -1, INT32_MIN}, {1, 3, 32, 3},
    };
    struct sTiDIV div = {0};
    struct sTiADD add = {0};
    struct sTiSUBB sub = {0};
    struct sTiMULL mul = {0};
    size_t k;

    for (k = 0; k < sizeof divisions / sizeof divisions[0]; ++k) {
        div.IN1 = divisions[k].dividend;
        div.IN2 = divisions[k].divisor;
        fTiDIV(&div);
        if (div.OUT != divisions[k].quotient) {
            printf("%ld / %ld gave %ld\n", (long)div.IN1, (long)div.IN2, (long)div.OUT);
            ++failures;
        }
    }
    /* IN1 still holds INT32_MAX from the last row and OUT holds its quotient 1073741824; dividing
       by zero must leave OUT as it was. */
    div.IN2 = 0;
    fTiDIV(&div);
    CHECK(div.OUT == 1073741824);

    for (k = 0; k < sizeof shifts / sizeof shifts[0]; ++k) {
        /* Fresh blocks for each row, so no state from one row reaches the next. */
        struct sTiSHL shl = {0};
        struct sTiSHR shr = {0};
        int32_t out;
        if (shifts[k].left) {
            shl.IN = shifts[k].value;
            shl.N = shifts[k].count;
            fTiSHL(&shl);
            out = shl.OUT;
        } else {
            shr.IN = shifts[k].value;
            shr.N = shifts[k].count;
            fTiSHR(&shr);
            out = shr.OUT;
        }
        CHECK(out == shifts[k].result);
    }

    /* 32-bit two's complement where the PC widens. */
    add.IN1 = INT32_MAX;
    add.IN2 = 1;
    fTiADD(&add);
    CHECK(add.OUT == INT32_MIN);
    sub.IN1 = INT32_MIN;
    sub.IN2 = 1;
    fTiSUBB(&sub);
    CHECK(sub.OUT == INT32_MAX);
    /* 65536 * 65537 = 2^32 + 65536, and only the low 32 bits, 65536, remain. */
    mul.IN1 = 65536;
    mul.IN2 = 65537;
    fTiMULL(&mul);
    CHECK(mul.OUT == 65536);
}

static void test_enable_contract(void) {
    struct sTiADD add = {0};
    struct sTbNOT not_block = {0};
    struct sTbRS rs = {0};

    /* With useEN set and EN clear the routine does not compute: OUT keeps its 9 and ENO is
       cleared. */
    add.useEN = -1;
    add.IN1 = 2;
    add.IN2 = 3;
    add.OUT = 9;
    add.ENO = 1;
    fTiADD(&add);
    CHECK(add.OUT == 9 && add.ENO == 0);
    /* With EN set, 2 + 3 gives 5 and ENO is set. */
    add.EN = 1;
    fTiADD(&add);
    CHECK(add.OUT == 5 && add.ENO == 1);
    /* With useEN clear, EN is ignored and the routine runs: 2 + 4 gives 6. */
    add.useEN = 0;
    add.EN = 0;
    add.IN2 = 4;
    fTiADD(&add);
    CHECK(add.OUT == 6);

    /* A disabled bit function drives its output false; the flip-flop forgets its state. */
    not_block.useEN = -1;
    not_block.OUT = 1;
    fTbNOT(&not_block);
    CHECK(not_block.OUT == 0 && not_block.ENO == 0);
    /* Setting the flip-flop first lets the later check show that the disabled call cleared its
       state. */
    rs.S = 1;
    fTbRS(&rs);
    CHECK(rs.Q == 1);
    rs.useEN = -1;
    fTbRS(&rs);
    rs.useEN = 0;
    rs.S = 0;
    /* S is clear now, so Q reads 0 only because the disabled call reset it. */
    fTbRS(&rs);
    CHECK(rs.Q == 0);

    /* The three share the first byte where the masks say: the simulation reads them so. */
    memset(&add, 0, sizeof add);
    /* A one-bit field given -1 holds its single bit, and that bit reads back as nonzero. */
    add.useEN = -1;
    CHECK(*(unsigned char*)&add == VX_USE_EN_MASK && add.useEN != 0);
    add.EN = 1;
    add.ENO = 1;
    CHECK(*(unsigned char*)&add == (VX_USE_EN_MASK | VX_EN_MASK | VX_ENO_MASK));
    CHECK(sizeof(struct sTbIN) == 2);
}

/* A gate is one byte: the enable bits, OUT in bit 3, IN1 to IN4 in bits 4 to 7; the gates test
   their inputs there. */
static void test_gate_layout(void) {
    struct sTbAND gate;
    memset(&gate, 0, sizeof gate);
    gate.OUT = 1;
    /* OUT alone is bit 3, 0x08. */
    CHECK(*(unsigned char*)&gate == 0x08);
    gate.IN1 = 1;
    gate.IN4 = 1;
    /* IN1 in bit 4 (0x10) and IN4 in bit 7 (0x80), together with OUT, give 0x98. */
    CHECK(*(unsigned char*)&gate == 0x98);
    CHECK(sizeof(struct sTbAND) == 1 && sizeof(struct sTbOR) == 1);
}

static void test_bit_functions(void) {
    /* The input at each call and the expected outputs: FP is true only on a call where IN went
       from 0 to 1, and FN only where it went from 1 to 0. */
    static const unsigned char input[] = {0, 1, 1, 0, 1};
    static const unsigned char rising[] = {0, 1, 0, 0, 1};
    static const unsigned char falling[] = {0, 0, 0, 1, 0};
    /* Each row sets R, S and the prior Q on a fresh flip-flop. Both inputs true end with Q true,
       and both false keep the prior Q. */
    static const struct {
        unsigned char r;
        unsigned char s;
        unsigned char before;
        unsigned char q;
    } flip_flop[] = {{1, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 1, 0, 1}};
    struct sTbFP fp = {0};
    struct sTbFN fn = {0};
    struct sTbNOT not_block = {0};
    struct sTbAND and_gate = {0};
    struct sTbOR or_gate = {0};
    size_t k;

    for (k = 0; k < sizeof input; ++k) {
        fp.IN = fn.IN = input[k];
        fTbFP(&fp);
        fTbFN(&fn);
        CHECK(fp.OUT == rising[k] && fn.OUT == falling[k]);
    }
    /* An edge while disabled is not reported afterwards. */
    fp.IN = 0;
    fTbFP(&fp);
    /* The rising edge happens on this disabled call; enabling with IN still 1 must not report it. */
    fp.useEN = -1;
    fp.IN = 1;
    fTbFP(&fp);
    fp.EN = 1;
    fTbFP(&fp);
    CHECK(fp.OUT == 0);

    for (k = 0; k < sizeof flip_flop / sizeof flip_flop[0]; ++k) {
        struct sTbRS rs = {0};
        rs.R = flip_flop[k].r;
        rs.S = flip_flop[k].s;
        rs.Q = flip_flop[k].before;
        fTbRS(&rs);
        CHECK(rs.Q == flip_flop[k].q);
    }

    fTbNOT(&not_block);
    CHECK(not_block.OUT == 1);

    /* Inputs beyond num take no part. */
    and_gate.IN1 = and_gate.IN2 = and_gate.IN3 = 1;
    /* With num 3 only IN1 to IN3 are tested, and all are true; with num 4 the clear IN4 makes the
       result false. */
    fTbAND(&and_gate, 3);
    CHECK(and_gate.OUT == 1);
    fTbAND(&and_gate, 4);
    CHECK(and_gate.OUT == 0);
    /* Only IN3 is true, so OR over two inputs is false and over three is true. */
    or_gate.IN3 = 1;
    fTbOR(&or_gate, 2);
    CHECK(or_gate.OUT == 0);
    fTbOR(&or_gate, 3);
    CHECK(or_gate.OUT == 1);
}

static void test_reals(void) {
    /* Halves round to even (2.5 gives 2, 3.5 gives 4, -1.5 gives -2), a value just above a half
       rounds up, and values beyond the 32-bit range saturate at INT32_MAX or INT32_MIN. 8388607.5
       is exact in a float and rounds to the even 8388608. */
    static const struct {
        float in;
        int32_t out;
    } roundings[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {2.5000002f, 3},
        {-0.5f, 0},
        {-1.5f, -2},
        {1e10f, INT32_MAX},
        {-1e10f, INT32_MIN},
        {8388607.5f, 8388608},
        {-2147483648.0f, INT32_MIN},
    };
    struct sTFLT_TO_INT to_int = {0};
    struct sTINT_TO_FLT to_real = {0};
    struct sTrDIV div = {0};
    struct sTrEQ eq = {0};
    size_t k;

    for (k = 0; k < sizeof roundings / sizeof roundings[0]; ++k) {
        to_int.IN = roundings[k].in;
        fTFLT_TO_INT(&to_int);
        CHECK(to_int.OUT == roundings[k].out);
    }
    /* NaN converts to 0. */
    to_int.IN = nanf("");
    fTFLT_TO_INT(&to_int);
    CHECK(to_int.OUT == 0);

    /* 2^24 + 1 has no exact float, and the nearest one, 16777216, is expected. */
    to_real.IN = (1 << 24) + 1;
    fTINT_TO_FLT(&to_real);
    CHECK(to_real.OUT == 16777216.0f);

    div.IN1 = 1.0f;
    div.IN2 = 4.0f;
    fTrDIV(&div);
    /* Dividing by zero must leave the earlier quotient 0.25 in OUT. */
    div.IN2 = 0.0f;
    fTrDIV(&div);
    CHECK(div.OUT == 0.25f);

    eq.IN1 = 0.1f;
    eq.IN2 = 0.1f;
    fTrEQ(&eq);
    CHECK(eq.OUT == 1);
}

static void test_memory_blocks(void) {
    struct sTbIN bit_in = {0};
    struct sTbOUT bit_out = {0};
    struct sTiIN int_in = {0};
    struct sTiOUT int_out = {0};
    struct sTwIN word_in = {0};
    struct sTwOUT word_out = {0};
    struct sTrIN real_in = {0};
    struct sTrOUT real_out = {0};
    clear_image();

    /* The arguments are area, byte offset and size: area 0 is PI_I, 1 is PI_Q and 2 is PI_M. The
       byte 200 read as one signed byte is -56. */
    PI_I[0] = 200;
    fTiIN(&int_in, 0, 0, 1);
    CHECK(int_in.OUT == -56);
    /* Two bytes are read least significant first: 2 + 1 * 256 = 258. */
    PI_M[0] = 2;
    PI_M[1] = 1;
    fTiIN(&int_in, 2, 0, 2);
    CHECK(int_in.OUT == 258);
    /* A value must end before the last byte of its area; a bit there is fine. */
    PI_I[49] = 0x81;
    /* A one-byte value at offset 49 is refused and reads 0 even though the byte holds 0x81; offset
       48 reads its own zero byte. */
    fTiIN(&int_in, 0, 49, 1);
    CHECK(int_in.OUT == 0);
    fTiIN(&int_in, 0, 48, 1);
    CHECK(int_in.OUT == 0);
    /* The bit call takes area, byte and bit: bit 7 of 0x81 at offset 49 is 1, and byte 50 lies
       outside the area and reads 0. */
    fTbIN(&bit_in, 0, 49, 7);
    CHECK(bit_in.OUT == 1);
    fTbIN(&bit_in, 0, 50, 0);
    CHECK(bit_in.OUT == 0);

    /* Writes only while EN is set; IN always shows memory. */
    int_out.IN = 300;
    /* EN is clear, so nothing is written, and IN is overwritten with the byte now in memory, 0. */
    fTiOUT(&int_out, 1, 0, 1);
    CHECK(PI_Q[0] == 0 && int_out.IN == 0);
    /* With EN set, 300 is cut to its low byte, 44, and IN reads back 44. */
    int_out.EN = 1;
    int_out.IN = 300;
    fTiOUT(&int_out, 1, 0, 1);
    CHECK(PI_Q[0] == 44 && int_out.IN == 44);
    /* Four bytes at 96 are refused, leaving memory as it was and showing 0 in IN. At 95 the bytes
       of -2 are written least significant first as 254, 255, 255, 255, and byte 99 stays 0. */
    int_out.IN = -2;
    fTiOUT(&int_out, 2, 96, 4);
    CHECK(PI_M[96] == 0 && int_out.IN == 0);
    int_out.IN = -2;
    fTiOUT(&int_out, 2, 95, 4);
    CHECK(PI_M[95] == 254 && PI_M[98] == 255 && PI_M[99] == 0 && int_out.IN == -2);

    /* Words read unsigned and write like integers. */
    fTwIN(&word_in, 0, 0, 1);
    CHECK(word_in.OUT == 200);
    word_out.EN = 1;
    /* 70000 is cut to 16 bits: 70000 - 65536 = 4464 = 0x1170, stored as 0x70 and then 0x11. */
    word_out.IN = 70000;
    fTwOUT(&word_out, 2, 4, 2);
    CHECK(PI_M[4] == 0x70 && PI_M[5] == 0x11 && word_out.IN == 4464);
    /* -1 is stored as two 0xFF bytes and reads back unsigned as 65535. */
    word_out.IN = -1;
    fTwOUT(&word_out, 2, 4, 2);
    CHECK(word_out.IN == 65535);
    fTwIN(&word_in, 2, 40, 4);
    CHECK(word_in.OUT == 0);

    real_out.EN = 1;
    real_out.IN = 0.1f;
    /* A real takes no size argument. 0.1f is stored as its four IEEE 754 bytes, least significant
       first. */
    fTrOUT(&real_out, 2, 10);
    CHECK(PI_M[10] == 0xCD && PI_M[11] == 0xCC && PI_M[12] == 0xCC && PI_M[13] == 0x3D);
    fTrIN(&real_in, 2, 10);
    CHECK(real_in.OUT == 0.1f);

    /* Actions: 0 assign, 1 set, 2 reset; set and reset act only while IN is true. */
    bit_out.IN = 1;
    /* After area, byte and bit comes the action. Assigning true sets bit 5 of PI_Q[3], giving
       0x20. */
    fTbOUT(&bit_out, 1, 3, 5, 0);
    CHECK(PI_Q[3] == 0x20);
    /* With IN false, neither the set of bit 6 nor the reset of bit 5 acts, so the byte stays 0x20. */
    bit_out.IN = 0;
    fTbOUT(&bit_out, 1, 3, 6, 1);
    fTbOUT(&bit_out, 1, 3, 5, 2);
    CHECK(PI_Q[3] == 0x20);
    /* With IN true, bit 6 is set and bit 5 is cleared, leaving 0x40. */
    bit_out.IN = 1;
    fTbOUT(&bit_out, 1, 3, 6, 1);
    fTbOUT(&bit_out, 1, 3, 5, 2);
    CHECK(PI_Q[3] == 0x40);
    /* Area 3 and bit 8 are out of range, so these assignments of true change nothing. */
    fTbOUT(&bit_out, 3, 0, 0, 0);
    fTbOUT(&bit_out, 1, 3, 8, 0);
    CHECK(PI_Q[3] == 0x40);
}

static void test_counter(void) {
    struct sTpCOUNT count = {0};
    int k;

    /* Each pass gives CU one rising edge, three counts in all. */
    for (k = 0; k < 3; ++k) {
        count.CU = 1;
        fTpCOUNT(&count);
        count.CU = 0;
        fTpCOUNT(&count);
    }
    CHECK(count.CV == 3 && count.Q == 1);
    /* Opposite edges in one scan cancel; a held input counts once. */
    count.CU = count.CD = 1;
    fTpCOUNT(&count);
    /* The second call sees both inputs held, which is no edge. */
    fTpCOUNT(&count);
    CHECK(count.CV == 3);
    count.CU = count.CD = 0;
    fTpCOUNT(&count);
    /* Both inputs drop, then a rising edge on CD alone counts down to 2. */
    count.CD = 1;
    fTpCOUNT(&count);
    CHECK(count.CV == 2);

    /* Reset beats set, set beats counting; a preset outside the limits is taken. */
    count.CU = count.CD = 0;
    fTpCOUNT(&count);
    /* S and R are both true, and reset wins, so CV is 0. */
    count.S = count.R = 1;
    count.PV = 100;
    fTpCOUNT(&count);
    CHECK(count.CV == 0 && count.Q == 0);
    /* R has dropped. S is still true, so CV becomes the preset 100 even though CU rises on this
       call. */
    count.R = 0;
    count.CU = 1;
    fTpCOUNT(&count);
    CHECK(count.CV == 100);
    count.S = 0;
    count.CU = 0;
    /* The preset -5 is loaded. A down edge then leaves CV at -5, while an up edge raises it to -4. */
    count.PV = -5;
    count.S = 1;
    fTpCOUNT(&count);
    count.S = 0;
    count.CD = 1;
    fTpCOUNT(&count);
    CHECK(count.CV == -5 && count.Q == 0);
    count.CD = 0;
    count.CU = 1;
    fTpCOUNT(&count);
    CHECK(count.CV == -4);

    /* At 32767 an up edge leaves CV unchanged. */
    count.CV = 32767;
    count.CU = 0;
    fTpCOUNT(&count);
    count.CU = 1;
    fTpCOUNT(&count);
    CHECK(count.CV == 32767);

    /* An edge seen only while disabled is lost. */
    count.useEN = -1;
    /* CU rises while the counter is disabled. Once enabled with CU still held there is no edge, so
       CV keeps the 7 written into it directly. */
    count.CU = 0;
    fTpCOUNT(&count);
    count.CU = 1;
    fTpCOUNT(&count);
    count.CV = 7;
    count.EN = 1;
    fTpCOUNT(&count);
    CHECK(count.CV == 7);
}

static void test_generator(void) {
    /* The expected outputs of ten calls with WAVE 1 and N 4. */
    static const float square[] = {0, 0, 1, 1, 0, 0, 0, 1, 1, 0};
    struct sTpGEN gen = {0};
    size_t k;

    gen.WAVE = 1;
    gen.N = 4;
    for (k = 0; k < sizeof square / sizeof square[0]; ++k) {
        fTpGEN(&gen);
        CHECK(gen.OUT == square[k]);
    }
    /* WAVE 0 and WAVE 2 each give an output just under or at 1 on the next call. */
    gen.WAVE = 0;
    fTpGEN(&gen);
    CHECK(gen.OUT > 0.99f && gen.OUT <= 1.0f);
    gen.WAVE = 2;
    fTpGEN(&gen);
    CHECK(gen.OUT > 0.99f && gen.OUT <= 1.0f);

    /* N below 1: nothing at all, ENO included. */
    gen.N = 0;
    /* With N at 0 the routine does nothing, so ENO stays 0 even though EN is set, and phase is
       expected to read 0.5. */
    gen.useEN = -1;
    gen.EN = 1;
    gen.ENO = 0;
    fTpGEN(&gen);
    CHECK(gen.ENO == 0 && gen.phase == 0.5f);
}

static void test_pid(void) {
    struct sTpPID pid = {0};

    pid.KP = 2;
    pid.SP = 10;
    pid.PV = 4;
    pid.HL = 100;
    pid.LL = -100;
    /* TI is 0, so only the proportional part acts: ERR = SP - PV = 6 and OUT = KP * ERR = 12,
       inside both limits. */
    fTpPID(&pid);
    CHECK(pid.OUT == 12.0f && pid.ERR == 6.0f && pid.QH == 0 && pid.QL == 0);

    /* The integral part grows by Kp * Ts / Ti * E per sample. */
    pid.errorSum = 0;
    /* errorSum gains the error, 6, on each sample. With KP 2 and TS/TI 1 the integral adds 12 per
       call: OUT = 12 + 12 = 24, then 12 + 24 = 36. */
    pid.TI = pid.TS = 1;
    fTpPID(&pid);
    CHECK(pid.OUT == 24.0f);
    fTpPID(&pid);
    CHECK(pid.OUT == 36.0f);

    /* Clamped high, the sum stops growing while the error pushes further. */
    pid.errorSum = 0;
    pid.HL = 20;
    /* First call: sum 6, so 12 + 2 * 6 = 24, clamped to HL 20 with QH set. The second call leaves
       the sum at 6. */
    fTpPID(&pid);
    fTpPID(&pid);
    CHECK(pid.OUT == 20.0f && pid.QH == 1 && pid.errorSum == 6.0f);

    /* Manual mode sets the sum so that the return to automatic is smooth. */
    pid.HL = 100;
    pid.QH = 0;
    /* In manual mode OUT follows MV, and the sum is set so that P + KP * sum equals MV: 12 + 2 *
       19 = 50. */
    pid.MAN = 1;
    pid.MV = 50;
    fTpPID(&pid);
    CHECK(pid.OUT == 50.0f && pid.errorSum == 19.0f);
    /* Back in automatic the sum grows by 6 to 25, so OUT = 12 + 2 * 25 = 62, carrying on from 50
       without a jump. */
    pid.MAN = 0;
    fTpPID(&pid);
    CHECK(pid.OUT == 62.0f);

    /* Inside the deadband the output holds; derivative on the measurement. */
    pid.errorSum = 0;
    /* With zero error the output holds at 62 instead of falling to the proportional part, which is
       0. */
    pid.TI = 0;
    pid.PV = pid.SP;
    fTpPID(&pid);
    CHECK(pid.OUT == 62.0f && pid.ERR == 0.0f);
    /* The first call, with prevPV 4, sees no change in PV. After PV goes to 5 the error is 5 and
       the derivative subtracts KP * TD * (5 - 4) / TS = 1, giving 4. */
    pid.KP = 1;
    pid.TD = 1;
    pid.SP = 10;
    pid.PV = 4;
    pid.prevPV = 4;
    fTpPID(&pid);
    pid.PV = 5;
    fTpPID(&pid);
    CHECK(pid.OUT == 4.0f);
}

/* The host clock moves only when the test says so. */
static void run_timer(struct sTpTIMER* timer, int mode, uint32_t at, unsigned char input) {
    /* Sets the host clock before the call, so each timer call sees exactly the time the test
       gives. */
    vx_ms = at;
    timer->IN = input;
    fTpTIMER(timer, mode);
}

static void test_timer(void) {
    struct sTpTIMER pulse = {0};
    struct sTpTIMER extended = {0};
    struct sTpTIMER on_delay = {0};
    struct sTpTIMER off_delay = {0};

    /* Ten units are 999.648 ms: 249.648 ms left show 2, 149.648 ms 1, 0.648 ms still run. */
    pulse.PT = extended.PT = on_delay.PT = off_delay.PT = 10;
    run_timer(&pulse, VX_TIMER_SP, 1000, 1);
    CHECK(pulse.Q == 1 && pulse.ET == 10);
    run_timer(&pulse, VX_TIMER_SP, 1750, 1);
    CHECK(pulse.ET == 2);
    run_timer(&pulse, VX_TIMER_SP, 1850, 1);
    CHECK(pulse.ET == 1);
    run_timer(&pulse, VX_TIMER_SP, 1999, 1);
    CHECK(pulse.Q == 1 && pulse.ET == 0);
    run_timer(&pulse, VX_TIMER_SP, 2000, 1);
    CHECK(pulse.Q == 0);
    /* A pulse started by the new rising edge at 2200 is cut short when the input falls at 2300. */
    run_timer(&pulse, VX_TIMER_SP, 2100, 0);
    run_timer(&pulse, VX_TIMER_SP, 2200, 1);
    run_timer(&pulse, VX_TIMER_SP, 2300, 0);
    CHECK(pulse.Q == 0 && pulse.ET == 0);

    /* The extended pulse runs on and restarts on every rising edge. */
    run_timer(&extended, VX_TIMER_SE, 1000, 1);
    run_timer(&extended, VX_TIMER_SE, 1100, 0);
    /* The second rising edge, at 1500, restarts the full ten units. */
    run_timer(&extended, VX_TIMER_SE, 1500, 1);
    CHECK(extended.Q == 1 && extended.ET == 10);
    /* At 2400, 900 ms after the restart, 99.648 ms are left, 0.997 units, shown as 1; by 2500 the
       time has run out. */
    run_timer(&extended, VX_TIMER_SE, 2400, 0);
    CHECK(extended.Q == 1 && extended.ET == 1);
    run_timer(&extended, VX_TIMER_SE, 2500, 0);
    CHECK(extended.Q == 0);

    run_timer(&on_delay, VX_TIMER_SD, 1000, 1);
    /* At 1990 the 999.648 ms delay has not yet passed, so Q is false and ET is 0; by 2000 it has
       passed. */
    run_timer(&on_delay, VX_TIMER_SD, 1990, 1);
    CHECK(on_delay.Q == 0 && on_delay.ET == 0);
    run_timer(&on_delay, VX_TIMER_SD, 2000, 1);
    CHECK(on_delay.Q == 1);
    /* Dropping the input ends Q at once. */
    run_timer(&on_delay, VX_TIMER_SD, 2010, 0);
    CHECK(on_delay.Q == 0);

    run_timer(&off_delay, VX_TIMER_SF, 1000, 1);
    CHECK(off_delay.Q == 1 && off_delay.ET == 0);
    /* The falling edge at 1100 starts the off delay: Q stays true and ET shows 10. */
    run_timer(&off_delay, VX_TIMER_SF, 1100, 0);
    CHECK(off_delay.Q == 1 && off_delay.ET == 10);
    /* 999 ms after the fall Q is still true; at 1000 ms it goes false. */
    run_timer(&off_delay, VX_TIMER_SF, 2099, 0);
    CHECK(off_delay.Q == 1);
    run_timer(&off_delay, VX_TIMER_SF, 2100, 0);
    CHECK(off_delay.Q == 0);

    /* Disabled: Q false, ET and the previous input kept. */
    on_delay.useEN = -1;
    /* ET is preset to 7 to show that the disabled call leaves it alone. */
    on_delay.ET = 7;
    run_timer(&on_delay, VX_TIMER_SD, 3000, 1);
    CHECK(on_delay.Q == 0 && on_delay.ET == 7 && on_delay.prevIN == 0);

    /* A timing runs on while its timer is disabled: enabled again 70 s later, 1250 units show
       549.75 left. */
    extended.PT = 1250;
    /* 1250 units are 124956 ms, so 70000 ms after the start 54956 ms remain. */
    run_timer(&extended, VX_TIMER_SE, 10000, 1);
    extended.useEN = -1;
    run_timer(&extended, VX_TIMER_SE, 10001, 0);
    extended.EN = 1;
    run_timer(&extended, VX_TIMER_SE, 80000, 0);
    CHECK(extended.Q == 1 && extended.ET == 550);

    /* A counter that wrapped, and a time value of 0. */
    pulse.PT = 0;
    run_timer(&pulse, VX_TIMER_SP, 0xFFFFFFF0u, 0);
    pulse.PT = 1;
    /* The one-unit pulse starts 16 ms before the counter wraps. At 0x50 the elapsed time is 0x10 +
       0x50 = 96 ms, short of one unit; at 0x60 it is 112 ms. */
    run_timer(&pulse, VX_TIMER_SP, 0xFFFFFFF0u, 1);
    run_timer(&pulse, VX_TIMER_SP, 0x50u, 1);
    CHECK(pulse.Q == 1 && pulse.ET == 0);
    run_timer(&pulse, VX_TIMER_SP, 0x60u, 1);
    CHECK(pulse.Q == 0);
}

/* Q and ET of an extended pulse against the exact time left, in 625ths of a millisecond, at
   every millisecond of timings of several lengths: up to the largest PT, across every residue of
   the unit, starting from an odd millisecond near the counter's wrap. */
static void test_timer_unit(void) {
    static const int32_t lengths[] = {1, 2, 10, 333, 600, 624, 625, 1250, 21474836};
    /* The first call is 65535 ms before the counter wraps to 0, at an odd millisecond. */
    const uint32_t start = 0xFFFF0001u;
    size_t k;
    for (k = 0; k < sizeof lengths / sizeof lengths[0]; ++k) {
        struct sTpTIMER timer = {0};
        /* One unit is 62478 625ths of a millisecond, so total is the whole timing in 625ths: PT 1
           gives 62478, which is 99.9648 ms. */
        const int64_t total = (int64_t)lengths[k] * 62478;
        /* The loop runs two milliseconds past the end so that Q going false is checked too. */
        const int64_t last_ms = total / 625 + 2;
        int64_t elapsed;
        timer.PT = lengths[k];
        /* Steps one millisecond at a time for the first 200000 ms, then by 999983 ms, so that long
           timings finish in a few thousand calls. */
        for (elapsed = 0; elapsed <= last_ms; elapsed += elapsed < 200000 ? 1 : 999983) {
            const int64_t left = total - elapsed * 625;
            int64_t units = left > 0 ? left / 62478 : 0;
            const int64_t rest = left > 0 ? left % 62478 : 0;
            /* Rounds the units left to the nearest whole unit, halves to even: 31239 is half of
               62478, so an exact half rounds up only when units is odd. */
            if (rest > 31239 || (rest == 31239 && units % 2 != 0)) {
                ++units;
            }
            run_timer(&timer, VX_TIMER_SE, start + (uint32_t)elapsed, 1);
            /* Stops at the first mismatch of a timing, so one fault prints one line. */
            if (timer.Q != (left > 0) || timer.ET != units) {
                printf("PT %ld after %ld ms: Q %d ET %ld, expected %d %ld\n", (long)lengths[k],
                       (long)elapsed, timer.Q, (long)timer.ET, left > 0, (long)units);
                ++failures;
                break;
            }
        }
    }
}

static void check_line(int line, const char* text) {
    /* Compares the full line width, spaces included. The print is bounded because the lines are
       compared by width, not read as NUL-ended strings. */
    if (memcmp(DPL_SHOW[line], text, VX_DPL_WIDTH) != 0) {
        printf("line %d shows '%.16s', expected '%s'\n", line, DPL_SHOW[line], text);
        ++failures;
    }
}

/* Fills a fresh block and calls it once; the text reaches DPL_SHOW only when fTpDPL_WBUF copies
   the buffer over. */
static void put_real(int32_t column, int32_t line, float value, int32_t decimals) {
    struct sTpDPL_REAL block = {0};
    block.COL = column;
    block.LINE = line;
    block.VAL = value;
    block.DEC = decimals;
    fTpDPL_REAL(&block);
}

static void put_integer(int32_t column, int32_t line, int32_t value) {
    struct sTpDPL_INT block = {0};
    block.COL = column;
    block.LINE = line;
    block.VAL = value;
    fTpDPL_INT(&block);
}

static void test_display(void) {
    static const struct {
        float value;
        int32_t decimals;
        const char* shown;
    } reals[] = {
        {3.14159f, 2, "3.14            "}, {2.5f, 0, "3               "},
        {-2.5f, 0, "-2              "},    {127.0f, -1, "130             "},
        {0.05f, 3, "0.05            "},    {-0.016f, 2, "-0.01           "},
        {-0.004f, 2, "0               "},  {12.5f, 258, "12.5            "},
        {1e9f, 2, "1000000000      "},     {1e12f, 0, "1000000000000   "},
        {1e20f, -45, "0               "},  {-INFINITY, 2, "-INF            "},
    };
    struct sTpDPL_WBUF flush = {0};
    struct sTpDPL_STR string = {0};
    size_t k;

    vx_display_blank();
    /* The integer goes only into the write buffer, so DPL_SHOW stays empty until the flush. */
    put_integer(0, 0, 168);
    CHECK(DPL_SHOW[0][0] == 0);
    fTpDPL_WBUF(&flush);
    check_line(0, "168             ");
    check_line(1, "                ");

    /* Inserting pushes older text right; -42 at column 14 loses its 2. */
    put_integer(5, 1, 7);
    /* 7 stood at column 5; inserting the two characters of 12 at column 0 moves it to column 7. */
    put_integer(0, 1, 12);
    put_integer(14, 2, -42);
    put_integer(16, 3, 1);
    put_integer(-1, 3, 1);
    put_integer(0, 4, 1);
    string.NUM = 0;
    fTpDPL_STR(&string);
    fTpDPL_WBUF(&flush);
    check_line(0, "                ");
    check_line(1, "12     7        ");
    check_line(2, "              -4");
    check_line(3, "                ");

    for (k = 0; k < sizeof reals / sizeof reals[0]; ++k) {
        put_real(0, 0, reals[k].value, reals[k].decimals);
        fTpDPL_WBUF(&flush);
        check_line(0, reals[k].shown);
    }

    /* Nothing is shown while disabled. */
    flush.useEN = -1;
    put_integer(0, 0, 5);
    fTpDPL_WBUF(&flush);
    check_line(0, reals[sizeof reals / sizeof reals[0] - 1].shown);
}

static void test_bus(void) {
    /* A zero-filled copy to compare against an input image that nothing has touched. */
    static const unsigned char zeros[VX_I_SIZE];
    clear_image();
    /* Every module's input bytes are 0x5A apart from the two set below, so a copy from the wrong
       place would show up. */
    memset(IO_BUS_IN, 0x5A, sizeof IO_BUS_IN);
    IO_BUS_IN[9][0] = 0x12;
    IO_BUS_IN[9][7] = 0x34;
    /* Copies eight bytes of module 9 into PI_I from offset 42, which puts byte 7 at 49 and leaves
       41 untouched. */
    IO_Read(9, 42, 8);
    CHECK(PI_I[41] == 0 && PI_I[42] == 0x12 && PI_I[49] == 0x34);
    clear_image();
    /* Module 10, module 0, eight bytes from 43, nine bytes, and a negative offset are each
       expected to copy nothing, leaving the image all zero. */
    IO_Read(10, 0, 1);
    IO_Read(0, 0, 1);
    IO_Read(9, 43, 8);
    IO_Read(9, 0, 9);
    IO_Read(9, -1, 1);
    CHECK(memcmp(PI_I, zeros, sizeof zeros) == 0);

    PI_Q[30] = 0x56;
    IO_Write(2, 30, 1);
    /* Two bytes from offset 49 are expected to be refused, so byte 1 of module 2 stays 0. */
    IO_Write(2, 49, 2);
    CHECK(IO_BUS_OUT[2][0] == 0x56 && IO_BUS_OUT[2][1] == 0);
}

/* Counted by the three handlers below and checked by test_events. */
static int free_cycles;
static int events_100ms;
static int events_1s;
static uint32_t clock_seen;

/* Counts each free cycle and records the clock it saw. */
void FreeCycle(void) {
    ++free_cycles;
    clock_seen = vx_millis();
}

/* A tenth-second event must come on a whole multiple of 100 ms. */
void Int_T100ms(void) {
    CHECK(vx_millis() % 100 == 0);
    ++events_100ms;
}

/* A one-second event must come when the tenth-second count is a multiple of ten. */
void Int_T1s(void) {
    CHECK(events_100ms % 10 == 0);
    ++events_1s;
}

/* A free cycle is 10 ms on the host; the events follow their free cycle. */
static void test_events(void) {
    int k;
    initialize_system();
    for (k = 0; k < 250; ++k) {
        FreeCycle();
    }
    /* The checks expect 10 ms per free cycle, so 2500 ms after 250 cycles, with 25 tenth-second
       events and 2 one-second events. */
    CHECK(free_cycles == 250 && clock_seen == 2500);
    CHECK(events_100ms == 25 && events_1s == 2);
}

void main(void) {
    test_integer_arithmetic();
    test_enable_contract();
    test_gate_layout();
    test_bit_functions();
    test_reals();
    test_memory_blocks();
    test_counter();
    test_generator();
    test_pid();
    test_timer();
    test_timer_unit();
    test_display();
    test_bus();
    test_events();
    /* If any check failed, the count is printed and the exit status is 1; otherwise the exit
       status is 0. */
    if (failures != 0) {
        printf("%d failures\n", failures);
        exit(1);
    }
    printf("runtime blocks: all checks passed\n");
    exit(0);
}
