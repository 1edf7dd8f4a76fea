#pragma once
// Sends a written PDF to a printer queue of the site's CUPS, whole: the job
// counts as printed only once CUPS has taken every byte of the document; a
// job cut short is cancelled, never left half-printed in the queue.
#include <string>

namespace quarnel::delivery {

struct PrintRequest {
    std::string queue;
    std::string pdfPath;       // the very file the run wrote
    std::string title;         // the job's name in the queue
    int copies = 1;
    double pageWidthMm = 210;  // the report's paper, as laid out
    double pageHeightMm = 297;
};

struct PrintReceipt {
    std::string queue;
    int jobId = 0;
};

// The paper a page of this size is printed on, as CUPS names media
// ("iso_a4_210x297mm"), whichever way round the page lies.
std::string mediaName(double widthMm, double heightMm);

// Fails with a QuarnelError (kPrintFailed) naming the queue and CUPS's
// reason when the queue does not exist, is disabled, does not accept jobs or
// refuses this one. The CUPS server is the client's default (CUPS_SERVER,
// the client.conf, else the local one).
PrintReceipt printPdf(const PrintRequest& request);

}  // namespace quarnel::delivery
