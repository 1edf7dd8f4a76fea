#pragma once
// Our report engine on screen: runs open their preview as a top-level window.
#include <QPointer>
#include <memory>

#include "engine/engine.h"
#include "engine/preview_sink.h"
#include "qt/report_preview.h"

namespace quarnel::qt {

class QtPreviewSink final : public engine::PreviewSink {
public:
    // Opens a ReportPreview (maximized when asked). It is a window of its own
    // beside the report window, usable while that stays open; it needs a
    // QApplication (QuarnelError without one).
    void showPreview(const engine::PreviewRequest& request) override;
    bool showsPagesAsLaidOut() const override { return true; }
    // The first page is read on a thread while the screen stays alive and
    // offers Stop.
    void whileReading(const std::function<void()>& work, engine::RunControl& control) override;

    // The preview opened last, while it is open.
    ReportPreview* lastPreview() const { return last_; }

private:
    QPointer<ReportPreview> last_;
};

// The one sink the screen's engines share.
QtPreviewSink& screenPreviewSink();

// A report engine whose runs open on screen (and export to PDF as well).
// The report window takes it as its crptreport.
std::shared_ptr<engine::Engine> makeScreenReportEngine();

}  // namespace quarnel::qt
