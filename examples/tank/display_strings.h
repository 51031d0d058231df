/* The project's display strings for the controller library, written with the program.
   Each string is its length in one byte, then its Windows-1251 bytes, cut to the 16
   columns the display shows. */
#ifndef VX_DISPLAY_STRINGS_H
#define VX_DISPLAY_STRINGS_H

#define VX_DISPLAY_STRING_COUNT 1

const char VX_CODE vx_display_strings[] =
    /* 0 */ "\014Pump starts:";

#endif
