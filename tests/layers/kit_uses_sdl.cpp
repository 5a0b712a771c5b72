// Must not build: the kit reaches the host only through the PC.
#include <SDL2/SDL.h>
