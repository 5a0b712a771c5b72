// Must not build: the shared sound code is plain C++; SDL's audio is the
// host audio layer's alone.
#include <SDL.h>
