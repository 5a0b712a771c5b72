// Must not build: the PC speaks to no print server.
#include <cups/ipp.h>
