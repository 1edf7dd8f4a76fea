#pragma once
// Where a finished run goes to be shown. The engine knows no toolkit: the Qt
// layer installs a sink that opens the preview window; without a screen the
// recording sink opens a window through whatever host it is given (the
// headless host of the tests and the driver), so the report window's common
// end finds it by its title and can close it.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "contract/report_engine.h"

namespace quarnel::engine {

class ReportDocument;
class RunControl;

struct PreviewRequest {
    std::string title;  // the window's caption, exactly
    bool maximized = false;
    std::array<bool, contract::kPreviewSwitchCount> switches{};  // indexed by contract::PreviewSwitch
    std::shared_ptr<ReportDocument> document;

    bool switchOn(contract::PreviewSwitch which) const { return switches[static_cast<std::size_t>(which)]; }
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
    // Runs work, the reading of the first page of such a window, and returns
    // when it is done (rethrowing what it threw). A screen keeps its events
    // going meanwhile and offers Stop, which raises control's stop: a report
    // whose statement sorts every row before its first one would otherwise
    // freeze the window with no way out. Elsewhere the work just runs.
    virtual void whileReading(const std::function<void()>& work, RunControl& /*control*/) { work(); }
};

class RecordingPreviewSink final : public PreviewSink {
public:
    // Any host with openWindow(title); the engine names no window model.
    template <class Host>
    explicit RecordingPreviewSink(Host& host)
        : openWindow_([&host](const std::string& title) { host.openWindow(title); }) {}
    void showPreview(const PreviewRequest& request) override;

    const PreviewRequest* last() const { return shown_ ? &last_ : nullptr; }
    int shownCount() const { return count_; }

private:
    std::function<void(const std::string&)> openWindow_;
    PreviewRequest last_;
    bool shown_ = false;
    int count_ = 0;
};

}  // namespace quarnel::engine
