#pragma once
// Drives windows on screen. Each window that comes up runs the script given
// for its name once it is shown, inside its modal loop, and is unloaded
// afterwards if the script left it open; a window without a script is
// unloaded at once, so no test waits on a window nobody closes.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "forms/form.h"
#include "qt/form_view.h"
#include "qt/qt_host.h"

namespace quarnel::testing {

using Script = std::function<void(qt::FormView&)>;
using Scripts = std::map<std::string, Script, std::less<>>;

// Runs show() (a form's showModal, or clsQuarnel::Show) with the scripts;
// returns the names of the windows that came up, in order.
inline std::vector<std::string> onScreen(qt::QtHost& host, const Scripts& scripts, const std::function<void()>& show) {
    std::vector<std::string> shown;
    host.onShown = [&](forms::Form& form, qt::FormView& view) {
        shown.push_back(form.name());
        if (auto it = scripts.find(form.name()); it != scripts.end()) it->second(view);
        if (form.loaded()) form.unload();
    };
    show();
    host.onShown = nullptr;
    return shown;
}

template <class W>
W* widgetOf(const qt::FormView& view, const char* name) {
    auto* w = view.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A user's mouse click on the tree node with that key (its parents opened).
inline void clickTreeNode(QTreeWidget* tree, const std::string& key) {
    const QString wanted = QString::fromStdString(key);
    QTreeWidgetItemIterator it(tree);
    for (; *it && (*it)->data(0, Qt::UserRole).toString() != wanted; ++it) {
    }
    ASSERT_TRUE(*it) << "no node " << key;
    for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) p->setExpanded(true);
    tree->scrollToItem(*it);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
}

struct Answered {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next message box with the button and notes what it showed. It
// looks for the box on every turn of the event loop (the window may process
// events before it shows one), for a few seconds at the most.
inline void answerNextBox(QMessageBox::StandardButton button, Answered& seen, int turnsLeft = 5000) {
    QTimer::singleShot(turnsLeft > 4000 ? 0 : 1, [button, &seen, turnsLeft] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (turnsLeft > 0) answerNextBox(button, seen, turnsLeft - 1);
            else ADD_FAILURE() << "no message box came up";
            return;
        }
        seen = {box->windowTitle(), box->text(), box->icon()};
        box->button(button)->click();
    });
}

}  // namespace quarnel::testing
