/*
 * Shows a report document page by page while the engine may still be counting it in the
 * background. The constructor waits briefly, builds the group tree, toolbar and status bar, then
 * polls the document every 100 ms through followRun until counting ends, when the page total, the
 * tree and the current page are refreshed. Paging, the tree, find and drill-down all land in
 * goToPage or showPage, and guarded turns thrown errors into message boxes. Export and print first
 * wait for the whole count and refuse a stopped run. The chosen fit (fit_) is applied again on
 * each page change and viewport resize.
 */
#include "qt/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QTimer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <optional>

#include "common/error.h"
#include "engine/run/report_document.h"
#include "engine/output/report_export.h"
#include "qt/drill_down.h"
#include "qt/qt_text.h"
#include "qt/report_page_view.h"
#include "qt/report_painter.h"
#include "qt/preview_size.h"
#include "qt/reading_wait.h"
#include "qt/window_settings.h"

namespace quarnel::qt {

namespace {

using contract::PreviewSwitch;

constexpr int kPaperMargin = 12;  // pixels of grey around the paper
constexpr int kGroupTreeWidth = 220;
// What a window manager adds around a window (title bar, borders), which
// the screen's room must hold too.
constexpr QSize kFrameAllowance(16, 40);
// Settings key for a size the user chose; hideEvent writes it and openingSize reads it back.
constexpr const char* kSizeKey = "ReportPreview/size";

// Zoom choices; negative data stands for a fit.
constexpr double kFitWidth = -1, kFitPage = -2;

// Maps an export extension to a save-dialog filter, e.g. "xml" becomes "XML file (*.xml)". "htm"
// gives an empty filter, which exportFilters drops because the html entry already covers it.
QString exportFilter(const std::string& ext) {
    if (ext == "pdf") return QStringLiteral("PDF document (*.pdf)");
    if (ext == "xlsx") return QStringLiteral("Excel workbook (*.xlsx)");
    if (ext == "csv") return QStringLiteral("Comma-separated values (*.csv)");
    if (ext == "html") return QStringLiteral("Web page (*.html *.htm)");
    if (ext == "htm") return {};  // listed with html
    return QStringLiteral("%1 file (*.%2)").arg(qtext(ext).toUpper(), qtext(ext));
}

// Export formats, the usual ones first.
QStringList exportFilters() {
    // The engine's formats, ranked by their position in first. Any other format ranks 4, so they
    // tie, and stable_sort keeps the engine's order among them. For example {"csv","txt","pdf"}
    // becomes pdf, csv, txt.
    std::vector<std::string> exts = engine::exportExtensions();
    const std::vector<std::string> first{"pdf", "xlsx", "csv", "html"};
    std::stable_sort(exts.begin(), exts.end(), [&](const std::string& a, const std::string& b) {
        auto rank = [&](const std::string& e) { return std::find(first.begin(), first.end(), e) - first.begin(); };
        return rank(a) < rank(b);
    });
    QStringList filters;
    for (const auto& e : exts) {
        if (QString f = exportFilter(e); !f.isEmpty()) filters << f;
    }
    return filters;
}

// "Web page (*.html *.htm)" -> "html"
QString firstExtensionOf(const QString& filter) {
    // Takes the text between the first "*." and the next space or ")". In "Web page (*.html
    // *.htm)" that gives "html". With no terminator the rest of the string is taken, and with no
    // "*." the result is empty.
    const int star = filter.indexOf(QLatin1String("*."));
    if (star < 0) return {};
    const int end = filter.indexOf(QRegularExpression(QStringLiteral("[ )]")), star);
    return filter.mid(star + 2, end < 0 ? -1 : end - star - 2);
}

QString fileNameOf(const QString& title) {
    QString name = title;
    // Drops characters that file systems commonly reject and collapses whitespace. For example
    // "Sales: Q1" becomes "Sales Q1", and a title left empty becomes "report".
    name.remove(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")));
    name = name.simplified();
    return name.isEmpty() ? QStringLiteral("report") : name;
}

// Busy cursor for a scope. The destructor restores it even when the guarded action throws, because
// it runs during unwinding.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

ReportPreview::ReportPreview(const engine::PreviewRequest& request, QWidget* parent)
    : QMainWindow(parent, Qt::Window), document_(request.document) {
    // Checked before any widget is built. Every member below dereferences document_ without a
    // further check.
    if (!document_) throw QuarnelError(errnum::ObjectVariableNotSet, "Report preview", "The preview was given no report");
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(qtext(request.title));

    view_ = new ReportPageView;
    scroll_ = new QScrollArea;
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    // Lets eventFilter see viewport resizes so a page-width or whole-page fit follows the window.
    scroll_->viewport()->installEventFilter(this);
    connect(view_, &ReportPageView::lineActivated, this, [this](int index) { openLine(index); });

    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("groupTree"));
    tree_->setHeaderHidden(true);
    auto* split = new QSplitter;
    split->addWidget(tree_);
    split->addWidget(scroll_);
    split->setStretchFactor(1, 1);
    split->setSizes({kGroupTreeWidth, 800});
    setCentralWidget(split);
    // A report counted within a blink opens whole, with its page total;
    // a longer one opens on its first page while the rest is counted.
    document_->waitCountedFor(std::chrono::milliseconds(250));
    tree_->setVisible(request.switchOn(PreviewSwitch::GroupTree));
    wantsGroupTree_ = request.switchOn(PreviewSwitch::GroupTree);
    // The group tree needs every group: it is built once the run is counted.
    if (wantsGroupTree_ && !document_->counting()) buildGroupTree();

    buildToolbar(request);
    status_ = new QLabel;
    statusBar()->addPermanentWidget(status_);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("runProgress"));
    // A 0..0 range makes the bar a busy indicator rather than a percentage.
    progress_->setRange(0, 0);  // the total is not known until the count ends
    progress_->setMaximumWidth(160);
    progress_->setTextVisible(false);
    statusBar()->addPermanentWidget(progress_);
    showRecords();

    // Must run before openingSize, which sizes the window from the page's natural size. A failure
    // shows a warning and construction continues.
    guarded([&] { showPage(0); });  // the page's size decides the window's
    openedAt_ = openingSize();
    resize(openedAt_);
    // Reapplied after resize so the scroll area gets all the width left beside the tree.
    if (wantsGroupTree_) split->setSizes({kGroupTreeWidth, openedAt_.width() - kGroupTreeWidth});
    // Set after the resize so the first fit uses the final viewport.
    setFit(Fit::Width);
    scroll_->setFocus();
    // The timer exists only while counting; followRun stops it and deletes it once the count ends.
    if (document_->counting()) {
        follow_ = new QTimer(this);
        follow_->setInterval(100);
        connect(follow_, &QTimer::timeout, this, [this] { followRun(); });
        follow_->start();
    }
    // Runs once at once so the page label, record count and Stop button are right even when no
    // timer was started.
    followRun();
}

ReportPreview::~ReportPreview() {
    // Closing the window stops a count still running; the document (and its
    // thread) go with the last reference.
    if (document_ && document_->counting()) document_->stop();
}

// Pages known so far; while counting this grows between calls.
int ReportPreview::pageCount() const { return document_->pagesSoFar(); }

bool ReportPreview::running() const { return document_->counting(); }

// Stop is disabled at once so a second press does nothing. followRun hides it when the count
// actually ends.
void ReportPreview::stopRun() {
    if (!running()) return;
    document_->stop();
    stop_->setEnabled(false);
    status_->setText(tr("Stopping..."));
}

// Three states: still counting (records and pages so far), stopped (what was read), or complete
// (records only). Counts are grouped by the user's locale.
void ReportPreview::showRecords() {
    const long records = document_->rowsSoFar();
    const QString count = QLocale().toString(static_cast<qlonglong>(records));
    if (document_->counting()) {
        const int pages = pageCount();
        status_->setText(pages == 1 ? tr("%1 records so far, 1 page").arg(count)
                                    : tr("%1 records so far, %2 pages").arg(count, QLocale().toString(pages)));
    } else if (document_->stopped()) {
        status_->setText(tr("Stopped: %1 records on %2 pages read").arg(count, QLocale().toString(pageCount())));
    } else {
        status_->setText(records == 1 ? tr("1 record") : tr("%1 records").arg(count));
    }
}

void ReportPreview::followRun() {
    const bool counting = document_->counting();
    const int pages = pageCount();
    // While counting, the box allows one page past those known, which goToPage may wait for.
    // Example: 4 pages known gives a range of 1..5 and the label "of 4+".
    pageBox_->setRange(1, std::max(1, counting ? pages + 1 : pages));
    pageOf_->setText(counting ? tr(" of %1+ ").arg(pages) : tr(" of %1 ").arg(pages));
    showRecords();
    progress_->setVisible(counting);
    stop_->setVisible(counting);
    if (counting) return;
    // follow_ is non-null only on the first call after counting ends, so the final refresh below
    // runs once.
    if (follow_) {
        follow_->stop();
        follow_->deleteLater();
        follow_ = nullptr;
        if (wantsGroupTree_) buildGroupTree();
        // The widths and the page total are final now.
        guarded([&] {
            // Keeps the current page inside the final total. Example: page_ 7 with 5 pages gives
            // 4, and 0 pages gives 0. The page is fetched again because its widths may have
            // changed with the full count.
            const int at = std::min(page_, std::max(0, pages - 1));
            view_->setPage(document_->page(at));
            page_ = at;
        });
    }
}

namespace {

// One entry of the toolbar, which is built from a table of them in the order
// they show.
struct Tool {
    // How a table entry is put on the toolbar; Separator is also the default for an entry that
    // names no kind.
    enum class Kind {
        Button,        // its icon alone: the tooltip names it and its key
        WordedButton,  // its icon and its words, for the few actions that keep them
        Box,           // a field of its own in place of a button
        MenuItem,      // in a button's menu, its key working with the menu closed
        Separator,
    };
    Kind kind = Kind::Separator;
    // Also becomes the action's objectName, which action() and the stop_ lookup depend on.
    const char* name = nullptr;  // what action() finds it by
    QString text{};
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    QKeySequence key{};
    std::function<void()> run{};
    // The request switch that shows and enables it; none: it is always there.
    std::optional<PreviewSwitch> shownBy{};
    QString tip{};            // in place of "text (key)"
    QWidget* box = nullptr;   // Box: the field
    QMenu* menu = nullptr;    // a button's menu, or the one a MenuItem is in
    const char* themeIcon = nullptr;  // the desktop's icon, where it has one, before the style's
};

// A button's or a menu item's action, its key named in its tooltip; a
// button's menu is set before the button is made, so it opens from an arrow
// of its own.
QAction* actionFor(const Tool& t, QWidget* window) {
    // The style's icon is the fallback when the desktop theme has no icon of that name.
    const QIcon styleIcon = window->style()->standardIcon(t.icon);
    auto* a = new QAction(t.themeIcon ? QIcon::fromTheme(QLatin1String(t.themeIcon), styleIcon) : styleIcon, t.text,
                          window);
    if (!t.key.isEmpty()) {
        a->setShortcut(t.key);
        // Builds a tooltip like "Print (Ctrl+P)", with "..." stripped from the text. An explicit
        // tip, set just after, replaces it.
        a->setToolTip(ReportPreview::tr("%1 (%2)").arg(QString(t.text).remove(QStringLiteral("...")),
                                                       t.key.toString(QKeySequence::NativeText)));
    }
    if (!t.tip.isEmpty()) a->setToolTip(t.tip);
    // A MenuItem's menu is the one that holds it, not a menu of its own, so only other kinds get a
    // menu arrow.
    if (t.menu && t.kind != Tool::Kind::MenuItem) a->setMenu(t.menu);
    // The action is parented to the window, so its shortcut works anywhere in the preview.
    QObject::connect(a, &QAction::triggered, window, t.run);
    return a;
}

}  // namespace

void ReportPreview::buildToolbar(const engine::PreviewRequest& request) {
    QToolBar* bar = addToolBar(tr("Report"));
    bar->setObjectName(QStringLiteral("previewToolbar"));
    bar->setMovable(false);
    // Paging, zoom and find show only their icons (the tooltip names them
    // and their key); the few actions with words keep them.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // The fields are created before the table because the Box entries hold pointers to them.
    pageBox_ = makePageBox();
    pageOf_ = new QLabel(tr(" of %1 ").arg(pageCount()));
    zoomBox_ = makeZoomBox();
    findBox_ = makeFindBox();
    // Print setup, used seldom, waits in the print button's menu.
    auto* printMenu = new QMenu(this);
    const QString esc = QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText);
    auto keyName = [](const QKeySequence& key) { return key.toString(QKeySequence::NativeText); };
    using enum Tool::Kind;
    using enum PreviewSwitch;
    // Order here is the order on the toolbar. An entry whose switch is off is hidden and disabled,
    // so its key is dead too.
    const Tool tools[] = {
        {.kind = Button, .name = "first", .text = tr("First page"), .icon = QStyle::SP_MediaSkipBackward,
         .key = QKeySequence(Qt::CTRL | Qt::Key_Home), .run = [this] { goToPage(0); }, .shownBy = NavigationControls},
        {.kind = Button, .name = "previous", .text = tr("Previous page"), .icon = QStyle::SP_ArrowBack,
         .key = QKeySequence(Qt::Key_PageUp), .run = [this] { goToPage(page_ - 1); }, .shownBy = NavigationControls},
        {.kind = Box, .name = "page", .shownBy = NavigationControls,
         .tip = tr("Page (%1)").arg(keyName(QKeySequence(Qt::CTRL | Qt::Key_G))), .box = pageBox_},
        {.kind = Box, .shownBy = NavigationControls, .box = pageOf_},
        {.kind = Button, .name = "next", .text = tr("Next page"), .icon = QStyle::SP_ArrowForward,
         .key = QKeySequence(Qt::Key_PageDown), .run = [this] { goToPage(page_ + 1); }, .shownBy = NavigationControls},
        {.kind = Button, .name = "last", .text = tr("Last page"), .icon = QStyle::SP_MediaSkipForward,
         .key = QKeySequence(Qt::CTRL | Qt::Key_End), .run = [this] { goToPage(pageCount() - 1); },
         .shownBy = NavigationControls},
        {.kind = Separator},
        {.kind = Box, .name = "zoom", .shownBy = ZoomButton,
         .tip = tr("Zoom (%1, %2)").arg(keyName(QKeySequence::ZoomIn), keyName(QKeySequence::ZoomOut)), .box = zoomBox_},
        {.kind = Box, .name = "findField", .shownBy = SearchButton, .box = findBox_},
        {.kind = Button, .name = "find", .text = tr("Find next"), .icon = QStyle::SP_FileDialogContentsView,
         .key = QKeySequence(QKeySequence::FindNext), .run = [this] { findFromBox(); }, .shownBy = SearchButton},
        {.kind = Separator},
        // Export: the button asks for a file of any format; its menu goes
        // straight to one format.
        {.kind = WordedButton, .name = "export", .text = tr("Export..."), .icon = QStyle::SP_DialogSaveButton,
         .key = QKeySequence(Qt::CTRL | Qt::Key_E), .run = [this] { chooseExportFile(); }, .shownBy = ExportButton,
         .menu = makeExportMenu()},
        {.kind = WordedButton, .name = "print", .text = tr("Print..."), .icon = QStyle::SP_FileIcon,
         .key = QKeySequence(QKeySequence::Print), .run = [this] { print(); }, .shownBy = PrintButton,
         .menu = printMenu, .themeIcon = "document-print"},
        {.kind = MenuItem, .name = "printSetup", .text = tr("Print setup..."), .icon = QStyle::SP_FileDialogDetailedView,
         .key = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), .run = [this] { printSetup(); }, .shownBy = PrintButton,
         .menu = printMenu},
        {.kind = Separator},
        // Stop shows while the run is read (followRun), whatever the request.
        {.kind = WordedButton, .name = "stop", .text = tr("Stop"), .icon = QStyle::SP_BrowserStop,
         .run = [this] { stopRun(); }, .tip = tr("Stop reading the report (%1)").arg(esc)},
        {.kind = WordedButton, .name = "close", .text = tr("Close"), .icon = QStyle::SP_DialogCloseButton,
         .run = [this] { close(); }, .shownBy = CloseButton, .tip = tr("Close (%1)").arg(esc)},
    };

    for (const Tool& t : tools) {
        if (t.kind == Separator) {
            bar->addSeparator();
            continue;
        }
        // addWidget returns the action that controls the field's visibility, so the same switch
        // handling below applies to boxes.
        QAction* a = t.kind == Box ? bar->addWidget(t.box) : actionFor(t, this);
        if (t.kind == Box && !t.tip.isEmpty()) t.box->setToolTip(t.tip);
        if (t.kind == MenuItem) {
            t.menu->addAction(a);
            // Also added to the window so its shortcut fires while the menu is closed.
            addAction(a);
        } else if (t.kind != Box) {
            bar->addAction(a);
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            if (button && t.kind == WordedButton) button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        // Entries without a name, such as the "of N" label, cannot be found by action().
        if (t.name) a->setObjectName(QLatin1String(t.name));
        if (t.shownBy) {
            a->setVisible(request.switchOn(*t.shownBy));
            a->setEnabled(request.switchOn(*t.shownBy));
        }
    }
    // Stop has no switch, so it starts visible; the followRun call at the end of construction
    // hides it unless a count is running.
    stop_ = action(QStringLiteral("stop"));
    bindKeys(request);
}

// Adds window-wide QShortcuts for keys with no toolbar action. A key whose switch is off is not
// bound at all.
void ReportPreview::bindKeys(const engine::PreviewRequest& request) {
    using enum PreviewSwitch;
    // Keys with no button of their own: Ctrl+F and Ctrl+G go to the find
    // and page boxes, the zoom keys step through the zoom choices, and Esc
    // closes the preview like the window's own close box.
    const struct {
        QKeySequence key;
        std::optional<PreviewSwitch> shownBy;
        std::function<void()> run;
    } keys[] = {
        {QKeySequence::Find, SearchButton, [this] {
             findBox_->setFocus(Qt::ShortcutFocusReason);
             findBox_->selectAll();
         }},
        {QKeySequence(Qt::CTRL | Qt::Key_G), NavigationControls, [this] {
             pageBox_->setFocus(Qt::ShortcutFocusReason);
             pageBox_->selectAll();
         }},
        {QKeySequence::ZoomIn, ZoomButton, [this] { stepZoom(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), ZoomButton, [this] { stepZoom(1); }},
        {QKeySequence::ZoomOut, ZoomButton, [this] { stepZoom(-1); }},
        // Esc stops a run still being read; after that it closes the preview.
        {QKeySequence(Qt::Key_Escape), std::nullopt, [this] {
             if (running()) stopRun();
             else close();
         }},
    };
    for (const auto& k : keys) {
        if (k.shownBy && !request.switchOn(*k.shownBy)) continue;
        connect(new QShortcut(k.key, this), &QShortcut::activated, this, k.run);
    }
}

// The box counts from 1 and pages from 0. showPage blocks its signals when setting the value, so
// showing a page does not call goToPage again.
QSpinBox* ReportPreview::makePageBox() {
    auto* box = new QSpinBox;
    box->setObjectName(QStringLiteral("pageNumber"));
    box->setRange(1, std::max(1, pageCount()));
    box->setKeyboardTracking(false);  // jump once the number is complete
    connect(box, &QSpinBox::valueChanged, this, [this](int n) { goToPage(n - 1); });
    return box;
}

QComboBox* ReportPreview::makeZoomBox() {
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("zoom"));
    // Item data is the zoom factor, e.g. 125 becomes 1.25. stepZoom relies on these presets coming
    // first and in ascending order.
    for (int percent : {50, 75, 100, 125, 150, 200}) box->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    box->addItem(tr("Page width"), kFitWidth);
    box->addItem(tr("Whole page"), kFitPage);
    box->setCurrentIndex(box->findData(kFitWidth));
    // activated fires only on user choice, so setCurrentIndex in setZoom and stepZoom does not
    // loop back here.
    connect(box, &QComboBox::activated, this, &ReportPreview::chooseZoom);
    return box;
}

QLineEdit* ReportPreview::makeFindBox() {
    auto* box = new QLineEdit;
    box->setObjectName(QStringLiteral("findText"));
    box->setPlaceholderText(tr("Find text"));
    box->setClearButtonEnabled(true);
    // Room for a word or two of what is looked for, whatever the font.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 18);
    box->setMaximumWidth(box->minimumWidth() * 3 / 2);
    connect(box, &QLineEdit::returnPressed, this, &ReportPreview::findFromBox);
    return box;
}

// Each item is labelled with the filter text before " (", e.g. "PDF document...", and opens the
// save dialog with only that filter.
QMenu* ReportPreview::makeExportMenu() {
    auto* formats = new QMenu(this);
    formats->setObjectName(QStringLiteral("exportFormats"));
    for (const QString& filter : exportFilters()) {
        QAction* a = formats->addAction(filter.left(filter.indexOf(QLatin1String(" ("))) + QStringLiteral("..."));
        connect(a, &QAction::triggered, this, [this, filter] { chooseExportFile(filter); });
    }
    return formats;
}

void ReportPreview::chooseZoom(int index) {
    const double z = zoomBox_->itemData(index).toDouble();
    if (z == kFitWidth) setFit(Fit::Width);
    else if (z == kFitPage) setFit(Fit::Page);
    else setZoom(z);
}

// Steps to the next preset past the current zoom. Example: at 1.0, up skips 0.5, 0.75 and 1.0 and
// lands on 1.25; down from 2.0 stops at 0.75. From a fit of 0.83, up gives 1.0 and down gives
// 0.75. The ends hold, and the 1e-6 slack absorbs rounding in the factor.
void ReportPreview::stepZoom(int by) {
    const double now = view_->zoom();
    int i = 0;
    const int percents = zoomBox_->count() - 2;  // the fits come last
    if (by > 0) {
        while (i < percents - 1 && zoomBox_->itemData(i).toDouble() <= now + 1e-6) ++i;
    } else {
        i = percents - 1;
        while (i > 0 && zoomBox_->itemData(i).toDouble() >= now - 1e-6) --i;
    }
    zoomBox_->setCurrentIndex(i);
    chooseZoom(i);
}

// An empty query only puts focus in the field. Otherwise the count is awaited so the search covers
// every page.
void ReportPreview::findFromBox() {
    const QString text = findBox_->text();
    if (text.isEmpty()) {
        findBox_->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    guarded([&] {
        waitForCount();
        WaitCursor wait;
        if (!findNext(text)) {
            QMessageBox::information(this, windowTitle(), tr("\"%1\" is not in the report.").arg(text));
        }
    });
}

// Outline entries come in document order with a depth. open holds the latest item at each depth.
// Example: levels 0,1,1,0 give A with children B and C, then D. A level that skips depths hangs
// under the deepest open item, and a negative level counts as 0.
void ReportPreview::buildGroupTree() {
    std::vector<QTreeWidgetItem*> open;  // the item of each level above the next entry
    for (const auto& entry : document_->outline()) {
        const auto level = static_cast<std::size_t>(std::max(0, entry.level));
        open.resize(std::min(open.size(), level));
        QTreeWidgetItem* parent = open.empty() ? nullptr : open.back();
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, qtext(entry.text));
        item->setData(0, Qt::UserRole, entry.page);
        open.push_back(item);
    }
    tree_->expandToDepth(0);
    auto jump = [this](QTreeWidgetItem* item) {
        if (item) goToPage(item->data(0, Qt::UserRole).toInt());
    };
    // A click and Enter or double-click both jump to the page stored in the item.
    connect(tree_, &QTreeWidget::itemClicked, this, jump);
    connect(tree_, &QTreeWidget::itemActivated, this, jump);
}

// A null drill clears the predicate, so no line is offered. The predicate captures a raw pointer,
// kept alive by drill_, and each call replaces it.
void ReportPreview::setLineDrill(std::shared_ptr<LineDrill> drill) {
    drill_ = std::move(drill);
    if (!drill_) {
        view_->setLinesLeadSomewhere({});
        return;
    }
    LineDrill* d = drill_.get();
    view_->setLinesLeadSomewhere([d](const engine::PageLine& line) { return d->keyOf(line).has_value(); });
    view_->setToolTip(d->kind() == DrillKind::ItemBinCard ? tr("Double-click an item's line (or Enter) for its bin card")
                                                          : tr("Double-click a document's line (or Enter) for the document"));
    view_->setFocus();
}

bool ReportPreview::openLine(int index) {
    const auto& lines = view_->page().lines;
    // False when there is no drill, the index is off the page, or the line has no key to open.
    if (!drill_ || index < 0 || index >= static_cast<int>(lines.size())) return false;
    const engine::PageLine& line = lines[static_cast<std::size_t>(index)];
    if (!drill_->keyOf(line)) return false;
    // The drill may open a preview that closes this one (same title): keep
    // what it needs for the call.
    const auto drill = drill_;
    // The line is copied because the page it lives in may be replaced or destroyed during open.
    const engine::PageLine chosen = line;
    guarded([&] {
        WaitCursor wait;
        drill->open(chosen);
    });
    return true;
}

// Finds toolbar and menu actions by the name given in the tool table.
QAction* ReportPreview::action(const QString& name) const { return findChild<QAction*>(name); }

void ReportPreview::goToPage(int index) {
    // While counting, one page past those known may be asked for: it waits
    // only for that page.
    index = std::clamp(index, 0, std::max(0, running() ? pageCount() : pageCount() - 1));
    // A zero width means no page was shown yet, e.g. after a failed first showPage, so the same
    // index is tried again.
    if (index == page_ && view_->page().width > 0) return;
    guarded([&] { showPage(index); });
}

void ReportPreview::showPage(int index) {
    // page_ changes only after the page arrives, so a throwing fetch leaves the current page
    // unchanged.
    view_->setPage(document_->page(index));
    page_ = index;
    const QSignalBlocker block(pageBox_);
    // Raised when a page past the known count was shown during counting.
    if (pageBox_->maximum() < index + 1) pageBox_->setMaximum(index + 1);
    pageBox_->setValue(index + 1);
    scroll_->verticalScrollBar()->setValue(0);
    applyFit();
}

void ReportPreview::setZoom(double factor) {
    fit_ = Fit::None;
    // Any explicit zoom ends fitting, so later resizes leave it alone. The preset is selected by
    // the unclamped factor, so only exact preset values select an item.
    view_->setZoom(std::clamp(factor, 0.1, 8.0));
    if (zoomBox_) {
        const int i = zoomBox_->findData(factor);
        if (i >= 0) zoomBox_->setCurrentIndex(i);
    }
}

void ReportPreview::setFit(Fit fit) {
    fit_ = fit;
    applyFit();
}

void ReportPreview::applyFit() {
    const QSizeF natural = view_->naturalSize();
    if (fit_ == Fit::None || natural.width() <= 0 || natural.height() <= 0) return;
    const QSize room = scroll_->maximumViewportSize();
    const double bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The scroll bar's width is always reserved. Example: viewport 900 wide, bar 16, margins 24,
    // page 800 wide gives (900-16-24)/800 = 1.075.
    const double byWidth = (room.width() - bar - 2 * kPaperMargin) / natural.width();
    const double byHeight = (room.height() - 2 * kPaperMargin) / natural.height();
    // A whole-page fit takes the smaller of the two factors, so both sides fit.
    view_->setZoom(std::clamp(fit_ == Fit::Width ? byWidth : std::min(byWidth, byHeight), 0.1, 8.0));
}

QSize ReportPreview::openingSize() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Falls back to the primary screen, then to 900x700 when there is no screen at all.
    const QSize room = screen ? screen->availableGeometry().size() - kFrameAllowance : QSize(900, 700);
    // Width needed beside the page: scroll bar, grey margins, scroll frame, 2 pixels of slack, and
    // the tree with its splitter when shown.
    int beside = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * kPaperMargin + 2 * scroll_->frameWidth() + 2;
    if (wantsGroupTree_) beside += kGroupTreeWidth + style()->pixelMetric(QStyle::PM_SplitterWidth);
    return previewOpeningSize(view_->naturalSize(), beside, room, windowSettings().value(kSizeKey).toSize());
}

void ReportPreview::hideEvent(QHideEvent* event) {
    // Saved only when the user resized the window and it is not maximized or full screen, so a
    // screen-filling size or the automatic size is not remembered.
    if (size() != openedAt_ && !isMaximized() && !isFullScreen()) windowSettings().setValue(kSizeKey, size());
    QMainWindow::hideEvent(event);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) applyFit();
    return QMainWindow::eventFilter(watched, event);
}

bool ReportPreview::findNext(const QString& text) {
    if (text.isEmpty()) return false;
    const std::string needle = text.toStdString();
    // Repeating the same text while on its found page starts at the next page. Otherwise the
    // search starts at the current page.
    const int from = text == lastFound_ && foundPage_ == page_ ? page_ + 1 : page_;
    auto found = document_->findText(needle, from);
    // Wraps to the start once. Example: "x" on page 3 only, searched again from page 3, finds
    // nothing from 4 and then finds 3 again from 0.
    if (!found && from > 0) found = document_->findText(needle, 0);
    if (!found) {
        lastFound_.clear();
        foundPage_ = -1;
        view_->setHighlight({});
        return false;
    }
    lastFound_ = text;
    foundPage_ = *found;
    view_->setHighlight(text);
    if (*found != page_) showPage(*found);
    return true;
}

namespace {

// An output is whole or absent: a stopped run has no whole report to give.
void requireWhole(const engine::ReportDocument& document) {
    if (document.stopped()) throw QuarnelError(engine::kRunStoppedNumber, engine::kEngineSource, engine::kRunStopped);
}

}  // namespace

bool ReportPreview::waitForCount() {
    // Blocks until the count ends, or is stopped, through runWhileShowingStop. followRun then
    // applies the final total and tree.
    if (document_->counting()) runWhileShowingStop([this] { document_->waitCounted(); }, *document_->control());
    followRun();
    return !document_->stopped();
}

void ReportPreview::exportTo(const QString& path) {
    waitForCount();
    requireWhole(*document_);
    WaitCursor wait;
    engine::exportReport(*document_, path.toStdString());
}

// folder is static, so the last export folder is reused by every preview for the rest of the
// session.
void ReportPreview::chooseExportFile(const QString& format) {
    static QString folder = QDir::homePath();
    const QStringList filters = format.isEmpty() ? exportFilters() : QStringList{format};
    QString chosenFilter = filters.value(0);
    // Default name is the cleaned title plus the first filter's extension, e.g. "Sales Q1.pdf".
    QString path = QFileDialog::getSaveFileName(this, tr("Export report"),
                                                QDir(folder).filePath(fileNameOf(windowTitle()) + "." +
                                                                      firstExtensionOf(chosenFilter)),
                                                filters.join(QStringLiteral(";;")), &chosenFilter);
    if (path.isEmpty()) return;
    // A name typed without a suffix gets the extension of the filter picked in the dialog.
    if (QFileInfo(path).suffix().isEmpty()) path += "." + firstExtensionOf(chosenFilter);
    folder = QFileInfo(path).absolutePath();
    guarded([&] {
        exportTo(path);
        statusBar()->showMessage(tr("Exported to %1").arg(QDir::toNativeSeparators(path)), 10000);
    });
}

QPrinter& ReportPreview::printer() {
    // Made once, on first use, with the paper of the page on show. Later print-setup changes stay
    // on it.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setDocName(windowTitle());
        const QPageLayout paper = pageLayoutOf(view_->page());
        // If the full layout is refused, only paper size and orientation are kept.
        if (!printer_->setPageLayout(paper)) {
            printer_->setPageSize(paper.pageSize());
            printer_->setPageOrientation(paper.orientation());
        }
    }
    return *printer_;
}

void ReportPreview::printOn(QPrinter& target) {
    waitForCount();
    requireWhole(*document_);
    WaitCursor wait;
    int first = 0, last = pageCount() - 1;
    // A from-page of 0 means all pages. Example: 10 pages with range 3 to 20 prints indices 2 to
    // 9.
    if (target.printRange() == QPrinter::PageRange && target.fromPage() > 0) {
        first = target.fromPage() - 1;
        last = std::min(last, target.toPage() - 1);
    }
    QPainter painter;
    if (!painter.begin(&target)) {
        throw QuarnelError(errnum::InvalidProcedureCall, "Report preview", "The printer could not be started");
    }
    for (int i = first; i <= last; ++i) {
        // A new sheet only between pages, so none is left blank at the end.
        if (i > first) target.newPage();
        paintPage(painter, document_->page(i), QRectF(0, 0, target.width(), target.height()));
    }
    painter.end();
}

void ReportPreview::print() {
    // The whole-report check runs before the dialog, so a stopped run shows a warning and no print
    // dialog.
    bool whole = false;
    guarded([&] {
        waitForCount();
        requireWhole(*document_);
        whole = true;
    });
    if (!whole) return;
    QPrintDialog dialog(&printer(), this);
    // The dialog's page range is limited to the final total.
    dialog.setMinMax(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() == QDialog::Accepted) guarded([&] { printOn(printer()); });
}

void ReportPreview::printSetup() {
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

// Each handled error becomes a warning box titled with the report. A QuarnelError shows its
// description, and another std::exception shows what() in the local encoding. Other exception
// types pass through.
void ReportPreview::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const QuarnelError& e) {
        QMessageBox::warning(this, windowTitle(), qtext(e.description()));
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace quarnel::qt
