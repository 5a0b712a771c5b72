// Must not build: reading fonts is the window's, not the kit's.
#include <zlib.h>
