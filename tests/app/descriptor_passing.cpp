#include "app/descriptor_passing.h"

#include <cstring>
#include <sys/socket.h>

namespace testing_app {

namespace {

// One byte, with room for a descriptor beside it.
struct OneByteMessage {
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};

    OneByteMessage()
    {
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    OneByteMessage(const OneByteMessage&) = delete;
    OneByteMessage& operator=(const OneByteMessage&) = delete;
};

}  // namespace

sockaddr_un socketAddress(const char* path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    return address;
}

bool sendDescriptor(int socket, int descriptor)
{
    OneByteMessage one;
    cmsghdr* header = CMSG_FIRSTHDR(&one.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &descriptor, sizeof descriptor);
    return ::sendmsg(socket, &one.message, 0) == 1;
}

int receiveDescriptor(int socket)
{
    OneByteMessage one;
    if (::recvmsg(socket, &one.message, MSG_CMSG_CLOEXEC) != 1) return -1;
    const cmsghdr* header = CMSG_FIRSTHDR(&one.message);
    if (header == nullptr || header->cmsg_type != SCM_RIGHTS) return -1;
    int descriptor = -1;
    std::memcpy(&descriptor, CMSG_DATA(header), sizeof descriptor);
    return descriptor;
}

}  // namespace testing_app
