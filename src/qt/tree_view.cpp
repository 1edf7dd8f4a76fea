// The tree view: nodes with keys, bold and expanded flags, and the two
// pictures of the image list: a folder for the root and the categories, a
// report sheet for every report (chosen or not). A user who may run no
// report reads why in the tree's place, and a name too long for the tree
// shows whole in its tooltip.
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>
#include <map>
#include <unordered_map>

#include "qt/cut_text_tips.h"
#include "qt/form_view.h"
#include "qt/node_pictures.h"
#include "qt/qt_text.h"
#include "qt/twips.h"
#include "qt/view_kinds.h"

namespace quarnel::qt {

using forms::Change;
using forms::Control;

namespace {

// Remembers which node was current when the mouse went down, so that a click
// on the node already chosen raises the node click again, as the platform's
// tree does (a click on another node raises it through the change of node).
class NodeTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    QTreeWidgetItem* currentAtPress = nullptr;
    QLabel* noReports = nullptr;  // over the tree's area while it holds no report

protected:
    void mousePressEvent(QMouseEvent* event) override {
        currentAtPress = currentItem();
        QTreeWidget::mousePressEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QTreeWidget::resizeEvent(event);
        if (noReports) noReports->setGeometry(viewport()->geometry().adjusted(4, 4, -4, -4));
    }
};

// Pictures of the image list: 1 a closed folder, 2 a report sheet.
constexpr int kFolderPicture = 1;
constexpr int kReportPicture = 2;

std::string keyOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toString().toStdString(); }

class TreeView : public ControlView {
public:
    TreeView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        tree_ = new NodeTree(parent);
        tree_->setHeaderHidden(true);
        tree_->setColumnCount(1);
        iconSize_ = twipsToPixels(240, dpi());
        tree_->setIconSize(QSize(iconSize_, iconSize_));
        addCutTextTips(*tree_);
        tree_->noReports = new QLabel(
            QObject::tr("No reports are granted to you.\nAsk the suite's administrator for the report rights you need."),
            tree_);
        tree_->noReports->setObjectName(QStringLiteral("noReportsGranted"));
        tree_->noReports->setWordWrap(true);
        tree_->noReports->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        tree_->noReports->setTextFormat(Qt::PlainText);
        tree_->noReports->hide();
        QObject::connect(tree_, &QTreeWidget::currentItemChanged, tree_, [this](QTreeWidgetItem* item) {
            if (item) clickNode(item);
        });
        QObject::connect(tree_, &QTreeWidget::itemClicked, tree_, [this](QTreeWidgetItem* item) {
            if (item == tree_->currentAtPress) clickNode(item);
        });
        QObject::connect(tree_, &QTreeWidget::itemExpanded, tree_,
                         [this](QTreeWidgetItem* item) { setExpanded(item, true); });
        QObject::connect(tree_, &QTreeWidget::itemCollapsed, tree_,
                         [this](QTreeWidgetItem* item) { setExpanded(item, false); });
        setWidget(tree_);
    }

protected:
    void applyContent(Change what) override {
        if (what == Change::Nodes) applyNodes();
        if (what == Change::Nodes || what == Change::Value) applyCurrent();
    }

private:
    void clickNode(QTreeWidgetItem* item) {
        const std::string key = keyOf(item);
        fromUser("NodeClick", [&] { control().clickNode(key); });
    }

    void setExpanded(QTreeWidgetItem* item, bool expanded) {
        const std::string key = keyOf(item);
        fromUser("Expand", [&] { control().setNodeExpanded(key, expanded); });
    }

    // Rebuilt only when the nodes themselves changed; a new text, picture,
    // bold or expanded flag is shown on the items already there.
    bool sameNodes() const {
        const auto& nodes = control().nodes();
        if (nodes.size() != items_.size()) return false;
        for (const auto& node : nodes) {
            auto it = items_.find(node.key);
            if (it == items_.end()) return false;
            const QTreeWidgetItem* parent = it->second->parent();
            if ((parent ? keyOf(parent) : std::string()) != node.parentKey) return false;
        }
        return true;
    }

    void applyNodes() {
        const auto& nodes = control().nodes();
        if (!sameNodes()) {
            tree_->clear();
            items_.clear();
            for (const auto& node : nodes) {
                auto parent = items_.find(node.parentKey);
                auto* item = parent == items_.end() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parent->second);
                item->setData(0, Qt::UserRole, qtext(node.key));
                items_[node.key] = item;
            }
        }
        bool anyReport = false;
        for (const auto& node : nodes) {
            QTreeWidgetItem* item = items_.at(node.key);
            item->setText(0, qtext(node.text));
            QFont font = tree_->font();
            font.setBold(node.bold);
            item->setFont(0, font);
            // A node two levels down is a report: the sheet shows what it is
            // before it is chosen, and a category keeps its folder when chosen.
            const bool report = item->parent() && item->parent()->parent();
            anyReport = anyReport || report;
            if (node.image == 0) item->setIcon(0, {});
            else item->setIcon(0, iconFor(report ? kReportPicture : kFolderPicture, 0));
            item->setExpanded(node.expanded);
        }
        tree_->noReports->setGeometry(tree_->viewport()->geometry().adjusted(4, 4, -4, -4));
        tree_->noReports->setVisible(!anyReport);
    }

    const QIcon& iconFor(int image, int selectedImage) {
        auto [it, added] = icons_.try_emplace({image, selectedImage});
        if (added) it->second = nodeIcon(image, selectedImage, iconSize_);
        return it->second;
    }

    void applyCurrent() {
        auto it = items_.find(control().selectedNodeKey());
        tree_->setCurrentItem(it == items_.end() ? nullptr : it->second);
    }

    NodeTree* tree_;
    int iconSize_;
    std::unordered_map<std::string, QTreeWidgetItem*> items_;
    std::map<std::pair<int, int>, QIcon> icons_;
};

}  // namespace

std::unique_ptr<ControlView> makeTreeView(Control& c, FormView& f, QWidget* parent) {
    return std::make_unique<TreeView>(c, f, parent);
}

}  // namespace quarnel::qt
