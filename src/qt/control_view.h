#pragma once
// One control of a window model on screen. The view shows what the model
// holds (apply), and hands a user's action to the model, which runs the
// window's handlers; the model's answer comes back through apply. While the
// view shows the model, the widget's own signals are ignored, so nothing
// loops back.
#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>

#include "forms/control.h"
#include "forms/ui_host.h"

class QKeyEvent;

namespace quarnel::qt {

class FormView;

class ControlView {
public:
    ControlView(forms::Control& control, FormView& form);
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    forms::Control& control() const { return control_; }
    QWidget* widget() const { return widget_; }

    // Shows one change of the model, or all of it.
    void apply(forms::Change what);
    void applyAll();

    // A key the widget handles itself before the model sees it (the date
    // picker's calendar keys); true when it was taken.
    virtual bool takeKey(const QKeyEvent& /*event*/) { return false; }

    // Where a control inside this one sits, given its design place against
    // this widget's corner (a frame that draws its caption above its
    // contents moves them down, and text laid on its left line off it).
    virtual QRect placeChild(const forms::Control& /*child*/, QRect design) const { return design; }

protected:
    void setWidget(QWidget* widget);
    virtual void applyCaption() {}
    // Width the widget's text needs (labels, check boxes, option buttons,
    // dates): a text wider than its design width in our font is not cut off.
    virtual int textWidth() const { return 0; }
    // The widget's place on screen from the control's place (pixels, in its
    // container's widget); by default as wide as its text needs.
    virtual QRect placeOnScreen(QRect design) const;
    // Value, entries, text, date, nodes, columns, rows or the grid.
    virtual void applyContent(forms::Change /*what*/) {}
    // A user's action goes into the model, unless the widget is only showing
    // what the model holds (then it returns false and does nothing); an error
    // that escapes the model is reported.
    bool fromUser(std::string_view event, const std::function<void()>& action);
    // A user's double click raises the control's double click.
    void raiseDblClick();
    // Shows the model's state again after a user's action (the handlers may
    // have kept or changed what the user did).
    void resync(forms::Change what);
    FormView& form() const { return form_; }
    double dpi() const;

private:
    forms::Control& control_;
    FormView& form_;
    QWidget* widget_ = nullptr;
};

// The view for a control's kind; null for kinds with nothing on screen (the
// image list and the report engine control).
std::unique_ptr<ControlView> makeControlView(forms::Control& control, FormView& form, QWidget* parent);

}  // namespace quarnel::qt
