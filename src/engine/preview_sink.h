#pragma once
// Where a finished run goes to be shown. The engine knows no toolkit: the Qt
// layer installs a sink that opens the preview window; without a screen the
// recording sink opens a window in the RecordingHost, so the report window's
// common end finds it by its title and can close it.
#include <array>
#include <memory>
#include <string>

#include "requests/report_engine.h"

namespace quarnel::forms {
class RecordingHost;
}

namespace quarnel::engine {

class ReportDocument;

struct PreviewRequest {
    std::string title;  // the window's caption, exactly
    bool maximized = false;
    std::array<bool, requests::kPreviewSwitchCount> switches{};  // indexed by requests::PreviewSwitch
    std::shared_ptr<ReportDocument> document;

    bool switchOn(requests::PreviewSwitch which) const { return switches[static_cast<std::size_t>(which)]; }
};

class PreviewSink {
public:
    virtual ~PreviewSink() = default;
    // Opens a top-level window captioned request.title showing the document.
    // The window keeps the document for paging, search, print and export.
    virtual void showPreview(const PreviewRequest& request) = 0;
    // True for a window that shows the first page while the rest is still
    // being counted; the engine then hands it the run that early.
    virtual bool showsPagesAsLaidOut() const { return false; }
};

class RecordingPreviewSink final : public PreviewSink {
public:
    explicit RecordingPreviewSink(forms::RecordingHost& host) : host_(host) {}
    void showPreview(const PreviewRequest& request) override;

    const PreviewRequest* last() const { return shown_ ? &last_ : nullptr; }
    int shownCount() const { return count_; }

private:
    forms::RecordingHost& host_;
    PreviewRequest last_;
    bool shown_ = false;
    int count_ = 0;
};

}  // namespace quarnel::engine
