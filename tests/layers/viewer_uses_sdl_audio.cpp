// Must not build: any header of a host library is out of the viewer's reach.
#include <SDL2/SDL_audio.h>
