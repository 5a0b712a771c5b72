/*
 * Wraps the libcups calls for one server connection, opened on demand and dropped after some
 * failures so that the next call starts afresh. A job goes through createJob(), any number of
 * write() calls and finishJob(); job_ holds its number until the server is known to keep it or
 * cancelJob() takes it. streaming_ is true while a document is open on the connection. Before a
 * request that may block, expectAnswer() sets the deadline that the timeout callback checks.
 * Failures pass through failed(), which records a kind and words for the caller to read.
 */
#include "host/cups/cups_connection.h"

#include <cups/cups.h>

namespace host {

// Defined here so that the header needs no CUPS types.
struct CupsConnection::Http {
    http_t* connection = nullptr;
};

namespace {

// How often a silent call asks whether to go on. A stop is thus noticed after about a quarter of a
// second, not after the full answer time.
constexpr double kSilenceCheckSeconds = 0.25;

// Assembled by libcups so that special characters in a queue name are escaped, a space becoming
// %20. The host part merely names the printer; the request travels over the open connection,
// whatever server that is.
std::string printerUri(const std::string& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.c_str());
    return uri;
}

// Any value other than processing or stopped, also an unknown one, counts as idle.
QueueReport::State stateOf(int printerState)
{
    switch (printerState) {
    case IPP_PSTATE_PROCESSING: return QueueReport::State::Processing;
    case IPP_PSTATE_STOPPED: return QueueReport::State::Stopped;
    default: return QueueReport::State::Idle;
    }
}

// Lists the states that count as kept, so cancelled, aborted and unknown ones are all refused.
bool accepted(int jobState)
{
    return jobState == IPP_JSTATE_PENDING || jobState == IPP_JSTATE_HELD || jobState == IPP_JSTATE_PROCESSING ||
           jobState == IPP_JSTATE_STOPPED || jobState == IPP_JSTATE_COMPLETED;
}

}  // namespace

CupsConnection::CupsConnection(std::function<bool()> stop)
    : stop_(std::move(stop)),
      http_(std::make_unique<Http>())
{
}

CupsConnection::~CupsConnection() { close(); }

void CupsConnection::close()
{
    if (http_->connection) httpClose(http_->connection);
    // Null marks the connection as closed: open() then connects again, and another close() does
    // nothing.
    http_->connection = nullptr;
}

// Call it right before each blocking request. With a deadline left from an earlier one, the
// callback would give up at the first silence.
void CupsConnection::expectAnswer() { deadline_ = std::chrono::steady_clock::now() + kAnswerTime; }

// Always returns false, so callers can fail in one statement. libcups's words are copied at once,
// before another call can replace them.
bool CupsConnection::failed(Failure failure, std::string words)
{
    failure_ = failure;
    failureWords_ = words.empty() ? cupsLastErrorString() : std::move(words);
    return false;
}

std::string CupsConnection::server() { return cupsServer(); }

bool CupsConnection::open()
{
    if (http_->connection) return true;
    // The connect has its own limit of 3,000 milliseconds, and stop_ is not asked during it; the
    // callback below is set once there is a connection.
    http_->connection = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                     static_cast<int>(std::chrono::milliseconds(kAnswerTime).count()), nullptr);
    if (!http_->connection) return failed(Failure::NoAnswer);
    httpSetTimeout(
        http_->connection, kSilenceCheckSeconds,
        [](http_t*, void* self) -> int {
            // A non-zero result makes libcups wait on, and 0 gives the call up. The callback holds
            // a bare pointer to this object, which therefore cannot be copied.
            auto& me = *static_cast<CupsConnection*>(self);
            return !me.stop_() && std::chrono::steady_clock::now() < me.deadline_;
        },
        this);
    return true;
}

std::optional<std::string> CupsConnection::destination(const std::string& queue)
{
    // A named queue is returned without asking the server; whether it exists shows in report() or
    // createJob().
    if (!queue.empty()) return queue;
    if (!open()) return std::nullopt;
    expectAnswer();
    cups_dest_t* dest = cupsGetNamedDest(http_->connection, nullptr, nullptr);
    if (!dest) {
        // Must come before close(), while libcups's last error is still that of this request.
        failed(cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? Failure::NoDefault : Failure::NoAnswer);
        close();
        return std::nullopt;
    }
    // The name belongs to dest, so it is copied before dest is freed.
    std::string name = dest->name;
    cupsFreeDests(1, dest);
    return name;
}

std::optional<QueueReport> CupsConnection::report(const std::string& queue)
{
    if (!open()) return std::nullopt;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).c_str());
    static const char* const wanted[] = {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    expectAnswer();
    // cupsDoRequest frees the request itself; only the response is left to delete.
    ipp_t* response = cupsDoRequest(http_->connection, request, "/");
    if (!response) {
        failed(Failure::NoAnswer);
        close();  // the next question starts afresh
        return std::nullopt;
    }
    std::optional<QueueReport> report;
    const auto status = ippGetStatusCode(response);
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        failed(Failure::NoSuchQueue);
    } else if (status > IPP_STATUS_OK_CONFLICTING) {
        // Statuses up to IPP_STATUS_OK_CONFLICTING count as success here. The server did answer,
        // so unlike above the connection is kept.
        failed(Failure::Refused);
    } else {
        // An attribute that the server leaves out keeps the default of QueueReport.
        report.emplace();
        if (auto* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            report->state = stateOf(ippGetInteger(state, 0));
        if (auto* reasons = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
            for (int i = 0; i < ippGetCount(reasons); ++i) {
                if (const char* reason = ippGetString(reasons, i, nullptr)) report->reasons.emplace_back(reason);
            }
        }
        if (auto* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            report->acceptingJobs = ippGetBoolean(accepting, 0) != 0;
    }
    ippDelete(response);
    return report;
}

bool CupsConnection::createJob(const std::string& queue, const std::string& title)
{
    if (!open()) return false;
    expectAnswer();
    job_ = cupsCreateJob(http_->connection, queue.c_str(), title.c_str(), 0, nullptr);
    // CUPS numbers jobs from 1, and 0 means that none was created.
    if (job_ == 0) return failed(Failure::JobFailed);
    jobQueue_ = queue;
    expectAnswer();
    // When the document cannot be started, job_ stays set: the server already has an empty job,
    // which cancelJob() can remove.
    streaming_ = cupsStartDocument(http_->connection, queue.c_str(), job_, title.c_str(), CUPS_FORMAT_RAW, 1) ==
                 HTTP_STATUS_CONTINUE;
    return streaming_ || failed(Failure::JobFailed);
}

bool CupsConnection::write(std::string_view bytes)
{
    if (!streaming_) return false;
    // The time starts again for each piece, so a long job may take far more than three seconds in
    // all.
    expectAnswer();
    // libcups leaves no words of its own for a write that fails.
    return cupsWriteRequestData(http_->connection, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE ||
           failed(Failure::JobFailed, "the server stopped taking the job");
}

bool CupsConnection::finishJob()
{
    if (!streaming_) return false;
    // Cleared before anything can fail, so that no later write() or second finishJob() goes into a
    // closed document.
    streaming_ = false;
    expectAnswer();
    // A job the server does not hold stays known, so that it can be cancelled.
    if (cupsFinishDocument(http_->connection, jobQueue_.c_str()) > IPP_STATUS_OK_CONFLICTING)
        return failed(Failure::JobFailed);
    // Taking the document does not prove that the job lives on, so its state is asked for.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(jobQueue_).c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    expectAnswer();
    ipp_t* response = cupsDoRequest(http_->connection, request, "/");
    if (!response) return failed(Failure::JobFailed);
    auto* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    // Read before ippDelete, because state points into the response. A reply without a job-state
    // counts as not held.
    const bool held =
        ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING && state && accepted(ippGetInteger(state, 0));
    ippDelete(response);
    if (!held) return failed(Failure::JobFailed, "the server did not keep the job");
    // Reached only for a job the server holds; hasJob() is false from here, and cancelJob() leaves
    // the job alone.
    job_ = 0;
    return true;
}

void CupsConnection::cancelJob()
{
    if (job_ == 0) return;
    const int job = job_;
    // Forgotten before the attempt, so a job is cancelled at most once, even when the server
    // cannot be reached.
    job_ = 0;
    streaming_ = false;
    // The connection is in the middle of a document: the cancel goes on a
    // fresh one.
    close();
    if (!open()) return;
    expectAnswer();
    cupsCancelJob2(http_->connection, jobQueue_.c_str(), job, 0);
}

}  // namespace host
