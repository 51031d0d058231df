/* The display strings of the library built for the simulation: a program carries its project's
   strings compiled in, the simulation hands over the panel's as they stand before each put
   (vx_set_display_strings). The layout is a program's: each string after its length byte. This
   folder is searched before runtime/, as a project's folder is. */
#ifndef VX_DISPLAY_STRINGS_H
#define VX_DISPLAY_STRINGS_H

#include <stdint.h>

extern const char* vx_display_strings;
extern int32_t vx_display_string_count;

#define VX_DISPLAY_STRING_COUNT vx_display_string_count

#endif
