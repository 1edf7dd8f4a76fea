#pragma once
// Where the windows keep what the user left them at (sizes, places), per user.
#include <QSettings>

namespace quarnel::qt {

inline QSettings windowSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "quarnel", "windows");
}

}  // namespace quarnel::qt
