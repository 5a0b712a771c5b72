#pragma once
// A CUPS server of the test's own: cupsd with its configuration, spool and
// logs in a temporary folder, listening on a Unix socket there and nowhere
// else. Its queues print through a small backend script that writes each
// job's bytes and title to files. While it exists, libcups in this process
// is pointed at it (CUPS_SERVER, on the thread that made it and on every
// new one) and HOME is an empty folder, so no user's lpoptions or
// client.conf can take part.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include "harness/machine_fixture.h"

namespace testing_printers {

struct PrintedJob {
    int id = 0;
    std::string title;
    std::string bytes;
};

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Why the server could not start; empty when it runs.
    const std::string& problem() const { return problem_; }
    // Adds an enabled raw queue that accepts jobs.
    bool addQueue(const std::string& name);
    // Runs a CUPS client command (lpadmin, cupsdisable, ...) against this server.
    bool client(const std::string& commandLine) const;
    // What the last client command wrote, for the message of a failed one.
    std::string clientOutput() const;
    // The jobs the backend has printed, in the order of their ids.
    std::vector<PrintedJob> printed() const;
    // Jobs the server holds as not yet done or done, as lpstat lists them.
    std::string jobList() const;
    // Ends the server; stopped or frozen, for the faults of a real one.
    void stop();
    void freeze();
    void thaw();
    // The server's state as the kernel reports it (R, S, T for stopped...)
    // and what freezing it saw, for what a test that froze it says when it
    // fails.
    std::string serverState() const;

private:
    bool running() const;

    testing_pc::TempDir dir_;
    std::string problem_;
    pid_t server_ = -1;
    // What the wait for the server to stop saw.
    std::string frozen_ = "never";
    std::string savedServer_, savedHome_;
    bool hadServer_ = false, hadHome_ = false;
};

}  // namespace testing_printers
