// A stand-in for the speaker program, for tests that play the speaker's part
// themselves: it hands the socket it was started with (its standard input
// and output) to the test listening at $TAVODOC_STAND_IN_SOCKET, and stays
// until the test lets it go or the viewer kills it.

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main()
{
    const char* path = std::getenv("TAVODOC_STAND_IN_SOCKET");
    if (path == nullptr) return 1;
    const int test = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (::connect(test, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 1;
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    const int viewer = STDIN_FILENO;
    std::memcpy(CMSG_DATA(header), &viewer, sizeof viewer);
    if (::sendmsg(test, &message, 0) != 1) return 1;
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    while (::read(test, &byte, 1) > 0) {}
    return 0;
}
