#pragma once
// A library loaded the first time something needs it, rather than by every
// start of the program: printing, mail and loading a server each bring a
// library that in turn loads dozens more (TLS, Kerberos, LDAP, D-Bus), which
// a run that uses none of them should not pay for in time or memory.
#include <dlfcn.h>

#include <string>

namespace quarnel {

class SharedLibrary {
public:
    // Opens the library by its file name ("libcups.so.2"); loaded() says
    // whether it could, why() why not.
    explicit SharedLibrary(const char* file);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& why() const { return why_; }

    // Points function at the library's function of that name; false (and
    // why() says so) when the library is not loaded or lacks it.
    template <typename F>
    bool find(F*& function, const char* name) {
        function = handle_ ? reinterpret_cast<F*>(::dlsym(handle_, name)) : nullptr;
        if (!function && handle_) why_ = std::string(file_) + " lacks " + name;
        return function != nullptr;
    }

private:
    const char* file_;
    void* handle_ = nullptr;
    std::string why_;
};

}  // namespace quarnel
