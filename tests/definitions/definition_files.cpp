#include "definition_files.h"

#include <algorithm>
#include <filesystem>

#include "support/demo_db.h"

namespace quarnel::testing {

namespace fs = std::filesystem;

std::vector<std::string> shippedDefinitionFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUARNEL_SOURCE_DIR) / "reports")) {
        if (entry.is_regular_file() && entry.path().extension() == ".rpt") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

DemoDataSource::DemoDataSource() : saved_(settings()) {
    Settings s = saved_;
    s.dataSources[s.adminDataSource] = demoLocation();
    setSettings(s);
}

DemoDataSource::~DemoDataSource() { setSettings(saved_); }

}  // namespace quarnel::testing
