#include "app/stand_in_peer.h"

#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/descriptor_passing.h"

namespace testing_app {

namespace {

bool readable(int fd, std::chrono::milliseconds within)
{
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, static_cast<int>(within.count())) == 1;
}

}  // namespace

StandInPeer::StandInPeer()
{
    const auto path = dir_.path() / "stand-in";
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto address = socketAddress(path.c_str());
    ::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(listening_, 4);
    ::setenv("TAVODOC_STAND_IN_SOCKET", path.c_str(), 1);
}

StandInPeer::~StandInPeer()
{
    release();
    ::close(listening_);
    ::unsetenv("TAVODOC_STAND_IN_SOCKET");
}

bool StandInPeer::accept(std::chrono::milliseconds within)
{
    release();
    if (!readable(listening_, within)) return false;
    standIn_ = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    viewer_ = receiveDescriptor(standIn_);
    ended_ = false;
    return viewer_ >= 0;
}

void StandInPeer::say(host::speaker::RecordKind kind, std::int64_t tones, std::int64_t samples)
{
    const auto record = host::speaker::Record::report(kind, tones, samples);
    sayBytes(&record, sizeof record);
}

void StandInPeer::sayBytes(const void* bytes, std::size_t count)
{
    // Without MSG_NOSIGNAL, a viewer that has closed its end would kill the test with SIGPIPE.
    [[maybe_unused]] auto sent = ::send(viewer_, bytes, count, MSG_NOSIGNAL);
}

std::optional<host::speaker::Record> StandInPeer::hear(std::chrono::milliseconds within)
{
    host::speaker::Record record;
    auto* bytes = reinterpret_cast<char*>(&record);
    std::size_t got = 0;
    // A stream may deliver a record in pieces, so reading goes on until it is whole. The time
    // limit holds for each wait, not for the record.
    while (got < sizeof record) {
        if (!readable(viewer_, within)) return std::nullopt;
        const auto part = ::read(viewer_, bytes + got, sizeof record - got);
        if (part <= 0) {
            ended_ = true;
            return std::nullopt;
        }
        got += static_cast<std::size_t>(part);
    }
    return record;
}

// Records still on their way are read and dropped; a wait that runs out gives false.
bool StandInPeer::hearsEnd(std::chrono::milliseconds within)
{
    while (!ended_ && hear(within)) {}
    return ended_;
}

void StandInPeer::release()
{
    // Set to -1 so that a second release closes nothing.
    for (int* fd : {&viewer_, &standIn_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

}  // namespace testing_app
