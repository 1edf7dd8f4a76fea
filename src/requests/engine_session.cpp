#include "requests/engine_session.h"

#include "common/settings.h"
#include "forms/ui_host.h"

namespace quarnel::requests {

void logOnWithSettings(ReportEngine& engine) {
    const Settings& s = settings();
    engine.logOnServer(s.adminDriver, s.adminDataSource, s.adminDatabase, s.adminUser, s.adminPassword);
    engine.discardSavedData();
}

void showPreviewMaximized(ReportEngine& engine, Switches switches) {
    engine.setWindowState(kWindowMaximized);
    if (switches == Switches::SevenWithGroupTree) engine.setPreviewSwitch(PreviewSwitch::GroupTree, true);
    for (PreviewSwitch s : {PreviewSwitch::PrintButton, PreviewSwitch::ExportButton, PreviewSwitch::SearchButton,
                            PreviewSwitch::ZoomButton, PreviewSwitch::NavigationControls,
                            PreviewSwitch::CloseButton}) {
        engine.setPreviewSwitch(s, true);
    }
}

void runAndCloseEmptyPreview(ReportEngine& engine, forms::UiHost& host, const std::string& msgBoxTitle,
                             const std::string& emptyMessage) {
    engine.run();
    const long preview = host.findTopLevelWindow(engine.windowTitle());
    host.doEvents();
    // Only an exact 0 means "nothing found"; an engine that cannot count
    // (negative) leaves the preview open.
    if (engine.recordsPrinted() != 0) return;
    if (preview != 0) host.destroyWindow(preview);
    host.messageBox(emptyMessage, msgBoxTitle, forms::MsgIcon::Information);
}

}  // namespace quarnel::requests
