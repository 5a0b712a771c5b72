#include "app/speaker_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// This glibc's header does not declare its functions for C++ itself.
extern "C" {
#include <sys/pidfd.h>
}

extern char** environ;

namespace app {

namespace {

// The child's attributes: a group of its own, no signal blocked and every
// one at its default (the viewer ignores some, which exec would keep).
class SpawnAttributes {
public:
    SpawnAttributes()
    {
        ::posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t all;
        sigfillset(&all);
        ::posix_spawnattr_setsigdefault(&attributes_, &all);
        ::posix_spawnattr_setpgroup(&attributes_, 0);
        ::posix_spawnattr_setflags(&attributes_,
                                   POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// The child's files: the socket as its input and output, standard error
// to /dev/null, nothing else.
class SpawnFiles {
public:
    explicit SpawnFiles(int socket)
    {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_adddup2(&actions_, socket, STDIN_FILENO);
        ::posix_spawn_file_actions_adddup2(&actions_, socket, STDOUT_FILENO);
        ::posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    }
    ~SpawnFiles() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnFiles(const SpawnFiles&) = delete;
    SpawnFiles& operator=(const SpawnFiles&) = delete;
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

SpeakerProcess::SpeakerProcess(const std::filesystem::path& program)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    const SpawnAttributes attributes;
    const SpawnFiles files(ends[1]);
    char name[] = "tavodoc-speaker";
    char* arguments[] = {name, nullptr};
    pid_t child = -1;
    const int failed = ::posix_spawn(&child, program.c_str(), files.get(), attributes.get(), arguments, environ);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return;
    }
    pid_ = child;
    socket_ = ends[0];
    // The child is not reaped yet, so the number is still its own.
    pidFd_ = ::pidfd_open(child, 0);
    if (pidFd_ < 0) {
        kill();
        reap();
    }
}

SpeakerProcess::~SpeakerProcess()
{
    if (!running()) return;
    kill();
    reap();
}

bool SpeakerProcess::send(const host::speaker::Record& record)
{
    const auto sent = ::send(socket_, &record, sizeof record, MSG_NOSIGNAL | MSG_DONTWAIT);
    return sent == static_cast<ssize_t>(sizeof record);
}

void SpeakerProcess::shutDown() { ::shutdown(socket_, SHUT_WR); }

void SpeakerProcess::kill()
{
    if (pid_ > 0) ::kill(pid_, SIGKILL);
}

void SpeakerProcess::reap()
{
    if (pid_ <= 0) return;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
    for (int* fd : {&pidFd_, &socket_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

}  // namespace app
