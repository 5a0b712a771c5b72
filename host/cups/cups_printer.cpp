#include "host/cups/cups_printer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "host/cups/cups_connection.h"
#include "host/posix/host_threads.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// How much of a job waits for the server at most; past it, "not now".
constexpr std::size_t kBufferLimit = 256 * 1024;
constexpr std::size_t kChunk = 64 * 1024;
// How long the PC's side waits for an answer before it hears "not now".
constexpr std::chrono::milliseconds kGlance{2};
// How long a printer that goes away waits for its thread to finish, and
// how long when a job is open, for the thread to cancel it. A server that
// is silent is given up in a quarter of a second once the thread stops.
constexpr std::chrono::milliseconds kParting{20};
constexpr std::chrono::milliseconds kCancelling{1000};

struct Job {
    std::string pending;  // taken from the PC, not yet with the server
    bool ending = false;
    bool cancelled = false;
    bool finished = false;
    bool failed = false;
};

}  // namespace

// Everything the PC's side and the printer's thread share, under one lock.
struct CupsPrinter::Shared {
    std::string queue;
    std::string title;
    // As libcups names it, found on the printer's thread.
    std::string server;

    std::mutex mutex;
    std::condition_variable toWorker;
    std::condition_variable toPc;
    bool stopping = false;
    bool workerDone = false;

    std::uint64_t statusAsked = 0;
    std::uint64_t statusAnswered = 0;
    std::uint8_t statusByte = kQueueNotAnswering;
    bool statusWanted = false;
    Clock::time_point statusAskedAt;

    // Jobs in order: the first one is the server's, the last the PC's.
    std::deque<std::shared_ptr<Job>> jobs;
    std::shared_ptr<Job> current;

    // Why jobs and status questions failed, each cause once. A printer on
    // its way out records none: its calls are given up on purpose.
    std::vector<std::string> failures;
    void record(std::string cause)
    {
        if (!stopping && std::find(failures.begin(), failures.end(), cause) == failures.end())
            failures.push_back(std::move(cause));
    }

    bool workWaiting() const
    {
        if (stopping || statusAsked > statusAnswered) return true;
        if (jobs.empty()) return false;
        // A failed job waits to be given up, and is cancelled then.
        const auto& job = *jobs.front();
        return job.cancelled || (!job.failed && (!job.pending.empty() || job.ending));
    }
};

namespace {

using Shared = CupsPrinter::Shared;
using Failure = CupsConnection::Failure;

std::string noAnswer(const std::string& server) { return "the CUPS server " + server + " did not answer"; }

// The reader's words for what the server's last failed call said.
std::string causeOf(const CupsConnection& server, const std::string& queue)
{
    switch (server.failure()) {
    case Failure::NoAnswer: return noAnswer(CupsConnection::server());
    case Failure::NoSuchQueue: return "the CUPS server has no queue '" + queue + "' (lpstat -e lists the queues)";
    case Failure::NoDefault: return "no default destination for 'cups:': " + server.failureWords();
    case Failure::Refused:
    case Failure::JobFailed: break;
    }
    return "the CUPS queue '" + queue + "' said: " + server.failureWords();
}

struct StatusAnswer {
    std::uint8_t status = kQueueNotAnswering;
    std::string cause;  // why there is none
};

StatusAnswer askStatus(CupsConnection& server, const std::string& queue)
{
    const auto name = server.destination(queue);
    if (!name) return {kQueueNotAnswering, causeOf(server, queue)};
    const auto report = server.report(*name);
    if (!report) return {kQueueNotAnswering, causeOf(server, *name)};
    return {statusOfQueue(*report), {}};
}

// A job that failed says only that it did: whether its queue is still
// there and the server still answers tells why, and otherwise the server's
// words about the job.
std::string causeOfJobFailure(const CupsConnection& jobs, CupsConnection& control, const std::string& queue)
{
    if (jobs.failure() != Failure::JobFailed || control.report(queue)) return causeOf(jobs, queue);
    return causeOf(control, queue);
}

// One step for the job at the front; called and returns with the lock held.
void serveJob(Shared& s, std::unique_lock<std::mutex>& lock, CupsConnection& server, CupsConnection& control)
{
    const auto job = s.jobs.front();
    if (job->cancelled) {
        lock.unlock();
        server.cancelJob();
        lock.lock();
        s.jobs.pop_front();
        return;
    }
    if (!server.hasJob()) {
        lock.unlock();
        const auto name = server.destination(s.queue);
        const bool created = name && server.createJob(*name, s.title);
        const auto cause = created ? std::string() : causeOfJobFailure(server, control, name.value_or(s.queue));
        lock.lock();
        if (!created) {
            s.record(cause);
            job->failed = true;
            job->pending.clear();
            s.toPc.notify_all();
            return;
        }
    }
    if (!job->pending.empty()) {
        const auto size = std::min(job->pending.size(), kChunk);
        const std::string chunk = job->pending.substr(0, size);
        lock.unlock();
        const bool written = server.write(chunk);
        const auto cause = written ? std::string() : causeOfJobFailure(server, control, server.jobQueue());
        lock.lock();
        if (!written) {
            s.record(cause);
            job->failed = true;
            job->pending.clear();
        } else if (!job->cancelled) {
            job->pending.erase(0, size);
        }
        s.toPc.notify_all();
        return;
    }
    if (job->ending) {
        lock.unlock();
        const bool held = server.finishJob();
        const auto cause = held ? std::string() : causeOfJobFailure(server, control, server.jobQueue());
        if (!held) server.cancelJob();
        lock.lock();
        if (!held) s.record(cause);
        job->failed = !held;
        job->finished = true;
        s.jobs.pop_front();
        s.toPc.notify_all();
    }
}

void work(const std::shared_ptr<Shared>& shared)
{
    auto& s = *shared;
    const auto stop = [&s] {
        std::lock_guard lock(s.mutex);
        return s.stopping;
    };
    CupsConnection control(stop);
    CupsConnection jobs(stop);
    const auto server = CupsConnection::server();
    std::unique_lock lock(s.mutex);
    s.server = server;
    while (!s.stopping) {
        s.toWorker.wait(lock, [&s] { return s.workWaiting(); });
        if (s.stopping) break;
        if (s.statusAsked > s.statusAnswered) {
            const auto asked = s.statusAsked;
            lock.unlock();
            const auto answer = askStatus(control, s.queue);
            lock.lock();
            if (!answer.cause.empty()) s.record(answer.cause);
            s.statusAnswered = asked;
            s.statusByte = answer.status;
            s.toPc.notify_all();
            continue;
        }
        serveJob(s, lock, jobs, control);
    }
    const bool jobOpen = jobs.hasJob();
    lock.unlock();
    // A program that ends in the middle of a job leaves no half job queued.
    if (jobOpen) jobs.cancelJob();
    lock.lock();
    s.workerDone = true;
    s.toPc.notify_all();
}

// Stops the printer's thread, which cancels a job still open. A thread
// held up by a silent server is left to end with the process.
void stopWorker(Shared& s)
{
    std::unique_lock lock(s.mutex);
    s.stopping = true;
    s.toWorker.notify_all();
    s.toPc.wait_for(lock, s.jobs.empty() ? kParting : kCancelling, [&s] { return s.workerDone; });
}

}  // namespace

CupsPrinter::CupsPrinter(std::string queue, std::string jobTitle)
    : shared_(std::make_shared<Shared>()),
      // The program going in the middle of a job leaves no half job queued.
      exitHook_([shared = shared_] { stopWorker(*shared); })
{
    shared_->queue = std::move(queue);
    shared_->title = std::move(jobTitle);
    startHostThread(work, shared_).detach();
}

CupsPrinter::~CupsPrinter() { stopWorker(*shared_); }

std::optional<std::uint8_t> CupsPrinter::status()
{
    auto& s = *shared_;
    std::unique_lock lock(s.mutex);
    if (!s.statusWanted) {
        s.statusWanted = true;
        ++s.statusAsked;
        s.statusAskedAt = Clock::now();
        s.toWorker.notify_all();
    }
    s.toPc.wait_for(lock, kGlance, [&s] { return s.statusAnswered >= s.statusAsked; });
    if (s.statusAnswered >= s.statusAsked) {
        s.statusWanted = false;
        return s.statusByte;
    }
    if (Clock::now() - s.statusAskedAt < CupsConnection::kAnswerTime) return std::nullopt;
    s.statusWanted = false;
    s.record(noAnswer(s.server));
    return kQueueNotAnswering;
}

pc::Delivery CupsPrinter::send(std::string_view bytes)
{
    auto& s = *shared_;
    if (bytes.empty()) return {};
    std::lock_guard lock(s.mutex);
    if (!s.current) {
        s.current = std::make_shared<Job>();
        s.jobs.push_back(s.current);
    }
    auto& job = *s.current;
    if (job.failed) return {0, true};
    const auto room = kBufferLimit > job.pending.size() ? kBufferLimit - job.pending.size() : 0;
    const auto taken = std::min(room, bytes.size());
    job.pending.append(bytes.substr(0, taken));
    if (taken > 0) s.toWorker.notify_all();
    return {taken, false};
}

pc::JobEnd CupsPrinter::endJob()
{
    auto& s = *shared_;
    std::unique_lock lock(s.mutex);
    if (!s.current) return pc::JobEnd::Done;  // nothing was sent: no job
    auto& job = *s.current;
    if (!job.ending) {
        job.ending = true;
        s.toWorker.notify_all();
    }
    s.toPc.wait_for(lock, kGlance, [&job] { return job.finished || job.failed; });
    if (!job.finished && !job.failed) return pc::JobEnd::NotYet;
    const bool failed = job.failed;
    // A failed job is left for abandonJob, which cancels it.
    if (!failed) s.current.reset();
    return failed ? pc::JobEnd::Failed : pc::JobEnd::Done;
}

void CupsPrinter::abandonJob()
{
    auto& s = *shared_;
    std::lock_guard lock(s.mutex);
    if (!s.current) return;
    s.current->cancelled = true;
    s.current->pending.clear();
    s.current.reset();
    s.toWorker.notify_all();
}

std::function<std::vector<std::string>()> CupsPrinter::failures() const
{
    return [shared = shared_] {
        std::lock_guard lock(shared->mutex);
        return shared->failures;
    };
}

bool cupsQueueIsMissing(const std::string& queue)
{
    CupsConnection server([] { return false; });
    return !server.report(queue) && server.failure() == CupsConnection::Failure::NoSuchQueue;
}

}  // namespace host
