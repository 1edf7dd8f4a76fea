/*
 * Implements the window model. The form owns its controls in `controls_`, while `byName_`
 * (lower-cased names) and `tabOrder_` hold raw pointers into those same controls, so all three are
 * cleared and rebuilt together on each load. Every change the host should see goes out through
 * notify() to the host's changed(). The life of a form runs ensureLoaded(), then createControls()
 * and onLoad(), then optionally showModal(); unload() runs onUnload() and reports to the host.
 */
#include "forms/form.h"

#include <algorithm>

#include "common/error.h"
#include "common/text.h"

namespace quarnel::forms {
namespace {
// These kinds never receive the focus: nextInTabOrder skips them even when they are shown and
// enabled.
bool takesFocus(ControlKind k) {
    switch (k) {
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::PictureBox:
        case ControlKind::ImageList:
        case ControlKind::ReportEngine:
            return false;
        default:
            return true;
    }
}
}  // namespace

Form::Form(UiHost& host, std::string name, std::string caption, int width, int height)
    : host_(&host), name_(std::move(name)), caption_(std::move(caption)), width_(width), height_(height) {}

Form::~Form() = default;

void Form::setCaption(std::string c) {
    caption_ = std::move(c);
    notify(nullptr, Change::Caption);
}

// Control names are compared without regard to case, as the platform did.
Control* Form::find(std::string_view name) const {
    // The key is lower-cased the same way add() stores it, so "OkBtn" and "okbtn" find one
    // control; a later add with the same lower-cased name replaces the map entry, while both
    // controls stay in `controls_`.
    auto it = byName_.find(toLowerAscii(name));
    return it == byName_.end() ? nullptr : it->second;
}

Control& Form::operator[](std::string_view name) const {
    if (Control* c = find(name)) return *c;
    throw QuarnelError(errnum::ObjectRequired, name_, "Object required: no control named '" + std::string(name) + "'");
}

void Form::setMousePointer(int p) {
    if (mousePointer_ == p) return;
    mousePointer_ = p;
    notify(nullptr, Change::MousePointer);
}

Control& Form::add(std::string name, ControlKind kind, std::string_view container, std::string caption,
                   Geometry geometry, std::optional<int> designTabIndex) {
    // An empty container or the form's own name means top level; any other container must already
    // be added, or operator[] throws.
    Control* parent = container.empty() || container == name_ ? nullptr : &(*this)[container];
    auto c = std::make_unique<Control>(*this, std::move(name), kind, parent, std::move(caption), geometry,
                                       designTabIndex);
    Control* raw = c.get();
    byName_[toLowerAscii(raw->name())] = raw;
    controls_.push_back(std::move(c));
    // The control goes before the first one with a strictly greater index, so equal design indexes
    // keep the order they were added in. For example, with indexes 0 and 2 present, adding 1 lands
    // between them. No renumbering happens here.
    if (raw->hasTabIndex()) {
        // Design order: place by design index among those already added.
        auto pos = std::find_if(tabOrder_.begin(), tabOrder_.end(),
                                [&](Control* o) { return o->tabIndex_ > raw->tabIndex_; });
        tabOrder_.insert(pos, raw);
    }
    return *raw;
}

void Form::renumberTabs() {
    for (std::size_t i = 0; i < tabOrder_.size(); ++i) {
        Control* c = tabOrder_[i];
        // Only controls whose index actually changed are notified.
        if (c->tabIndex_ != static_cast<int>(i)) {
            c->tabIndex_ = static_cast<int>(i);
            notify(c, Change::TabIndex);
        }
    }
}

void Form::setTabIndex(Control& c, int k) {
    if (!c.hasTabIndex()) {
        throw QuarnelError(438, c.name(), "Object doesn't support this property or method");
    }
    auto it = std::find(tabOrder_.begin(), tabOrder_.end(), &c);
    // The control is removed first, so k is clamped against the other controls only: with three
    // others, k=9 becomes 3 (the end) and a negative k becomes 0.
    if (it != tabOrder_.end()) tabOrder_.erase(it);
    k = std::clamp(k, 0, static_cast<int>(tabOrder_.size()));
    tabOrder_.insert(tabOrder_.begin() + k, &c);
    renumberTabs();
}

std::vector<Control*> Form::tabOrder() const { return tabOrder_; }

Control* Form::nextInTabOrder(const Control* from) const {
    if (tabOrder_.empty()) return nullptr;
    std::size_t start = 0;
    if (from) {
        auto it = std::find(tabOrder_.begin(), tabOrder_.end(), from);
        // A `from` that is not in the tab order starts the search at the front.
        start = it == tabOrder_.end() ? 0 : static_cast<std::size_t>(it - tabOrder_.begin()) + 1;
    }
    for (std::size_t n = 0; n < tabOrder_.size(); ++n) {
        Control* c = tabOrder_[(start + n) % tabOrder_.size()];
        // Excluding `from` means a lone focusable control that already has the focus yields
        // nullptr.
        if (c != from && takesFocus(c->kind()) && c->shown() && c->enabled()) return c;
    }
    return nullptr;
}

void Form::noteFocus(Control* c) {
    if (focus_ == c) return;
    focus_ = c;
    notify(c, Change::Focus);
}

void Form::ensureLoaded() {
    if (loaded_) return;
    // Clearing before createControls() makes each reload build fresh controls; the focus pointer
    // into the old ones is dropped with them.
    controls_.clear();
    byName_.clear();
    tabOrder_.clear();
    focus_ = nullptr;
    mousePointer_ = 0;
    createControls();
    // `loaded_` is set before onLoad(), so onLoad() can call unload().
    loaded_ = true;
    notify(nullptr, Change::Loaded);
    onLoad();
}

void Form::showModal() {
    ensureLoaded();
    if (!loaded_) return;  // the load unloaded the form again
    onActivate();
    host_->showModal(*this);
}

void Form::unload() {
    if (!loaded_) return;
    onUnload();
    loaded_ = false;
    focus_ = nullptr;
    // The host is told only after `loaded_` is false, so it sees `form.loaded()` return false.
    host_->formUnloaded(*this);
    notify(nullptr, Change::Loaded);
}

void Form::notify(Control* control, Change what) { host_->changed(*this, control, what); }

}  // namespace quarnel::forms
