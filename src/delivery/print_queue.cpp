#include "delivery/print_queue.h"

#include <cups/cups.h>

#include <cassert>
#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "common/shared_library.h"
#include "delivery/delivery_error.h"

namespace quarnel::delivery {

namespace {

struct KnownPaper {
    double shortMm;
    double longMm;
    const char* name;
};

// The sheets report definitions use; anything else goes as a custom size.
constexpr KnownPaper kPapers[] = {
    {210, 297, "iso_a4_210x297mm"},
    {297, 420, "iso_a3_297x420mm"},
    {148, 210, "iso_a5_148x210mm"},
    {215.9, 279.4, "na_letter_8.5x11in"},
    {215.9, 355.6, "na_legal_8.5x14in"},
};

// libcups, loaded the first time a report is printed.
struct Cups {
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
    decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
};

const Cups& cups() {
    static SharedLibrary library("libcups.so.2");
    static const Cups loaded = [] {
        Cups lib;
        const bool found = library.find(lib.cupsLastErrorString, "cupsLastErrorString") &&
                           library.find(lib.cupsFreeDests, "cupsFreeDests") &&
                           library.find(lib.cupsGetOption, "cupsGetOption") &&
                           library.find(lib.httpConnect2, "httpConnect2") &&
                           library.find(lib.cupsServer, "cupsServer") &&
                           library.find(lib.ippPort, "ippPort") &&
                           library.find(lib.cupsEncryption, "cupsEncryption") &&
                           library.find(lib.httpClose, "httpClose") &&
                           library.find(lib.cupsFreeOptions, "cupsFreeOptions") &&
                           library.find(lib.cupsAddOption, "cupsAddOption") &&
                           library.find(lib.cupsStartDocument, "cupsStartDocument") &&
                           library.find(lib.cupsWriteRequestData, "cupsWriteRequestData") &&
                           library.find(lib.cupsFinishDocument, "cupsFinishDocument") &&
                           library.find(lib.cupsGetNamedDest, "cupsGetNamedDest") &&
                           library.find(lib.cupsCreateJob, "cupsCreateJob") &&
                           library.find(lib.cupsCancelJob2, "cupsCancelJob2");
        if (!found) throw deliveryError(kPrintFailed, kPrintSource, "The printing library cannot be loaded (" + library.why() + "): install libcups2");
        return lib;
    }();
    return loaded;
}

[[noreturn]] void fail(const std::string& queue, const std::string& what) {
    throw deliveryError(kPrintFailed, kPrintSource, fmt::format("Printer queue '{}' {}", queue, what));
}

std::string lastCupsReason() {
    const char* reason = cups().cupsLastErrorString();
    return reason && *reason ? reason : "no reason given";
}

struct DestDeleter {
    void operator()(cups_dest_t* d) const { cups().cupsFreeDests(1, d); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

std::string destOption(const cups_dest_t& dest, const char* name) {
    const char* v = cups().cupsGetOption(name, dest.num_options, dest.options);
    return v ? v : "";
}

// Asked of a server that is not there, CUPS answers "no such printer";
// the site must hear that the server is the trouble, not the queue's name.
void checkServerReachable(const std::string& queue) {
    http_t* http = cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(), 1, 30000, nullptr);
    // (libcups keeps no reason of its own here, and errno is not reliably
    // the connect's: the server's name is what the site needs.)
    if (!http) fail(queue, fmt::format("cannot be reached: the print server {} does not answer", cups().cupsServer()));
    cups().httpClose(http);
}

// A queue that would hold the job instead of printing it is refused now:
// cron's report would otherwise lie in a queue nobody looks at.
void checkReady(const std::string& queue, const cups_dest_t& dest) {
    const std::string reasons = destOption(dest, "printer-state-reasons");
    const std::string why = reasons.empty() || reasons == "none" ? "" : " (" + reasons + ")";
    if (destOption(dest, "printer-state") == std::to_string(IPP_PSTATE_STOPPED))
        fail(queue, "is disabled" + why + "; enable it with cupsenable, or choose another queue");
    if (destOption(dest, "printer-is-accepting-jobs") == "false")
        fail(queue, "does not accept jobs" + why + "; let it with cupsaccept, or choose another queue");
}

// The job's options: copies and the paper the pages were laid out for.
struct JobOptions {
    int count = 0;
    cups_option_t* options = nullptr;
    ~JobOptions() { cups().cupsFreeOptions(count, options); }
    void add(const char* name, const std::string& value) { count = cups().cupsAddOption(name, value.c_str(), count, &options); }
};

// Streams the file into the job CUPS opened; false when any part failed.
bool sendDocument(const std::string& queue, int jobId, const PrintRequest& request, std::string& reason) {
    std::ifstream in(request.pdfPath, std::ios::binary);
    if (!in) {
        reason = "the file " + request.pdfPath + " cannot be read";
        return false;
    }
    if (cups().cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), jobId, request.title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        reason = lastCupsReason();
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    bool written = true;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto n = static_cast<std::size_t>(in.gcount());
        if (n > 0 && cups().cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer.data(), n) != HTTP_STATUS_CONTINUE) {
            written = false;
            break;
        }
    }
    if (!in.eof()) {
        written = false;
        reason = "the file " + request.pdfPath + " could not be read to its end";
    }
    // The request must be ended either way; only a whole document is taken.
    const ipp_status_t status = cups().cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
    if (status > IPP_STATUS_OK_CONFLICTING || !written) {
        if (reason.empty()) reason = lastCupsReason();
        return false;
    }
    return true;
}

}  // namespace

std::string mediaName(double widthMm, double heightMm) {
    const double shortSide = std::min(widthMm, heightMm);
    const double longSide = std::max(widthMm, heightMm);
    for (const auto& paper : kPapers) {
        if (std::abs(paper.shortMm - shortSide) < 1 && std::abs(paper.longMm - longSide) < 1) return paper.name;
    }
    return fmt::format("custom_{}x{}mm_{}x{}mm", std::lround(shortSide), std::lround(longSide), std::lround(shortSide),
                       std::lround(longSide));
}

PrintReceipt printPdf(const PrintRequest& request) {
    assert(!request.queue.empty());
    const std::string& queue = request.queue;
    if (request.copies < 1) fail(queue, fmt::format("cannot print {} copies", request.copies));
    checkServerReachable(queue);
    DestPtr dest(cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr));
    if (!dest) fail(queue, "is not known to the print server (" + lastCupsReason() + ")");
    checkReady(queue, *dest);

    JobOptions options;
    options.add("copies", std::to_string(request.copies));
    options.add("media", mediaName(request.pageWidthMm, request.pageHeightMm));
    // The pages are laid out the way round the report wants them already;
    // landscape only tells the printer to turn the sheet to match.
    options.add("orientation-requested", request.pageWidthMm > request.pageHeightMm ? "4" : "3");

    const int jobId = cups().cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), request.title.c_str(), options.count, options.options);
    if (jobId <= 0) fail(queue, "refused the job: " + lastCupsReason());
    std::string reason;
    if (!sendDocument(queue, jobId, request, reason)) {
        cups().cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), jobId, 0);
        fail(queue, fmt::format("did not take the whole document, so job {} was cancelled: {}", jobId, reason));
    }
    return {queue, jobId};
}

}  // namespace quarnel::delivery
