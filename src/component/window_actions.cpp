/*
 * Turns driver text such as CONTROL=VALUE or key:CONTROL=KEY into DriverAction values and applies
 * them to a form's controls as a user would. It picks combo, list and list view entries, ticks
 * boxes, sets dates and text, or sends keys. parseCriterion and parseAction split the text. apply
 * routes the action to applySet, which chooses by control kind, or to applyKey, which resolves a
 * key name or code. Each rejection here is an InvalidProcedureCall that names the control and the
 * value.
 */
#include "component/window_actions.h"

#include <cstdint>
#include <set>
#include <sstream>
#include <string_view>

#include "common/datetime.h"
#include "common/error.h"
#include "common/text.h"
#include "entry/run_context.h"
#include "forms/form.h"
#include "reportwindow/frmnewreport.h"
#include "reportwindow/window_layout.h"
#include "suite/data_gateway.h"

namespace quarnel::component {
namespace {

constexpr const char* kDriver = "quarnel";

QuarnelError badInput(const std::string& text) { return QuarnelError(errnum::InvalidProcedureCall, kDriver, text); }

DateTime parseDate(const std::string& text, const std::string& what) {
    auto d = DateTime::parseIso(text);
    // Beyond parsing to a valid date, the text must be exactly ten characters, so any longer or
    // shorter form parseIso might read is refused.
    if (!d || !d->valid() || text.size() != 10) throw badInput(what + " wants a date as YYYY-MM-DD, not '" + text + "'");
    return *d;
}

std::int32_t parseNumber(const std::string& text, const std::string& what) {
    try {
        std::size_t used = 0;
        // used must reach the end, so '12x' fails at 2. '3000000000' parses but exceeds INT32_MAX.
        // stoll's own throws, for no digits or out of range, reach the same message. Leading white
        // space and a sign still pass.
        const long long n = std::stoll(text, &used);
        if (used == text.size() && n >= INT32_MIN && n <= INT32_MAX) return static_cast<std::int32_t>(n);
    } catch (const std::exception&) {
    }
    throw badInput(what + " wants a whole number, not '" + text + "'");
}

// What the item lookup window does when it hands item N back: the item combo
// then holds that one item, chosen.
void putItemBack(forms::Control& combo, std::int32_t itemId) {
    suite::DataGateway gateway;
    gateway.adocon = runContext().connection;
    // The description as the lookup reads it: some suites' aItem has no
    // description column of its own.
    gateway.strtablename = "vwitemdescription";
    const db::Value description = gateway.fnreturnfield("itemdescription", "itemid=" + std::to_string(itemId));
    if (description.isNull()) throw badInput("no item with id " + std::to_string(itemId));
    // The list becomes that one item, selected, so nothing else stays to be chosen.
    combo.clear();
    combo.addItem(description.toText(), itemId);
    combo.setListIndex(0);
}

void setComboBox(forms::Control& c, const std::string& value) {
    for (int i = 0; i < c.listCount(); ++i) {
        // Matching by text comes first, so an entry whose text is literally "-1" or "#5" is chosen
        // before those forms are read as no choice or as item data.
        if (c.listText(i) == value) return c.setListIndex(i);
    }
    if (value == "-1") return c.setListIndex(-1);
    if (value.size() > 1 && value[0] == '#') {
        const std::int32_t data = parseNumber(value.substr(1), "--set " + c.name() + "=#N");
        for (int i = 0; i < c.listCount(); ++i) {
            if (c.itemData(i) == data) return c.setListIndex(i);
        }
        // Only the item combo, whose name is compared without case, may fetch an item that is
        // missing from its list.
        if (equalsIgnoringCase(c.name(), "cboItem")) return putItemBack(c, data);
        throw badInput(c.name() + " has no entry with item data " + std::to_string(data));
    }
    throw badInput(c.name() + " has no entry '" + value + "'");
}

void setListBox(forms::Control& c, const std::string& value) {
    std::set<std::int32_t> wanted;
    std::stringstream items(value);
    // Values are comma-separated item data, with blanks trimmed and empty pieces skipped;
    // duplicates merge in the set, and an empty value clears every selection.
    for (std::string item; std::getline(items, item, ',');) {
        item = std::string(trimBlanks(item));
        if (!item.empty()) wanted.insert(parseNumber(item, "--set " + c.name()));
    }
    // Every wanted value is checked before any selection changes, so a bad value leaves the list
    // as it was.
    for (std::int32_t data : wanted) {
        bool found = false;
        for (int i = 0; i < c.listCount() && !found; ++i) found = c.itemData(i) == data;
        if (!found) throw badInput(c.name() + " has no entry with item data " + std::to_string(data));
    }
    // Each row is set, and unwanted rows are deselected: '3, 7' selects exactly the rows with data
    // 3 and 7.
    for (int i = 0; i < c.listCount(); ++i) c.setSelected(i, wanted.count(c.itemData(i)) != 0);
}

void setListView(forms::Control& c, const std::string& value) {
    if (value.empty() || value == "-1") return c.setSelectedRow(-1);
    // A row's text is the document identifier followed by one blank.
    for (std::size_t r = 0; r < c.rows().size(); ++r) {
        // The trailing blank keeps "12" from matching a row that starts "123 ".
        if (!c.rows()[r].empty() && c.rows()[r][0] == value + " ") return c.setSelectedRow(static_cast<int>(r));
    }
    throw badInput(c.name() + " has no row for document " + value);
}

bool isCharacterKey(int code) {
    // Codes 1 to 31, and 32 to 111 except Up and Down, produce a character; 0 never does.
    return code != 0 && (code < 32 || (code < 112 && code != forms::keys::Up && code != forms::keys::Down));
}

}  // namespace

DriverAction parseAction(DriverAction::Kind kind, const std::string& text) {
    const auto eq = text.find('=');
    // The first '=' splits the text, so the value may itself contain '='; an empty control name is
    // refused, but an empty value is allowed.
    if (eq == std::string::npos || eq == 0) {
        throw badInput(std::string(kind == DriverAction::Kind::Set ? "--set" : "--key") +
                       " wants CONTROL=VALUE, not '" + text + "'");
    }
    return {kind, text.substr(0, eq), text.substr(eq + 1)};
}

void applySet(forms::Form& form, const std::string& control, const std::string& value) {
    forms::Control& c = form[control];
    using K = forms::ControlKind;
    switch (c.kind()) {
        case K::CheckBox:
        case K::OptionButton:
            if (value != "0" && value != "1") throw badInput(c.name() + " takes 0 or 1, not '" + value + "'");
            return c.setValue(value == "1" ? 1 : 0);
        case K::DatePicker: return c.setDate(parseDate(value, "--set " + c.name()));
        case K::ComboBox: return setComboBox(c, value);
        case K::ListBox: return setListBox(c, value);
        case K::ListView: return setListView(c, value);
        case K::TextBox: return c.setText(value);
        default: throw badInput(c.name() + " is a " + std::string(forms::kindName(c.kind())) + " and takes no value");
    }
}

int keyCodeFromName(const std::string& key) {
    if (equalsIgnoringCase(key, "Enter")) return forms::keys::Enter;
    if (equalsIgnoringCase(key, "Tab")) return forms::keys::Tab;
    if (equalsIgnoringCase(key, "Esc") || equalsIgnoringCase(key, "Escape")) return forms::keys::Escape;
    if (equalsIgnoringCase(key, "F3")) return forms::keys::F3;
    // Names are matched without case; anything else must be a number from 0 to 255.
    const std::int32_t code = parseNumber(key, "--key");
    if (code < 0 || code > 255) throw badInput("--key wants a key code from 0 to 255, not " + key);
    return code;
}

void applyKey(forms::Form& form, const std::string& control, const std::string& key) {
    const int code = keyCodeFromName(key);
    // The word form, in any case, targets the form itself: a character key fires KeyPress and then
    // KeyUp, other keys fire only KeyUp, and each fires only when its handler is set.
    if (equalsIgnoringCase(control, "form")) {
        if (isCharacterKey(code) && form.onKeyPress) {
            int ascii = code;
            form.onKeyPress(ascii);
        }
        if (form.onKeyUp) {
            int k = code;
            form.onKeyUp(k, 0);
        }
        return;
    }
    forms::Control& c = form[control];
    form.noteFocus(&c);
    // Focus is noted first; Tab then goes to the host rather than to the control.
    if (code == forms::keys::Tab) return form.host().sendTab();
    // Escape presses the window's cancel button before any control sees it.
    if (code == forms::keys::Escape && dynamic_cast<reportwindow::frmnewReport*>(&form)) {
        return form[reportwindow::kCancelButton].click();
    }
    c.sendKey(code, 0);
}

DriverAction parseCriterion(const std::string& text) {
    constexpr std::string_view keyPrefix = "key:";
    // Only an exact lower-case "key:" prefix makes a key action; any other text is a set.
    if (text.compare(0, keyPrefix.size(), keyPrefix) == 0) {
        return parseAction(DriverAction::Kind::Key, text.substr(keyPrefix.size()));
    }
    return parseAction(DriverAction::Kind::Set, text);
}

void apply(forms::Form& form, const DriverAction& action) {
    if (action.kind == DriverAction::Kind::Set) {
        applySet(form, action.control, action.value);
    } else {
        applyKey(form, action.control, action.value);
    }
}

}  // namespace quarnel::component
