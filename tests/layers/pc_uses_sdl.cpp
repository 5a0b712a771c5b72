// Must not build: the PC uses no host library.
#include <SDL2/SDL.h>
