// The windows as a person sees them, after our font and at the scale factor
// the run was started with (ctest runs this at 1, 1.25, 1.5 and 2): on every
// node of the demo catalogue and in the item lookup, every visible label,
// caption, check box, option, button and date shows its whole text, nothing
// is cut by the control holding it, no frame's line runs through any text
// (its own caption's, what it holds, or what lies beside it), and no two
// controls overlap except where the design lays one over a frame's edge (the
// frame's line then passes below it).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "entry/cls_quarnel.h"
#include "qt/cut_text_tips.h"
#include "qt/etched_frame.h"
#include "qt/node_pictures.h"
#include "qt/on_screen.h"
#include "qt/twips.h"
#include "support/report_window_fixture.h"

namespace quarnel {
namespace {

using forms::ControlKind;
using testing::clickTreeNode;
using testing::widgetOf;
using Faults = std::vector<std::string>;

QString plain(QString text) { return text.remove(QLatin1Char('&')); }

QRect inWindow(const QWidget* w, const QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

bool isAncestor(const QWidget* a, const QWidget* b) {
    for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
        if (p == a) return true;
    return false;
}

// A control laid over a frame's edge, above the frame and clear of its line.
bool laidOverEdge(const QWidget* frameWidget, const QWidget* other) {
    const auto* frame = dynamic_cast<const qt::EtchedFrame*>(frameWidget);
    if (!frame || other->parentWidget() != frame->parentWidget()) return false;
    const QObjectList& order = frame->parentWidget()->children();
    if (order.indexOf(const_cast<QWidget*>(other)) < order.indexOf(const_cast<qt::EtchedFrame*>(frame))) return false;
    const QRect line = frame->borderRect().translated(frame->pos());
    return other->geometry().bottom() < line.top();
}

std::string name(const QWidget* w) { return w->objectName().toStdString(); }

// Where a frame draws its etched lines, in the window: each line is two
// pixels wide (the dark one and the light one beside it). The top line
// leaves a gap for the caption.
std::vector<QRect> frameLines(const qt::EtchedFrame& frame, const QWidget* window) {
    const QRect b = frame.borderRect();
    const QRect caption = frame.captionRect();
    constexpr int w = qt::kEtchedLineWidth;
    std::vector<QRect> lines{QRect(b.left(), b.bottom(), b.width() + 1, w), QRect(b.left(), b.top(), w, b.height() + 1),
                             QRect(b.right(), b.top(), w, b.height() + 1)};
    if (caption.isEmpty()) {
        lines.emplace_back(b.left(), b.top(), b.width() + 1, w);
    } else {
        lines.emplace_back(QPoint(b.left(), b.top()), QPoint(caption.left() - 1, b.top() + w - 1));
        lines.emplace_back(QPoint(caption.right() + 1, b.top()), QPoint(b.right() + w - 1, b.top() + w - 1));
    }
    const QPoint at = frame.mapTo(window, QPoint(0, 0));
    for (QRect& line : lines) line.translate(at);
    return lines;
}

bool showsText(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::CommandButton:
        case ControlKind::DatePicker:
        case ControlKind::ComboBox:
        case ControlKind::TextBox: return true;
        default: return false;
    }
}

// Every place text is drawn, with whose it is: the text controls, and each
// frame's caption.
std::vector<std::pair<const QWidget*, QRect>> textPlaces(const qt::FormView& view) {
    std::vector<std::pair<const QWidget*, QRect>> places;
    for (const auto& control : view.form().controls()) {
        const qt::ControlView* cv = view.viewOf(*control);
        if (!cv || !cv->widget()->isVisibleTo(&view)) continue;
        const QWidget* w = cv->widget();
        if (const auto* f = dynamic_cast<const qt::EtchedFrame*>(w); f && !f->title().isEmpty())
            places.emplace_back(w, f->captionRect().translated(w->mapTo(&view, QPoint(0, 0))));
        else if (control->kind() == ControlKind::CheckBox || control->kind() == ControlKind::OptionButton)
            places.emplace_back(w, QRect(w->mapTo(&view, QPoint(0, 0)), w->sizeHint().boundedTo(w->size())));  // box and text
        else if (showsText(control->kind()) && !(control->kind() == ControlKind::Label && qobject_cast<const QLabel*>(w)->text().isEmpty()))
            places.emplace_back(w, inWindow(w, &view));
    }
    return places;
}

// A frame's line running through text, the frame's own or another's, held
// by the frame or lying beside it.
Faults linesThroughText(const qt::FormView& view) {
    Faults faults;
    const auto texts = textPlaces(view);
    for (const auto& control : view.form().controls()) {
        const qt::ControlView* cv = view.viewOf(*control);
        const auto* frame = cv ? dynamic_cast<const qt::EtchedFrame*>(cv->widget()) : nullptr;
        if (!frame || !frame->isVisibleTo(&view)) continue;
        for (const QRect& line : frameLines(*frame, &view)) {
            for (const auto& [owner, place] : texts) {
                if (line.intersects(place))
                    faults.push_back(name(frame) + "'s line runs through " + (owner == frame ? "its caption" : name(owner)));
            }
        }
    }
    return faults;
}

// Everything wrong with the window as drawn now.
Faults layoutFaults(const qt::FormView& view) {
    Faults faults;
    std::vector<const QWidget*> shown;
    for (const auto& control : view.form().controls()) {
        const qt::ControlView* cv = view.viewOf(*control);
        if (!cv || !cv->widget()->isVisibleTo(&view)) continue;
        const QWidget* w = cv->widget();
        shown.push_back(w);
        const QFontMetrics fm = w->fontMetrics();
        auto fault = [&](const std::string& what) { faults.push_back(name(w) + ": " + what); };
        auto textFits = [&](int needed, const QString& text) {
            if (needed > w->width())
                fault("\"" + text.toStdString() + "\" needs " + std::to_string(needed) + " px, has " + std::to_string(w->width()));
            if (fm.height() > w->height()) fault("text " + std::to_string(fm.height()) + " px high in " + std::to_string(w->height()));
        };
        switch (control->kind()) {
            case ControlKind::Label:
                if (auto* l = qobject_cast<const QLabel*>(w); !l->text().isEmpty()) textFits(l->sizeHint().width(), l->text());
                break;
            case ControlKind::CheckBox:
            case ControlKind::OptionButton:
                textFits(w->sizeHint().width(), static_cast<const QAbstractButton*>(w)->text());
                break;
            case ControlKind::CommandButton: {
                const QString text = plain(static_cast<const QAbstractButton*>(w)->text());
                textFits(fm.horizontalAdvance(text) + 4, text);
                break;
            }
            case ControlKind::DatePicker: textFits(w->sizeHint().width(), static_cast<const QDateEdit*>(w)->text()); break;
            case ControlKind::Frame: {
                const auto* f = static_cast<const qt::EtchedFrame*>(w);
                if (f->title().isEmpty()) break;
                if (f->captionRect().right() >= f->width()) fault("caption cut");
                break;
            }
            default: break;
        }
        // Cut by a control holding it (a holder that draws nothing shows no
        // cut of its own; what it holds is looked at instead).
        if (const auto* holder = qobject_cast<const QFrame*>(w);
            holder && control->kind() == ControlKind::PictureBox && holder->frameShape() == QFrame::NoFrame)
            continue;
        const QRect mine = inWindow(w, &view);
        for (const QWidget* p = w->parentWidget(); p && p != &view; p = p->parentWidget()) {
            if (!inWindow(p, &view).contains(mine)) fault("cut by " + name(p));
        }
    }
    // Overlaps.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const QWidget* a = shown[i];
            const QWidget* b = shown[j];
            if (isAncestor(a, b) || isAncestor(b, a)) continue;
            if (!inWindow(a, &view).intersects(inWindow(b, &view))) continue;
            if (laidOverEdge(a, b) || laidOverEdge(b, a)) continue;
            faults.push_back(name(a) + " overlaps " + name(b));
        }
    }
    // A frame's caption never runs under what it holds, nor its lines through any text.
    for (const QWidget* w : shown) {
        const auto* f = dynamic_cast<const qt::EtchedFrame*>(w);
        if (!f) continue;
        for (const QWidget* c : shown) {
            if (c->parentWidget() == f && c->geometry().intersects(f->captionRect()))
                faults.push_back(name(f) + "'s caption runs under " + name(c));
        }
    }
    const Faults crossed = linesThroughText(view);
    faults.insert(faults.end(), crossed.begin(), crossed.end());
    return faults;
}

std::string joined(const Faults& faults) {
    std::string out;
    for (const auto& f : faults) out += "\n  " + f;
    return out;
}

class WindowLayout : public testing::ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        setUiHost(screen);
    }
    std::vector<std::string> show(const testing::Scripts& scripts, const testing::WindowContext& context = {}) {
        return testing::onScreen(screen, scripts, [&] { open(context); });
    }
    qt::QtHost screen;
};

TEST_F(WindowLayout, EveryNodeAndTheItemLookupShowWholeTextsAndNoOverlaps) {
    std::vector<std::string> visited;
    show({{"frmnewReport",
           [&](qt::FormView& view) {
               auto* tree = widgetOf<QTreeWidget>(view, "tvwReport");
               EXPECT_EQ(layoutFaults(view), Faults{}) << "loaded" << joined(layoutFaults(view));
               for (const auto& node : window()["tvwReport"].nodes()) {
                   clickTreeNode(tree, node.key);
                   visited.push_back(node.key);
                   const Faults faults = layoutFaults(view);
                   EXPECT_TRUE(faults.empty()) << node.key << joined(faults);
                   // The summary's options too, where the node has them.
                   if (window()["chksummary"].shown()) {
                       window()["chksummary"].setValue(1);
                       const Faults summary = layoutFaults(view);
                       EXPECT_TRUE(summary.empty()) << node.key << " with the summary" << joined(summary);
                   }
               }
               clickTreeNode(tree, "GbincardAudit");
               QTest::mouseClick(widgetOf<QPushButton>(view, "cmdBarcode"), Qt::LeftButton);
           }},
          {"FrmFetch", [&](qt::FormView& view) {
               EXPECT_EQ(layoutFaults(view), Faults{}) << "lookup" << joined(layoutFaults(view));
               auto* text = widgetOf<QLineEdit>(view, "txtFetch");
               QTest::keyClicks(text, "Oil");
               QTest::keyClick(text, Qt::Key_Return);
               EXPECT_EQ(layoutFaults(view), Faults{}) << "lookup with items" << joined(layoutFaults(view));
           }}});
    EXPECT_GT(visited.size(), 30u);
    EXPECT_TRUE(procedures().empty());
}

// What the lists show: the category list about ten rows where the panel has
// room (down to the next control below it where it has not), the
// transaction list's columns as wide as what they hold, and a tooltip with
// the whole text of a tree node that is cut.
TEST_F(WindowLayout, ListsShowWhatTheyHold) {
    show({{"frmnewReport", [&](qt::FormView& view) {
        auto* tree = widgetOf<QTreeWidget>(view, "tvwReport");
        auto* categories = widgetOf<QListWidget>(view, "lstcate");
        const int row = categories->sizeHintForRow(0);
        clickTreeNode(tree, "serialitemstock");  // nothing below the list
        EXPECT_GE(categories->height(), 10 * row) << "rows shown: " << categories->height() / row;
        clickTreeNode(tree, "Itemstock");  // the brand row below it
        const QWidget* brand = widgetOf<QWidget>(view, "cbobrand");
        EXPECT_GT(categories->height(), qt::pixelRect(window()["lstcate"], view.dpi()).height());
        EXPECT_LT(categories->geometry().bottom(), brand->geometry().top());

        window()["DtpTransFrom"].setDate({2024, 3, 1});
        clickTreeNode(tree, "GoodsArr");
        auto* list = widgetOf<QTreeWidget>(view, "lvwTrans");
        ASSERT_GT(list->topLevelItemCount(), 0);
        for (int c = 0; c < list->columnCount(); ++c) {
            if (list->isColumnHidden(c)) continue;
            EXPECT_GE(list->columnWidth(c), static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(c)) << "column " << c;
        }

        // A report name cut by the tree reads whole in its tooltip; one that
        // fits has none.
        QTreeWidgetItem *longest = nullptr, *shortest = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (!longest || (*it)->text(0).size() > longest->text(0).size()) longest = *it;
            if (!shortest || (*it)->text(0).size() < shortest->text(0).size()) shortest = *it;
        }
        ASSERT_NE(longest, nullptr);
        tree->scrollToItem(shortest);
        EXPECT_EQ(qt::cutTextTip(*tree, tree->indexFromItem(shortest)), QString());
        tree->scrollToItem(longest);
        tree->resize(tree->visualRect(tree->indexFromItem(longest)).left() + 40, tree->height());
        EXPECT_EQ(qt::cutTextTip(*tree, tree->indexFromItem(longest)), longest->text(0));
    }}});
}

// A report sheet for every report, chosen or not; a folder for the root and
// the categories, chosen or not.
TEST_F(WindowLayout, ReportsShowASheetAndCategoriesAFolder) {
    show({{"frmnewReport", [&](qt::FormView& view) {
        auto* tree = widgetOf<QTreeWidget>(view, "tvwReport");
        const int size = tree->iconSize().width();
        const QImage folder = qt::nodePicture(1, size).toImage();
        const QImage sheet = qt::nodePicture(2, size).toImage();
        clickTreeNode(tree, "Itemstock");
        int reports = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const bool report = (*it)->parent() && (*it)->parent()->parent();
            reports += report;
            for (auto mode : {QIcon::Normal, QIcon::Selected}) {
                const QImage shown = (*it)->icon(0).pixmap(size, mode).toImage();
                EXPECT_EQ(shown, report ? sheet : folder) << (*it)->text(0).toStdString() << " mode " << mode;
            }
        }
        EXPECT_GT(reports, 30);
    }}});
}

TEST_F(WindowLayout, AUserWithoutReportRightsReadsWhomToAsk) {
    testing::WindowContext noRights;
    noRights.user = 2;
    bool seen = false;
    show({{"frmnewReport", [&](qt::FormView& view) {
             auto* line = widgetOf<QLabel>(view, "noReportsGranted");
             EXPECT_TRUE(line->isVisibleTo(&view));
             EXPECT_NE(line->text().indexOf("administrator"), -1);
             seen = true;
         }}},
         noRights);
    EXPECT_TRUE(seen);
    show({{"frmnewReport", [&](qt::FormView& view) {
        EXPECT_FALSE(widgetOf<QLabel>(view, "noReportsGranted")->isVisibleTo(&view));
    }}});
}

// The window comes back at the size the user left it, and what it gained
// goes to the tree and the criteria panel alike; the buttons keep to the
// bottom right corner.
TEST_F(WindowLayout, TheWindowRemembersItsSizeAndSharesWhatItGains) {
    QSize designed, left;
    show({{"frmnewReport", [&](qt::FormView& view) {
        designed = view.size();
        auto* tree = widgetOf<QWidget>(view, "tvwReport");
        auto* panel = widgetOf<QWidget>(view, "pctcriterias");
        auto* close = widgetOf<QWidget>(view, "cmdCancel");
        const QRect treeBefore = tree->geometry(), panelBefore = panel->geometry();
        const int fromCorner = view.width() - close->geometry().right();
        const QSize room = view.screen()->availableGeometry().size();
        if (room.width() < designed.width() + 40 || room.height() < designed.height() + 60)
            GTEST_SKIP() << "the screen cannot hold the window grown";
        view.resize(designed + QSize(40, 60));
        QApplication::processEvents();
        EXPECT_EQ(tree->width(), treeBefore.width() + 20);
        EXPECT_EQ(panel->width(), panelBefore.width() + 20);
        EXPECT_EQ(panel->x(), panelBefore.x() + 20);
        EXPECT_EQ(tree->height(), treeBefore.height() + 60);
        EXPECT_EQ(view.width() - close->geometry().right(), fromCorner);
        EXPECT_EQ(layoutFaults(view), Faults{}) << joined(layoutFaults(view));
        left = view.size();
    }}});
    if (left.isEmpty()) return;
    QSize again;
    show({{"frmnewReport", [&](qt::FormView& view) { again = view.size(); }}});
    EXPECT_EQ(again, left);
    EXPECT_NE(left, designed);
    QSettings(QSettings::IniFormat, QSettings::UserScope, "quarnel", "windows").clear();
}

}  // namespace
}  // namespace quarnel
