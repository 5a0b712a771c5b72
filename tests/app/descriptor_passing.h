#pragma once
// The stand-in speaker and the test's side of it meet at a socket named in
// the file system, across which the stand-in hands over the socket the
// viewer gave it.

#include <sys/un.h>

namespace testing_app {

sockaddr_un socketAddress(const char* path);
// Sends `descriptor` with one byte; false where it did not go.
bool sendDescriptor(int socket, int descriptor);
// The descriptor one byte came with, or -1.
int receiveDescriptor(int socket);

}  // namespace testing_app
