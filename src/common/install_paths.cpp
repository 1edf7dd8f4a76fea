#include "common/install_paths.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace quarnel {

namespace fs = std::filesystem;

namespace {

struct Module {
    fs::path file;
    bool sharedLibrary = false;
};

// The file of the module this function was linked into. For the main program
// the loader only knows the name it was started by, so the kernel's link to
// the executable is used instead.
Module runningModule() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&runningModule), &info) != 0 && info.dli_fname) {
        const fs::path file(info.dli_fname);
        if (file.filename().string().find(".so") != std::string::npos) return {file, true};
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return {ec ? fs::path() : exe, false};
}

}  // namespace

std::string installedDataDir() {
    const Module module = runningModule();
    if (module.file.empty()) return "";
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(module.file, ec).parent_path();
    if (ec) return "";
    // The layout the build installs: bin/ or lib/<arch>/ beside share/quarnel.
    const fs::path data = dir / (module.sharedLibrary ? QUARNEL_LIBDIR_TO_DATADIR : QUARNEL_BINDIR_TO_DATADIR);
    if (!fs::is_directory(data, ec)) return "";
    return fs::weakly_canonical(data, ec).string();
}

}  // namespace quarnel
