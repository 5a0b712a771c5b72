/*
 * Folds a queue's state, its reasons and whether it takes jobs into one status byte. It starts
 * from ready and then sets or clears bits in turn, so several conditions can show at once.
 */
#include "host/cups/queue_status.h"

#include <algorithm>
#include <array>

namespace host {

namespace {

bool hasReason(const QueueReport& report, std::initializer_list<std::string_view> keywords)
{
    return std::any_of(report.reasons.begin(), report.reasons.end(), [&](const std::string& reason) {
        return std::find(keywords.begin(), keywords.end(), reasonKeyword(reason)) != keywords.end();
    });
}

}  // namespace

std::string_view reasonKeyword(std::string_view reason)
{
    // At most one suffix goes: "media-empty-error" becomes "media-empty". The result is a view
    // into the argument and must not outlive it.
    for (const std::string_view suffix : {"-error", "-warning", "-report"}) {
        if (reason.ends_with(suffix)) return reason.substr(0, reason.size() - suffix.size());
    }
    return reason;
}

std::uint8_t statusOfQueue(const QueueReport& report)
{
    std::uint8_t status = pc::kPrinterReady;
    if (hasReason(report, {"media-empty", "media-needed"})) status |= pc::kPrinterOutOfPaper | pc::kPrinterIoError;
    if (report.state == QueueReport::State::Stopped || !report.acceptingJobs ||
        hasReason(report, {"offline", "paused"}))
        status &= static_cast<std::uint8_t>(~pc::kPrinterSelected);
    // Processing alone does not read as busy; a reason must also say the queue is held up.
    if (report.state == QueueReport::State::Processing &&
        hasReason(report, {"connecting-to-device", "cups-waiting-for-job-completed"}))
        status &= static_cast<std::uint8_t>(~pc::kPrinterNotBusy);
    return status;
}

}  // namespace host
