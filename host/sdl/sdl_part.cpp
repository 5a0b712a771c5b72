#include "host/sdl/sdl_part.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace host::sdl {

namespace {

constexpr const char* kSessionBus = "DBUS_SESSION_BUS_ADDRESS";

// SDL connects to the session bus as it starts. Where none is set, the bus
// library would start one of its own (dbus-launch --autolaunch), a daemon
// that outlives the program, and wait for it: SDL is told there is none.
// The programs started later see the environment as it was.
class NoBusOfItsOwn {
public:
    NoBusOfItsOwn()
        : told_(std::getenv(kSessionBus) == nullptr && ::setenv(kSessionBus, "disabled:", 0) == 0)
    {
    }
    ~NoBusOfItsOwn()
    {
        if (told_) ::unsetenv(kSessionBus);
    }
    NoBusOfItsOwn(const NoBusOfItsOwn&) = delete;
    NoBusOfItsOwn& operator=(const NoBusOfItsOwn&) = delete;

private:
    bool told_;
};

}  // namespace

SdlPart::SdlPart(Part part)
    : flag_(part == Part::Video ? SDL_INIT_VIDEO : SDL_INIT_AUDIO)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietStderr quiet;
    const NoBusOfItsOwn noBus;
    ok_ = SDL_InitSubSystem(flag_) == 0;
    if (!ok_) error_ = SDL_GetError();
}

SdlPart::~SdlPart()
{
    if (ok_) SDL_QuitSubSystem(flag_);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

QuietStderr::QuietStderr()
{
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);
}

QuietStderr::~QuietStderr()
{
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

}  // namespace host::sdl
