#pragma once
// One control of a window model. A single class carries the state of every
// kind (only the part of its kind is used), so that drivers, the panel printer
// and the Qt binding treat all controls alike.
//
// Event convention: setting a value from code raises that control's event
// exactly as a user's action does, synchronously, and only when the value
// actually changes. Handlers are plain std::function members the window sets.
#include <cassert>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"
#include "forms/flex_grid.h"

namespace quarnel::forms {

class Form;

enum class ControlKind {
    Label, Frame, PictureBox, CheckBox, OptionButton, ComboBox, ListBox, CommandButton,
    TextBox, DatePicker, TreeView, ListView, FlexGrid, ImageList, ReportEngine
};
std::string_view kindName(ControlKind kind);  // "label", "frame", "combo box", ...

struct ListEntry {
    std::string text;
    std::int32_t itemData = 0;
    bool selected = false;  // list box with check boxes: ticked
};

struct TreeNode {
    std::string key;
    std::string text;
    std::string parentKey;  // empty for a root node
    int image = 0;
    int selectedImage = 0;  // 0: none
    bool bold = false;
    bool expanded = false;
};

struct ListViewColumn {
    std::string header;
    int width = 0;  // twips; 0 hides the column
};

struct Geometry {
    int left = 0, top = 0, width = 0, height = 0;
};

class Control {
public:
    Control(Form& form, std::string name, ControlKind kind, Control* container, std::string caption,
            Geometry geometry, std::optional<int> designTabIndex);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // --- identity -------------------------------------------------------
    const std::string& name() const { return name_; }
    ControlKind kind() const { return kind_; }
    Control* container() const { return container_; }  // null: the form itself
    Form& form() const { return form_; }
    bool hasTabIndex() const { return hasTabIndex_; }

    // --- common properties ------------------------------------------------
    bool visible() const { return visible_; }  // the control's own flag
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    int left() const { return geom_.left; }
    int top() const { return geom_.top; }
    int width() const { return geom_.width; }
    int height() const { return geom_.height; }
    void setLeft(int v);
    void setTop(int v);
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int k);  // the platform's rule: see Form::setTabIndex
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int p);
    void setFocus();  // through the host; fails (error 5) when not visible or not enabled
    // Visible on screen: its own flag and every container's.
    bool shown() const;

    // --- check box / option button (0 or 1) ------------------------------
    int value() const { return value_; }
    void setValue(int v);  // raises click on change; an option button set to 1 clears its siblings

    // --- combo box / list box -------------------------------------------
    // Entries still to come: the window hands over a call that fills them
    // (through clear and addItem, leaving no entry selected) and the first
    // use of the entries, the item data or a selection makes it first, once.
    // A list whose entries are still to come has nothing selected, before
    // its fill as after it, so its index (-1) and text ("") and taking away
    // a selection it does not have leave them to come: a report that never
    // shows the list never waits for it. A view that shows the list asks
    // entriesPending() and waits until it is on screen. The call must not
    // throw: it reports its own failure. It runs on the thread that uses the
    // control.
    void setPendingEntries(std::function<void()> fill);
    bool entriesPending() const { return static_cast<bool>(pendingEntries_); }

    const std::vector<ListEntry>& entries() const {
        settleEntries();
        return entries_;
    }
    int listCount() const { return static_cast<int>(entries().size()); }
    int listIndex() const {
        assert(!(pendingEntries_ && listIndex_ != -1) && "entries still to come have nothing selected");
        return listIndex_;
    }
    void setListIndex(int i);  // raises click on change (combo box); -1 clears
    void addItem(std::string text, std::int32_t itemData = 0);
    void clear();              // no event
    std::int32_t itemData(int i) const;
    const std::string& listText(int i) const;
    // Combo box text: the chosen entry's text, "" with none; text box: its text.
    std::string text() const;
    bool selected(int i) const;
    void setSelected(int i, bool s);  // list box: raises item check (with i) on change
    int selCount() const;

    // --- text box -------------------------------------------------------
    void setText(std::string t);  // raises change on change

    // --- date picker ----------------------------------------------------
    const DateTime& date() const { return date_; }
    void setDate(const DateTime& d);  // raises change on change

    // --- tree view ------------------------------------------------------
    const std::vector<TreeNode>& nodes() const { return nodes_; }
    // Adds a node; a key already present fails with error 35602 ("Key is not
    // unique in collection"), an unknown parent with 35601.
    TreeNode& addNode(const std::string& parentKey, const std::string& key, const std::string& text,
                      int image = 0, int selectedImage = 0);
    const TreeNode* findNode(std::string_view key) const;
    TreeNode& node(std::string_view key);  // error 35601 when missing
    void setNodeBold(std::string_view key, bool b);
    void setNodeExpanded(std::string_view key, bool e);
    void clearNodes();
    const std::string& selectedNodeKey() const { return selectedNode_; }
    // Selects a node and raises the node click, as a user's click does.
    void clickNode(std::string_view key);
    void selectNode(std::string_view key);  // no event

    // --- list view ------------------------------------------------------
    const std::vector<ListViewColumn>& columns() const { return lvColumns_; }
    void setColumns(std::vector<ListViewColumn> cols);
    const std::vector<std::vector<std::string>>& rows() const { return lvRows_; }
    void addRow(std::vector<std::string> row);  // first cell is the item text
    void clearRows();
    int selectedRow() const { return lvSelected_; }  // -1: none
    void setSelectedRow(int r);

    // --- flex grid ------------------------------------------------------
    FlexGrid& grid() { return grid_; }
    const FlexGrid& grid() const { return grid_; }
    void gridChanged();  // tell observers the grid was rewritten

    // --- events ---------------------------------------------------------
    std::function<void()> onClick;
    std::function<void()> onChange;
    std::function<void()> onDblClick;
    std::function<void(int item)> onItemCheck;
    std::function<void(const TreeNode&)> onNodeClick;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyCode, int shift)> onKeyUp;

    // A key as the platform delivers it: key down, key press for character
    // keys, key up. Returns the key code the control finally received.
    void sendKey(int keyCode, int shift = 0);
    void click();  // a user's click on a command button, check box or option button

private:
    friend class Form;
    void notify(int what);
    void checkIndex(int i) const;
    void settleEntries() const;

    Form& form_;
    std::string name_;
    ControlKind kind_;
    Control* container_;
    bool hasTabIndex_;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
    Geometry geom_;
    int tabIndex_ = 0;
    int mousePointer_ = 0;

    int value_ = 0;
    std::vector<ListEntry> entries_;
    int listIndex_ = -1;
    // Mutable: reading the entries is what fills them.
    mutable std::function<void()> pendingEntries_;
    std::string text_;
    DateTime date_;
    std::vector<TreeNode> nodes_;
    std::string selectedNode_;
    std::vector<ListViewColumn> lvColumns_;
    std::vector<std::vector<std::string>> lvRows_;
    int lvSelected_ = -1;
    FlexGrid grid_;
};

// Key codes the windows test for.
namespace keys {
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Up = 38;
inline constexpr int Down = 40;
inline constexpr int F3 = 114;
inline constexpr int F4 = 115;
inline constexpr int CtrlD = 4;  // character code of Ctrl+D
}  // namespace keys

}  // namespace quarnel::forms
