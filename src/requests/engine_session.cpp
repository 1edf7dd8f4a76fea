/*
 * Wraps a ReportEngine in three steps: logging on with the settings' admin credentials and
 * discarding saved data, opening the preview maximised with its buttons on, and running, then
 * closing a preview that printed nothing.
 */
#include "requests/engine_session.h"

#include "common/settings.h"
#include "forms/ui_host.h"

namespace quarnel::requests {

void logOnWithSettings(contract::ReportEngine& engine) {
    const Settings& s = settings();
    engine.logOnServer(s.adminDriver, s.adminDataSource, s.adminDatabase, s.adminUser, s.adminPassword);
    engine.discardSavedData();
}

void showPreviewMaximized(contract::ReportEngine& engine, Switches switches) {
    engine.setWindowState(contract::kWindowMaximized);
    // The group tree is turned on only for SevenWithGroupTree; the six switches below are set for
    // every value.
    if (switches == Switches::SevenWithGroupTree) engine.setPreviewSwitch(contract::PreviewSwitch::GroupTree, true);
    for (contract::PreviewSwitch s : {contract::PreviewSwitch::PrintButton, contract::PreviewSwitch::ExportButton, contract::PreviewSwitch::SearchButton,
                            contract::PreviewSwitch::ZoomButton, contract::PreviewSwitch::NavigationControls,
                            contract::PreviewSwitch::CloseButton}) {
        engine.setPreviewSwitch(s, true);
    }
}

void runAndCloseEmptyPreview(contract::ReportEngine& engine, forms::UiHost& host, const std::string& msgBoxTitle,
                             const std::string& emptyMessage) {
    engine.run();
    // The preview is looked up by the engine's window title right after run, before doEvents. A
    // handle of 0 means none was found: only the message is shown.
    const long preview = host.findTopLevelWindow(engine.windowTitle());
    host.doEvents();
    // Only an exact 0 means "nothing found"; an engine that cannot count
    // (negative) leaves the preview open.
    if (engine.recordsPrinted() != 0) return;
    if (preview != 0) host.destroyWindow(preview);
    host.messageBox(emptyMessage, msgBoxTitle, forms::MsgIcon::Information);
}

}  // namespace quarnel::requests
