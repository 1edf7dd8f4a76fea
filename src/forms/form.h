#pragma once
// A window model: its controls in control order, its caption and size, the
// mouse pointer, the tab order, and its life (load, show modally, unload).
// Concrete windows derive from it, create their design controls in
// createControls() and wire the handlers.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"
#include "forms/ui_host.h"

namespace quarnel::forms {

class Form {
public:
    Form(UiHost& host, std::string name, std::string caption, int width, int height);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    int width() const { return width_; }
    int height() const { return height_; }
    UiHost& host() const { return *host_; }
    void setHost(UiHost& host) { host_ = &host; }

    // Controls in control order.
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    Control& operator[](std::string_view name) const;  // error 424 when missing
    Control* find(std::string_view name) const;

    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int p);

    // The platform's tab-index rule: setting a control's index to k puts it at
    // place k of the tab order and moves the controls at k and after one place
    // back; every index is then its place.
    void setTabIndex(Control& c, int k);
    std::vector<Control*> tabOrder() const;
    // Next control after `from` in tab order that can take the focus (shown,
    // enabled, and of a kind that takes focus); wraps around.
    Control* nextInTabOrder(const Control* from) const;
    Control* focus() const { return focus_; }
    void noteFocus(Control* c);  // the host reports where the focus is

    bool loaded() const { return loaded_; }
    // Loads the form if needed (fresh design controls, then onLoad), activates
    // it and shows it modally through the host.
    void showModal();
    // Loads without showing (used by hosts and drivers).
    void ensureLoaded();
    // Runs onUnload, drops the load state and tells the host.
    void unload();

    // Form-level key events (key preview).
    std::function<void(int& keyCode, int shift)> onKeyUp;
    std::function<void(int& keyAscii)> onKeyPress;

    void notify(Control* control, Change what);

protected:
    // Creates the design controls, in control order. Called on every load.
    virtual void createControls() = 0;
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onUnload() {}

    Control& add(std::string name, ControlKind kind, std::string_view container, std::string caption = {},
                 Geometry geometry = {}, std::optional<int> designTabIndex = std::nullopt);

private:
    friend class Control;
    void renumberTabs();

    UiHost* host_;
    std::string name_;
    std::string caption_;
    int width_, height_;
    int mousePointer_ = 0;
    bool loaded_ = false;
    Control* focus_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::string, Control*, std::less<>> byName_;
    std::vector<Control*> tabOrder_;
};

}  // namespace quarnel::forms
