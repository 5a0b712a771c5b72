// The host's sound output as a module the program opens at the speaker's
// first tone. The program declares the same signature in app/host_sound.cpp.

#include "host/host_audio/host_audio.h"
#include "pc/tone_sink.h"

// The caller owns the result.
extern "C" pc::ToneSink* tavodoc_open_host_audio() { return new host::sound::HostAudio(); }
