/*
 * Runs a cupsd out of a temporary folder and gives the tests ways to use, break and inspect it.
 * The constructor writes the configuration, redirects the environment, forks the server and polls
 * until it answers; if that fails, the reason is kept as text rather than thrown. Commands go
 * through the shell to the CUPS client programs, and printed jobs come back as files from the
 * backend script. The server's process id steers stopping, freezing and thawing, and is -1 when
 * there is no process left to signal.
 */
#include "host/cups/private_cups.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cups/cups.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_printers {

namespace {

// CUPS passes the job id as $1, the title as $3 and, when there is one, a file name as $6;
// otherwise the job arrives on standard input. The title is written first and the data goes to a
// .part file that is renamed at the end, so a .job file is complete and has its title beside it.
constexpr const char* kBackend = R"(#!/bin/sh
# Lists itself when asked; otherwise prints the job into the folder its device URI names.
if [ $# -eq 0 ]; then echo 'direct tavotest "Unknown" "tavodoc test"'; exit 0; fi
out=${DEVICE_URI#tavotest:}
printf '%s' "$3" > "$out/$1.title"
if [ -n "$6" ]; then cat "$6" > "$out/$1.part"; else cat > "$out/$1.part"; fi
mv "$out/$1.part" "$out/$1.job"
)";

// A file that does not exist reads as an empty string.
std::string slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the file is complete before the next
// step uses it.
void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Keeps a variable that was not set apart from one that was set but empty.
void setOrUnset(const char* name, bool had, const std::string& value)
{
    if (had) {
        ::setenv(name, value.c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace

PrivateCups::PrivateCups()
{
    const auto root = dir_.path();
    const char* cupsd = "/usr/sbin/cupsd";
    if (::access(cupsd, X_OK) != 0) {
        problem_ = "cupsd is not installed (Debian package cups-daemon)";
        return;
    }
    for (const char* folder : {"conf", "spool", "spool/tmp", "cache", "state", "log", "bin/backend", "out", "home"})
        std::filesystem::create_directories(root / folder);
    // ServerBin points at this folder, which holds just the test backend, so cupsd's own helper
    // programs are linked in from the installation.
    std::filesystem::create_directory_symlink("/usr/lib/cups/daemon", root / "bin/daemon");
    write(root / "bin/backend/tavotest", kBackend);
    ::chmod((root / "bin/backend/tavotest").c_str(), 0700);  // run as root, as the test is
    // No authentication and an open policy let lpadmin and cupsdisable work without a password
    // prompt, which nobody would answer here.
    write(root / "conf/cupsd.conf", "Listen " + (root / "cups.sock").string() +
                                        "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n");
    std::string files;
    for (const auto& [key, folder] : {std::pair{"ServerRoot", "conf"},
                                      {"RequestRoot", "spool"},
                                      {"TempDir", "spool/tmp"},
                                      {"CacheDir", "cache"},
                                      {"StateDir", "state"},
                                      {"ServerBin", "bin"}})
        files += std::string(key) + " " + (root / folder).string() + "\n";
    files += "DataDir /usr/share/cups\nErrorLog " + (root / "log/error_log").string() + "\nAccessLog " +
             (root / "log/access_log").string() + "\nPageLog " + (root / "log/page_log").string() +
             "\nSystemGroup root\n";
    write(root / "conf/cups-files.conf", files);

    hadServer_ = std::getenv("CUPS_SERVER") != nullptr;
    // Copied into a string, because the pointer from getenv may not survive the setenv calls
    // below.
    if (hadServer_) savedServer_ = std::getenv("CUPS_SERVER");
    hadHome_ = std::getenv("HOME") != nullptr;
    if (hadHome_) savedHome_ = std::getenv("HOME");
    ::setenv("CUPS_SERVER", (root / "cups.sock").c_str(), 1);
    ::setenv("HOME", (root / "home").c_str(), 1);
    // libcups keeps the server a thread first found: this one finds it anew.
    cupsSetServer(nullptr);

    server_ = ::fork();
    if (server_ == 0) {
        // A process group of its own: what is sent to the tests' group does
        // not reach it, such as the SIGHUP and SIGCONT the kernel sends a
        // group that loses its last parent outside it, which would thaw a
        // frozen server. It ends with the test that started it.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::execl(cupsd, "cupsd", "-f", "-c", (root / "conf/cupsd.conf").c_str(), "-s",
                (root / "conf/cups-files.conf").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The wait ends in one of three ways: the server answers, the child has exited (127 if cupsd
    // could not be executed), or 15 seconds have passed. An exited child is reaped by waitpid, so
    // its id is dropped at once and cannot be signalled later.
    while (!running()) {
        int status = 0;
        if (::waitpid(server_, &status, WNOHANG) == server_) {
            server_ = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After a time-out the process may still be alive without answering, so it is asked once more
    // and then ended by stop().
    if (server_ < 0 || !running()) {
        problem_ = "cupsd could not start: " + slurp(root / "log/error_log");
        if (problem_.size() > 600) problem_.resize(600);
        stop();
    }
}

PrivateCups::~PrivateCups()
{
    stop();
    setOrUnset("CUPS_SERVER", hadServer_, savedServer_);
    setOrUnset("HOME", hadHome_, savedHome_);
    cupsSetServer(nullptr);
}

// The socket file is looked for first, so no shell is started before cupsd has created it.
bool PrivateCups::running() const { return std::filesystem::exists(dir_.path() / "cups.sock") && client("lpstat -r"); }

// The line goes to the shell as it is and may be a pipeline; the redirection and the result then
// belong to its last command. The output file is overwritten by each call.
bool PrivateCups::client(const std::string& commandLine) const
{
    const auto output = (dir_.path() / "client.out").string();
    return std::system((commandLine + " >'" + output + "' 2>&1").c_str()) == 0;
}

std::string PrivateCups::clientOutput() const { return slurp(dir_.path() / "client.out"); }

bool PrivateCups::addQueue(const std::string& name)
{
    // The scheme of the device URI selects the backend script, and the rest is the folder it
    // writes to. The -E must follow -p to enable the queue and accept jobs; before it, the option
    // asks for encryption.
    return client("lpadmin -p " + name + " -v tavotest:" + (dir_.path() / "out").string() + " -E");
}

std::vector<PrintedJob> PrivateCups::printed() const
{
    std::vector<PrintedJob> jobs;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "out")) {
        // Passes over titles and .part files, so a job still being written is not counted.
        if (entry.path().extension() != ".job") continue;
        auto title = entry.path();
        title.replace_extension(".title");
        jobs.push_back({std::stoi(entry.path().stem().string()), slurp(title), slurp(entry.path())});
    }
    // Directory order is unspecified, and the ids are compared as numbers: 9 comes before 10,
    // which text order would reverse.
    std::sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return jobs;
}

std::string PrivateCups::jobList() const
{
    const auto list = dir_.path() / "jobs.txt";
    // Writes to a file of its own, leaving clientOutput() with the last client() command. With
    // errors discarded, a server that is gone can give an empty list.
    std::system(("lpstat -W all -o > " + quoted(list) + " 2>/dev/null").c_str());
    return slurp(list);
}

// A frozen process does not act on SIGTERM until it continues, so SIGCONT goes first; otherwise
// the wait would hang. Calling this again does nothing, which lets the destructor follow a test
// that already stopped the server.
void PrivateCups::stop()
{
    if (server_ < 0) return;
    ::kill(server_, SIGCONT);
    ::kill(server_, SIGTERM);
    int status = 0;
    ::waitpid(server_, &status, 0);
    server_ = -1;
}

void PrivateCups::freeze()
{
    if (server_ <= 0) return;
    ::kill(server_, SIGSTOP);
    // The server stops a moment after the signal, and answers until then.
    int status = 0;
    // WUNTRACED makes the wait return when the child stops, not just when it ends.
    const pid_t waited = ::waitpid(server_, &status, WUNTRACED);
    // Saved at once, before building the strings below can change errno.
    const int error = errno;
    frozen_ = waited != server_    ? "the wait failed (errno " + std::to_string(error) + ")"
              : WIFSTOPPED(status) ? "stopped"
                                   : "ended with status " + std::to_string(status);
    // The wait has reaped a server that ended instead of stopping, so its id must not be used
    // again.
    if (waited == server_ && !WIFSTOPPED(status)) server_ = -1;
}

void PrivateCups::thaw()
{
    if (server_ > 0) ::kill(server_, SIGCONT);
}

std::string PrivateCups::serverState() const
{
    if (server_ <= 0) return "gone, " + frozen_;
    // The state follows the command's name in parentheses.
    const auto stat = slurp("/proc/" + std::to_string(server_) + "/stat");
    // Searched from the end because the name may itself contain parentheses. In "1234 (cupsd) S 1"
    // the match is the closing one, and two characters further stands the S.
    const auto close = stat.rfind(") ");
    return (close == std::string::npos ? "unknown" : stat.substr(close + 2, 1)) + ", frozen: " + frozen_;
}

}  // namespace testing_printers
