// Must not build: the viewer draws through the PC, never through curses.
#include <curses.h>
