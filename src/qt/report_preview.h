#pragma once
// The report preview: a top-level window captioned with the request's title,
// showing one page at a time with paging, zoom, find, export, print and
// print setup, and (when the request asks for it) the tree of groups beside
// the pages. Each request switch shows or hides its own controls. It keeps
// the run's document for as long as it is open and goes away when closed.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

#include "engine/preview_sink.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QProgressBar;
class QTimer;
class QScrollArea;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace quarnel::qt {

class LineDrill;
class ReportPageView;

class ReportPreview : public QMainWindow {
    Q_OBJECT
public:
    explicit ReportPreview(const engine::PreviewRequest& request, QWidget* parent = nullptr);
    ~ReportPreview() override;

    int currentPage() const { return page_; }  // 0 upward
    // The pages known so far: all of them once the run is counted.
    int pageCount() const;
    // The run is still being counted behind the first pages.
    bool running() const;
    // Stops the count (the Stop button, and Esc while it runs): the pages
    // laid out so far stay to be read.
    void stopRun();
    engine::ReportDocument& document() const { return *document_; }
    ReportPageView& pageView() const { return *view_; }

    void goToPage(int index);
    // 1.0 is the printed size; fits follow the window's size.
    void setZoom(double factor);
    enum class Fit { None, Width, Page };
    void setFit(Fit fit);

    // Moves to the next page holding the text (wrapping round to the first
    // page); false when no page holds it.
    bool findNext(const QString& text);

    // Writes the report to path by its extension. Throws QuarnelError.
    void exportTo(const QString& path);
    // Prints the pages in the printer's page range (all when it has none).
    void printOn(QPrinter& printer);

    // The toolbar's actions by object name ("first", "previous", "next",
    // "last", "page", "zoom", "find", "export", "print", "printSetup",
    // "close"); null for an unknown name.
    QAction* action(const QString& name) const;
    QTreeWidget* groupTree() const { return tree_; }

    // Where the report's lines lead (null: nowhere). A double click or Enter
    // on such a line opens it.
    void setLineDrill(std::shared_ptr<LineDrill> drill);
    LineDrill* lineDrill() const { return drill_.get(); }
    // Opens line `index` of the page shown; false when it leads nowhere.
    bool openLine(int index);

protected:
    // A size the user gave the window is what the next preview opens at.
    void hideEvent(QHideEvent* event) override;
    // A fit follows the room the pages have, which settles only once the
    // window's layout has placed the scroll area (after the first show).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(const engine::PreviewRequest& request);
    // The keys with no button of their own.
    void bindKeys(const engine::PreviewRequest& request);
    // The toolbar's fields, and the export button's menu of formats.
    QSpinBox* makePageBox();
    QComboBox* makeZoomBox();
    QLineEdit* makeFindBox();
    QMenu* makeExportMenu();
    // Zoom choice `index` of the zoom box; a step to the next choice up
    // (by > 0) or down from the zoom shown.
    void chooseZoom(int index);
    void stepZoom(int by);
    // Finds the find box's text (the find button, Enter in the box); an
    // empty box takes the focus instead.
    void findFromBox();
    void buildGroupTree();
    // Follows the count: the page total, the records, the progress; once it
    // ends, the page shown again with the final widths and page total.
    void followRun();
    // Waits for a count still running with the "Reading the report" window
    // and its Stop, the windows repainting meanwhile; false when the user
    // stopped it (the pages so far are then all there is).
    bool waitForCount();
    // The page at its printed size across, the screen's height, within the
    // screen's room; or the size the user last left a preview at.
    QSize openingSize() const;
    void showRecords();
    void applyFit();
    void showPage(int index);
    // format: one export filter to offer; empty: all of them.
    void chooseExportFile(const QString& format = {});
    void print();
    void printSetup();
    QPrinter& printer();
    // Runs a user's action; an error it raises is shown to the user.
    void guarded(const std::function<void()>& action);

    std::shared_ptr<engine::ReportDocument> document_;
    int page_ = 0;
    Fit fit_ = Fit::None;
    QString lastFound_;  // the text found last, and its page
    int foundPage_ = -1;
    std::unique_ptr<QPrinter> printer_;
    std::shared_ptr<LineDrill> drill_;

    ReportPageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageOf_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QAction* stop_ = nullptr;
    QTimer* follow_ = nullptr;
    bool wantsGroupTree_ = false;
    QSize openedAt_;
};

}  // namespace quarnel::qt
