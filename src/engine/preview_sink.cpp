/*
 * Opens the host's window before recording, so a host that throws leaves last() and the count
 * unchanged.
 */
#include "engine/preview_sink.h"

namespace quarnel::engine {

void RecordingPreviewSink::showPreview(const PreviewRequest& request) {
    openWindow_(request.title);
    last_ = request;
    shown_ = true;
    ++count_;
}

}  // namespace quarnel::engine
