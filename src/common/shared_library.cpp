#include "common/shared_library.h"

namespace quarnel {

// Never closed: the functions found stay in use until the process ends.
SharedLibrary::SharedLibrary(const char* file) : file_(file), handle_(::dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) {
        const char* error = ::dlerror();
        why_ = error ? error : std::string(file) + " cannot be loaded";
    }
}

}  // namespace quarnel
