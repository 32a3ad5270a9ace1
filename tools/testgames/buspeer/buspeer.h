/* What the bus peer's two modes share. */
#pragma once

#include <stddef.h>
#include <stdint.h>

/* Converts UTF-8 to UTF-16 (surrogate pairs included) into `out`, at most capacity - 1 units and
 * a terminating zero; returns the units written. */
size_t peerUtf16(const char *utf8, uint16_t *out, size_t capacity);

/* True when the command line is a patcher's: it carries "--handle=". */
int isPatcherCommandLine(int argc, char **argv);
/* The patcher mode; returns the exit code. */
int runPatcher(int argc, char **argv);
