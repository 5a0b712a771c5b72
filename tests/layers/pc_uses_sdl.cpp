// Must not build: the PC links no host library, so none of their headers
// is on its include path.
#include <SDL.h>
