#include "entry/cls_quarnel.h"
#include "forms/recording_host.h"

namespace quarnel {

namespace {

forms::UiHost*& currentHost() {
    static forms::RecordingHost headless;
    static forms::UiHost* host = &headless;
    return host;
}

}  // namespace

forms::UiHost& uiHost() { return *currentHost(); }

void setUiHost(forms::UiHost& host) { currentHost() = &host; }

}  // namespace quarnel
