// A stand-in for the speaker program, for tests that play the speaker's part
// themselves: it hands the socket it was started with (its standard input
// and output) to the test listening at $TAVODOC_STAND_IN_SOCKET, and stays
// until the test lets it go or the viewer kills it.

#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "app/descriptor_passing.h"

int main()
{
    const char* path = std::getenv("TAVODOC_STAND_IN_SOCKET");
    if (path == nullptr) return 1;
    const int test = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto address = testing_app::socketAddress(path);
    if (::connect(test, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 1;
    if (!testing_app::sendDescriptor(test, STDIN_FILENO)) return 1;
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    char byte = 0;
    while (::read(test, &byte, 1) > 0) {}
    return 0;
}
