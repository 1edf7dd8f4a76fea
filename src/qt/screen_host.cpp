#include "qt/screen_host.h"

#include "entry/cls_quarnel.h"
#include "qt/qt_host.h"

namespace quarnel::qt {

QtHost& installScreenHost() {
    static QtHost host;
    setUiHost(host);
    return host;
}

}  // namespace quarnel::qt
