// The compose cache the window gives libX11: where it is made, when it is
// left alone, and libX11 really keeping the parsed table there, so that a
// reader's second window reads it ready-made. Run as an ordinary user
// (nobody, when the tests run as root), as libX11 caches for no one else.

#include "host/window/compose_cache.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/machine_fixture.h"
#include "host/window/private_xvfb.h"

namespace {

namespace fs = std::filesystem;
using host::window::offerComposeCache;
using testing_pc::TempDir;

// The account an ordinary reader's run is tried under.
struct Reader {
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    // False only for root on a system without a nobody account; `uid` is then still 0, so check
    // this before using the ids.
    bool available = true;

    Reader()
    {
        // Only root can take on another account, so anyone else runs the checks as themselves.
        if (uid != 0) return;
        const passwd* nobody = ::getpwnam("nobody");
        available = nobody != nullptr;
        if (nobody) {
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
        }
    }
};

// A home of the reader's own.
fs::path homeFor(const Reader& reader, const TempDir& dir)
{
    const auto home = dir.path() / "home";
    fs::create_directory(home);
    // The temporary folder changes hands too, so that the reader can pass through it to the home
    // whatever its mode. For a run not started as root both calls name the present owner.
    EXPECT_EQ(::chown(dir.path().c_str(), reader.uid, reader.gid), 0);
    EXPECT_EQ(::chown(home.c_str(), reader.uid, reader.gid), 0);
    return home;
}

// Runs `check` in a child as the reader, with HOME `home` and nothing of
// the caller's compose settings; its status, 0 where it held.
int asReader(const Reader& reader, const fs::path& home, const std::function<int()>& check)
{
    // The change of user and of environment stays in the child, so the next test starts from the
    // caller's own. The child leaves by _exit, which skips the exit handlers and buffered output
    // it copied from the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        // The groups go first and the user last, since a process that has given up root may no
        // longer change its groups. A failure gives 100, apart from the small numbers the checks
        // return.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(reader.gid, reader.gid, reader.gid) != 0 ||
                                 ::setresuid(reader.uid, reader.uid, reader.uid) != 0)) {
            ::_exit(100);
        }
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XCOMPOSECACHE");
        ::unsetenv("XDG_CACHE_HOME");
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal must not pass for success: signal 11 gives 128 + 11 = 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The mask 077 covers the group's and others' bits: 0700 passes, 0755 does not. A missing folder
// counts as not closed.
bool closedToOthers(const fs::path& folder)
{
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & 077) == 0;
}

class ComposeCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!reader_.available) GTEST_SKIP() << "no ordinary account to run as";
        home_ = homeFor(reader_, dir_);
    }

    // A check can report only through its return value: an EXPECT failing inside the child would
    // be recorded in the child's copy of GoogleTest and lost.
    int run(const std::function<int()>& check) { return asReader(reader_, home_, check); }

    Reader reader_;
    TempDir dir_;
    fs::path home_;
};

TEST_F(ComposeCache, IsMadeInTheReadersCacheFolderClosedToOthersAndNamedForLibX11)
{
    const auto expected = home_ / ".cache" / "tavodoc" / "compose";
    EXPECT_EQ(run([&] {
                  const auto folder = offerComposeCache();
                  const char* named = std::getenv("XCOMPOSECACHE");
                  // The home starts out empty, so .cache was made by the call as well and has to
                  // be just as closed.
                  return folder == expected && named && expected == named && closedToOthers(expected) &&
                                 closedToOthers(home_ / ".cache")
                             ? 0
                             : 1;
              }),
              0);
}

TEST_F(ComposeCache, FollowsXdgCacheHome)
{
    const auto cache = home_ / "elders";
    EXPECT_EQ(run([&] {
                  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
                  return offerComposeCache() == cache / "tavodoc" / "compose" ? 0 : 1;
              }),
              0);
}

TEST_F(ComposeCache, LeavesAReadersOwnCacheAlone)
{
    // With the variable already set, nothing may be offered, changed or created.
    EXPECT_EQ(run([&] {
                  ::setenv("XCOMPOSECACHE", "/elders", 1);
                  const bool left = !offerComposeCache() && std::string(std::getenv("XCOMPOSECACHE")) == "/elders";
                  return left && !fs::exists(home_ / ".cache") ? 0 : 1;
              }),
              0);
    // libX11 uses ~/.compose-cache by itself where that folder exists, so naming another would
    // turn the reader away from it. This is a new child, without the variable set in the one
    // above.
    EXPECT_EQ(run([&] {
                  fs::create_directory(home_ / ".compose-cache");
                  return !offerComposeCache() && !std::getenv("XCOMPOSECACHE") ? 0 : 1;
              }),
              0);
}

TEST_F(ComposeCache, IsNotOfferedWhereAnotherUserCouldWriteIntoIt)
{
    EXPECT_EQ(run([&] {
                  // The mode is set by chmod afterwards because the umask would cut it down at
                  // creation.
                  fs::create_directories(home_ / ".cache" / "tavodoc" / "compose");
                  ::chmod((home_ / ".cache" / "tavodoc" / "compose").c_str(), 0777);
                  return !offerComposeCache() && !std::getenv("XCOMPOSECACHE") ? 0 : 1;
              }),
              0);
}

// Works in the test process itself, without asReader, which would give up the root account this
// case needs.
TEST(ComposeCacheForRoot, IsNotMadeAsLibX11WouldNotUseIt)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only as root";
    TempDir dir;
    ::setenv("HOME", dir.path().c_str(), 1);
    ::unsetenv("XCOMPOSECACHE");
    EXPECT_FALSE(offerComposeCache());
    EXPECT_FALSE(fs::exists(dir.path() / ".cache"));
}

TEST_F(ComposeCache, HoldsTheTableLibX11ParsedAtTheFirstWindowsStart)
{
    testing_window::PrivateXvfb xvfb(640, 480);
    ASSERT_TRUE(xvfb.running());
    const auto folder = home_ / ".cache" / "tavodoc" / "compose";
    // The statuses 1 and 2 tell a cache not offered from SDL failing to start.
    EXPECT_EQ(run([&] {
                  ::setenv("LC_ALL", "C.UTF-8", 1);
                  ::setenv("SDL_VIDEODRIVER", "x11", 1);
                  // Has to come before SDL_Init: libX11 looks the variable up when it loads the
                  // compose table, which happens while SDL starts its video.
                  if (!offerComposeCache()) return 1;
                  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
                  SDL_Quit();
                  return 0;
              }),
              0);
    ASSERT_TRUE(fs::is_directory(folder));
    // A default-made iterator is the end, so equality would mean an empty folder. The assertion
    // before it matters, as iterating a missing folder throws.
    EXPECT_NE(fs::directory_iterator(folder), fs::directory_iterator()) << "libX11 left nothing in " << folder;
}

}  // namespace
