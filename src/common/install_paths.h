#pragma once
// Where an installed quarnel keeps its data (report definitions, the demo
// schema): share/quarnel of the installation the running code came from,
// found from where the module holding this code lies (the quarnel executable,
// or libquarnel.so inside a host's process). An installed tree may therefore
// be moved to any prefix and still find its data, with no setting.
#include <string>

namespace quarnel {

// The installation's share/quarnel folder, or "" when the running module is
// not part of an installation (a build tree).
std::string installedDataDir();

}  // namespace quarnel
