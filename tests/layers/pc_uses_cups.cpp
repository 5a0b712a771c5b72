// Must not build: printing to CUPS is host code, in the printers layer.
#include <cups/cups.h>
