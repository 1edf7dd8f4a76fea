#pragma once
// The component's windows need a QApplication. A host built on Qt has its own;
// for any other host one is made for the time of the call and removed after.
#include <memory>

class QApplication;

namespace quarnel::qt {

class ApplicationScope {
public:
    // Fails (QuarnelError) when there is no display, or when the host's
    // application object cannot show widgets.
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

    bool ownsApplication() const { return app_ != nullptr; }

private:
    std::unique_ptr<QApplication> app_;
};

}  // namespace quarnel::qt
