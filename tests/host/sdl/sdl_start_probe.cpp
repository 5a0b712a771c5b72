// Starts one part of SDL as the host devices do (video or audio, the first
// argument) and prints whether it started and what the environment names as
// the session bus afterwards: "started ADDRESS", with "-" for none.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "host/sdl/sdl_part.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const auto part = std::string_view(argv[1]) == "video" ? host::sdl::Part::Video : host::sdl::Part::Audio;
    const host::sdl::SdlPart started(part);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::printf("%s %s\n", started.ok() ? "started" : "failed", bus ? bus : "-");
    return 0;
}
