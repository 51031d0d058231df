/* The display strings of a program without any. The Compile command writes the project's own
   display_strings.h beside the generated program, and the build searches that folder before
   this one (CPATH for SDCC, an earlier -I for gcc), so the project's header takes this one's
   place.

   What such a header defines: VX_DISPLAY_STRING_COUNT, the number of strings, and the table
   vx_display_strings, in which the strings follow one another, each as its length in one byte
   and then its Windows-1251 bytes, cut to the 16 columns the display shows. */
#ifndef VX_DISPLAY_STRINGS_H
#define VX_DISPLAY_STRINGS_H

#define VX_DISPLAY_STRING_COUNT 0

const char VX_CODE vx_display_strings[] = "";

#endif
