#include "engine/preview_sink.h"

#include "forms/recording_host.h"

namespace quarnel::engine {

void RecordingPreviewSink::showPreview(const PreviewRequest& request) {
    host_.openWindow(request.title);
    last_ = request;
    shown_ = true;
    ++count_;
}

}  // namespace quarnel::engine
