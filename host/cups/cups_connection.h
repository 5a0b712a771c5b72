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

    // Why the last call that failed did, as far as the call can tell: a
    // job that fails says only that it did, and asking about its queue
    // tells more.
    enum class Failure { NoAnswer, NoSuchQueue, NoDefault, Refused, JobFailed };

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
    // The queue of the last job created.
    const std::string& jobQueue() const { return jobQueue_; }

    Failure failure() const { return failure_; }
    // The server's or libcups's own words about it.
    const std::string& failureWords() const { return failureWords_; }
    // The server libcups is pointed at, as it names it.
    static std::string server();

private:
    struct Http;
    void close();
    // Starts the time the server has to answer the next call.
    void expectAnswer();
    // Notes why the call failed, in libcups's words unless told otherwise.
    bool failed(Failure failure, std::string words = {});

    std::function<bool()> stop_;
    std::unique_ptr<Http> http_;
    std::chrono::steady_clock::time_point deadline_;
    std::string jobQueue_;
    int job_ = 0;
    bool streaming_ = false;
    Failure failure_ = Failure::NoAnswer;
    std::string failureWords_;
};

}  // namespace host
