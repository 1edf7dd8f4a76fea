#pragma once
// The models hold UTF-8 texts; Qt holds QStrings.
#include <QString>
#include <string>

namespace quarnel::qt {

inline QString qtext(const std::string& text) { return QString::fromStdString(text); }

}  // namespace quarnel::qt
