#pragma once
// One connection to the CUPS server that libcups is pointed at (CUPS_SERVER,
// client.conf, or the local server), and the requests a CUPS printer makes
// on it. Every call may block, up to the time given for an answer: made on
// the printer's own thread, never the PC's.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/cups/queue_status.h"

namespace host {

class CupsConnection {
public:
    // How long the server may stay silent in one call before it is given up.
    static constexpr std::chrono::seconds kAnswerTime{3};

    // `stop`, asked while the server is silent, gives a call up at once.
    explicit CupsConnection(std::function<bool()> stop);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    bool open();
    // `queue`, or for an empty one the default destination as libcups finds
    // it (LPDEST, PRINTER, lpoptions, the server's default).
    std::optional<std::string> destination(const std::string& queue);
    // Empty when the queue does not exist or the server did not answer.
    std::optional<QueueReport> report(const std::string& queue);

    // A raw job of one document: created, streamed, finished.
    bool createJob(const std::string& queue, const std::string& title);
    bool write(std::string_view bytes);
    // True when the server took the document and holds the job as one to
    // print (not cancelled or aborted); one it does not hold is left for
    // cancelJob.
    bool finishJob();
    // Best effort: the job goes, whatever it has received.
    void cancelJob();
    bool hasJob() const { return job_ != 0; }

private:
    struct Http;
    void close();
    // Starts the time the server has to answer the next call.
    void expectAnswer();

    std::function<bool()> stop_;
    std::unique_ptr<Http> http_;
    std::chrono::steady_clock::time_point deadline_;
    std::string jobQueue_;
    int job_ = 0;
    bool streaming_ = false;
};

}  // namespace host
