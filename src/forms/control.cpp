/*
 * Implements the one control class shared by every kind. Each setter stores the new value, tells
 * the owning form through notify only when the value actually changed, and then raises the
 * matching handler, so changes from code and from a user look alike. Combo and list boxes may hold
 * a fill that runs on first use of their entries. Failures surface as QuarnelError carrying the
 * platform's error numbers. Tab order and focus go through the owning form and its host.
 */
#include "forms/control.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "common/error.h"
#include "forms/form.h"

namespace quarnel::forms {

// Every enumerator has its own case, so the fallback below is reached only by a value outside the
// enumeration.
std::string_view kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label: return "label";
        case ControlKind::Frame: return "frame";
        case ControlKind::PictureBox: return "picture box";
        case ControlKind::CheckBox: return "check box";
        case ControlKind::OptionButton: return "option button";
        case ControlKind::ComboBox: return "combo box";
        case ControlKind::ListBox: return "list box";
        case ControlKind::CommandButton: return "command button";
        case ControlKind::TextBox: return "text box";
        case ControlKind::DatePicker: return "date picker";
        case ControlKind::TreeView: return "tree view";
        case ControlKind::ListView: return "list view";
        case ControlKind::FlexGrid: return "flex grid";
        case ControlKind::ImageList: return "image list";
        case ControlKind::ReportEngine: return "report engine";
    }
    return "control";
}

// A control made without a design tab index reports hasTabIndex false and starts at index 0.
Control::Control(Form& form, std::string name, ControlKind kind, Control* container, std::string caption,
                 Geometry geometry, std::optional<int> designTabIndex)
    : form_(form), name_(std::move(name)), kind_(kind), container_(container),
      hasTabIndex_(designTabIndex.has_value()), caption_(std::move(caption)), geom_(geometry),
      tabIndex_(designTabIndex.value_or(0)) {}

// Every change notice goes to the owning form, tagged with what changed; the int is cast back to
// the Change enumeration.
void Control::notify(int what) { form_.notify(this, static_cast<Change>(what)); }

void Control::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    notify(static_cast<int>(Change::Visible));
}

void Control::setEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    notify(static_cast<int>(Change::Enabled));
}

void Control::setCaption(std::string c) {
    if (caption_ == c) return;
    caption_ = std::move(c);
    notify(static_cast<int>(Change::Caption));
}

void Control::setLeft(int v) {
    if (geom_.left == v) return;
    geom_.left = v;
    notify(static_cast<int>(Change::Geometry));
}

void Control::setTop(int v) {
    if (geom_.top == v) return;
    geom_.top = v;
    notify(static_cast<int>(Change::Geometry));
}

void Control::setTabIndex(int k) { form_.setTabIndex(*this, k); }

void Control::setMousePointer(int p) {
    if (mousePointer_ == p) return;
    mousePointer_ = p;
    notify(static_cast<int>(Change::MousePointer));
}

// Walks the container chain up to the form. Inside a hidden frame, a control whose own flag is
// true still reports false.
bool Control::shown() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_) return false;
    return true;
}

// The check uses shown(), so a control hidden only by its container fails here too.
void Control::setFocus() {
    if (!shown() || !enabled_) {
        throw QuarnelError(errnum::InvalidProcedureCall, name_,
                           "Invalid procedure call or argument: '" + name_ + "' cannot take the focus");
    }
    form_.noteFocus(this);
    form_.host().setFocus(*this);
}

void Control::setValue(int v) {
    if (value_ == v) return;
    value_ = v;
    notify(static_cast<int>(Change::Value));
    // Option buttons: setting 1 clears every other option button in the same container, each with
    // its own Value notice, and then raises this button's click. Setting 0 raises nothing. A check
    // box raises click on any change.
    if (kind_ == ControlKind::OptionButton && v != 0) {
        // Option buttons of one container form one group.
        for (const auto& other : form_.controls()) {
            if (other.get() != this && other->kind_ == ControlKind::OptionButton &&
                other->container_ == container_ && other->value_ != 0) {
                other->value_ = 0;
                other->notify(static_cast<int>(Change::Value));
            }
        }
        if (onClick) onClick();
    } else if (kind_ == ControlKind::CheckBox) {
        if (onClick) onClick();
    }
}

// Valid indexes run from 0 to listCount()-1. listCount reads entries(), so this check also runs
// any pending fill first.
void Control::checkIndex(int i) const {
    if (i < 0 || i >= listCount()) {
        throw QuarnelError(errnum::InvalidProcedureCall, name_, "Invalid procedure call or argument");
    }
}

void Control::setPendingEntries(std::function<void()> fill) {
    // An empty function drops a pending fill. Handing over a fill while an entry is selected
    // breaks the rule that entries still to come have none selected.
    assert(!(fill && listIndex_ != -1) && "a list whose entries are to come has nothing selected");
    pendingEntries_ = std::move(fill);
    notify(static_cast<int>(Change::Entries));
}

// Const because reading the entries is what fills them. The fill runs at most once per
// setPendingEntries.
void Control::settleEntries() const {
    if (!pendingEntries_) return;
    // Dropped before the call: the fill goes through clear and addItem,
    // which settle too.
    const std::function<void()> fill = std::exchange(pendingEntries_, nullptr);
    fill();
    assert(listIndex_ == -1 && "a fill leaves no entry selected");
}

void Control::setListIndex(int i) {
    // Taking away a selection there is not changes nothing, whatever the
    // fill brings (every node click clears each combo's).
    if (i == -1 && listIndex_ == -1) return;
    // Any index other than clearing an empty selection needs the real count, so the entries are
    // settled before the range check.
    settleEntries();
    if (i < -1 || i >= listCount()) {
        throw QuarnelError(380, name_, "Invalid property value");
    }
    if (listIndex_ == i) return;
    listIndex_ = i;
    notify(static_cast<int>(Change::Value));
    // Click is raised only on an actual change, and that includes setting -1 on a list that had a
    // selection.
    if (onClick) onClick();
}

void Control::addItem(std::string text, std::int32_t itemData) {
    settleEntries();
    entries_.push_back({std::move(text), itemData, false});
    notify(static_cast<int>(Change::Entries));
}

void Control::clear() {
    settleEntries();
    // An already empty list with nothing selected sends no notice.
    if (entries_.empty() && listIndex_ == -1) return;
    entries_.clear();
    listIndex_ = -1;
    notify(static_cast<int>(Change::Entries));
}

std::int32_t Control::itemData(int i) const {
    checkIndex(i);
    return entries_[static_cast<std::size_t>(i)].itemData;
}

const std::string& Control::listText(int i) const {
    checkIndex(i);
    return entries_[static_cast<std::size_t>(i)].text;
}

std::string Control::text() const {
    // A list's text is its selected entry's, and entries still to come have
    // none selected: they need not be read for it.
    if (kind_ == ControlKind::ComboBox || kind_ == ControlKind::ListBox) {
        const int i = listIndex();
        return i >= 0 ? entries_[static_cast<std::size_t>(i)].text : std::string();
    }
    return text_;
}

bool Control::selected(int i) const {
    checkIndex(i);
    return entries_[static_cast<std::size_t>(i)].selected;
}

void Control::setSelected(int i, bool s) {
    checkIndex(i);  // settles
    auto& e = entries_[static_cast<std::size_t>(i)];
    if (e.selected == s) return;
    e.selected = s;
    notify(static_cast<int>(Change::Value));
    // The handler receives the index of the entry whose tick changed.
    if (onItemCheck) onItemCheck(i);
}

// Counts ticked entries. entries() settles a pending fill first, so a list still to come counts
// after filling.
int Control::selCount() const {
    const auto& all = entries();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const ListEntry& e) { return e.selected; }));
}

void Control::setText(std::string t) {
    if (text_ == t) return;
    text_ = std::move(t);
    notify(static_cast<int>(Change::Text));
    // Change is raised only when the text differs, so setting the same text twice raises it once.
    if (onChange) onChange();
}

void Control::setDate(const DateTime& d) {
    if (date_ == d) return;
    date_ = d;
    notify(static_cast<int>(Change::Date));
    if (onChange) onChange();
}

TreeNode& Control::addNode(const std::string& parentKey, const std::string& key, const std::string& text, int image,
                           int selectedImage) {
    // The parent is checked before the key. With both an unknown parent and a duplicate key, the
    // parent's error wins. An empty parentKey makes a root node.
    if (!parentKey.empty() && !findNode(parentKey)) {
        throw QuarnelError(errnum::ElementNotFound, name_, "Element not found");
    }
    if (findNode(key)) {
        throw QuarnelError(errnum::KeyNotUnique, name_, "Key is not unique in collection");
    }
    nodes_.push_back({key, text, parentKey, image, selectedImage, false, false});
    notify(static_cast<int>(Change::Nodes));
    // The returned reference points into a vector, so a later addNode or clearNodes can invalidate
    // it.
    return nodes_.back();
}

const TreeNode* Control::findNode(std::string_view key) const {
    for (const auto& n : nodes_)
        if (n.key == key) return &n;
    return nullptr;
}

TreeNode& Control::node(std::string_view key) {
    for (auto& n : nodes_)
        if (n.key == key) return n;
    throw QuarnelError(errnum::ElementNotFound, name_, "Element not found");
}

void Control::setNodeBold(std::string_view key, bool b) {
    node(key).bold = b;
    notify(static_cast<int>(Change::Nodes));
}

void Control::setNodeExpanded(std::string_view key, bool e) {
    node(key).expanded = e;
    notify(static_cast<int>(Change::Nodes));
}

void Control::clearNodes() {
    nodes_.clear();
    // The selection is cleared too, since its key would otherwise name a node that no longer
    // exists.
    selectedNode_.clear();
    notify(static_cast<int>(Change::Nodes));
}

void Control::selectNode(std::string_view key) {
    // An unknown key throws 35601 before the selection changes, leaving the old selection in
    // place. A Value notice is sent even when the key was already selected.
    node(key);  // must exist
    selectedNode_ = std::string(key);
    notify(static_cast<int>(Change::Value));
}

void Control::clickNode(std::string_view key) {
    // Selection comes first, so the handler already sees the new selectedNodeKey.
    selectNode(key);
    if (onNodeClick) {
        const TreeNode copy = node(key);  // the handler may rebuild the tree
        onNodeClick(copy);
    }
}

void Control::setColumns(std::vector<ListViewColumn> cols) {
    lvColumns_ = std::move(cols);
    notify(static_cast<int>(Change::Columns));
}

void Control::addRow(std::vector<std::string> row) {
    lvRows_.push_back(std::move(row));
    notify(static_cast<int>(Change::Rows));
}

void Control::clearRows() {
    if (lvRows_.empty() && lvSelected_ == -1) return;
    lvRows_.clear();
    lvSelected_ = -1;
    notify(static_cast<int>(Change::Rows));
}

void Control::setSelectedRow(int r) {
    // -1 clears the selection; any index past the last row fails with error 35600.
    if (r < -1 || r >= static_cast<int>(lvRows_.size())) {
        throw QuarnelError(35600, name_, "Index out of bounds");
    }
    if (lvSelected_ == r) return;
    lvSelected_ = r;
    notify(static_cast<int>(Change::Value));
}

void Control::gridChanged() { notify(static_cast<int>(Change::Grid)); }

// Order of events: the control's key down; then, for character keys, the control's key press
// followed by the form's; then the control's key up and the form's. A key-down handler that sets
// the code to 0 suppresses the press. A press handler that sets ascii to 0 skips the form's press.
// Key up still runs with whatever code is left.
void Control::sendKey(int keyCode, int shift) {
    int code = keyCode;
    if (onKeyDown) onKeyDown(code, shift);
    // Character keys (and Enter, Tab, Escape, Ctrl+letters) also give a key press.
    const bool character = code != 0 && (code < 32 || (code >= 32 && code < 112 && code != keys::Up && code != keys::Down));
    if (character) {
        int ascii = code;
        if (onKeyPress) onKeyPress(ascii);
        if (ascii != 0 && form_.onKeyPress) form_.onKeyPress(ascii);
    }
    if (onKeyUp) onKeyUp(code, shift);
    if (form_.onKeyUp) form_.onKeyUp(code, shift);
}

void Control::click() {
    switch (kind_) {
        case ControlKind::CheckBox: setValue(value_ ? 0 : 1); break;
        case ControlKind::OptionButton:
            // An option button that is already set raises its click directly, because setValue(1)
            // would change nothing and raise nothing. An unset one goes through setValue, which
            // clears its siblings and raises the click.
            if (value_) {
                if (onClick) onClick();
            } else {
                setValue(1);
            }
            break;
        default:
            if (onClick) onClick();
    }
}

}  // namespace quarnel::forms
