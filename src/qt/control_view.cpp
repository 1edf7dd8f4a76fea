/*
 * Links one model control to its Qt widget. apply switches on the kind of change: visibility,
 * enablement, caption, geometry and cursor are handled here, and everything else goes to the
 * subclass's applyContent. User actions and resyncs go through the owning FormView, which drops
 * actions raised while it is showing the model and reports errors that escape the handlers.
 * makeControlView picks the subclass for each control kind.
 */
#include "qt/control_view.h"

#include <algorithm>

#include "qt/form_view.h"
#include "qt/qt_text.h"
#include "qt/twips.h"
#include "qt/view_kinds.h"

namespace quarnel::qt {

using forms::Change;
using forms::ControlKind;

ControlView::ControlView(forms::Control& control, FormView& form) : control_(control), form_(form) {}

ControlView::~ControlView() = default;

void ControlView::setWidget(QWidget* widget) {
    // Each subclass must call this in its constructor, because apply and placeOnScreen use widget_
    // without a null check.
    widget_ = widget;
    widget_->setObjectName(qtext(control_.name()));
}

double ControlView::dpi() const { return form_.dpi(); }

void ControlView::apply(Change what) {
    switch (what) {
        case Change::Visible: widget_->setVisible(control_.visible()); break;
        case Change::Enabled: widget_->setEnabled(control_.enabled()); break;
        case Change::Caption:
            applyCaption();
            // The new caption may need more width than the design gives, because placeOnScreen
            // widens to textWidth. The place is therefore recomputed, but only for views that
            // measure their text.
            if (textWidth() > 0) apply(Change::Geometry);
            break;
        case Change::Geometry: widget_->setGeometry(placeOnScreen(form_.placeOf(control_))); break;
        case Change::MousePointer:
            if (control_.mousePointer() == forms::kMousePointerHourglass) widget_->setCursor(Qt::WaitCursor);
            else widget_->unsetCursor();
            break;
        case Change::TabIndex:
        case Change::Focus:
        case Change::Loaded: break;  // the form view handles these
        default: applyContent(what); break;
    }
}

void ControlView::applyAll() {
    // Contents come first and Visible last, so the widget is made visible only after its contents,
    // place, state and cursor are set.
    for (Change what : {Change::Entries, Change::Nodes, Change::Columns, Change::Rows, Change::Grid, Change::Value,
                        Change::Text, Change::Date, Change::Caption, Change::Geometry, Change::Enabled,
                        Change::MousePointer, Change::Visible})
        apply(what);
}

QRect ControlView::placeOnScreen(QRect design) const {
    // Placement only ever widens the control. For example, a 60-pixel design width with text
    // needing 85 gives 85, while text needing 40 keeps 60; the corner and height stay as designed.
    design.setWidth(std::max(design.width(), textWidth()));
    return design;
}

bool ControlView::fromUser(std::string_view event, const std::function<void()>& action) {
    return form_.userAction(&control_, event, action);
}

void ControlView::raiseDblClick() {
    fromUser("DblClick", [&] {
        if (control_.onDblClick) control_.onDblClick();
    });
}

// This goes through the form view rather than apply, so the change is shown inside the form's Echo
// and neighbouring list boxes are placed again.
void ControlView::resync(Change what) { form_.apply(&control_, what); }

std::unique_ptr<ControlView> makeControlView(forms::Control& control, FormView& form, QWidget* parent) {
    switch (control.kind()) {
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
        case ControlKind::ListView: return makeListView(control, form, parent);
        case ControlKind::DatePicker: return makeDateView(control, form, parent);
        case ControlKind::TreeView: return makeTreeView(control, form, parent);
        case ControlKind::FlexGrid: return makeGridView(control, form, parent);
        case ControlKind::ImageList:
        case ControlKind::ReportEngine: return nullptr;  // nothing on screen
        default: return makeSimpleView(control, form, parent);
    }
}

}  // namespace quarnel::qt
