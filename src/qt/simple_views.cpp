// Labels, frames, picture boxes, check boxes, option buttons, command buttons
// and text boxes.
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "qt/etched_frame.h"
#include "qt/form_view.h"
#include "qt/qt_text.h"
#include "qt/suite_palette.h"
#include "qt/twips.h"
#include "qt/view_kinds.h"
#include "qt/window_design.h"

namespace quarnel::qt {

using forms::Change;
using forms::Control;

namespace {

// A label's "&" letter moves the focus to the control after the label in the
// window's tab order, which the window arranges so that each label comes just
// before the control beside it. Being its own buddy makes the label show and
// grab its mnemonic; the shortcut is then routed to that control.
class MnemonicLabel : public QLabel {
public:
    MnemonicLabel(QWidget* parent, std::function<void()> onMnemonic)
        : QLabel(parent), onMnemonic_(std::move(onMnemonic)) {
        setTextFormat(Qt::PlainText);
        setBuddy(this);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Shortcut) {
            onMnemonic_();
            return true;
        }
        return QLabel::event(e);
    }

private:
    std::function<void()> onMnemonic_;
};

class LabelView : public ControlView {
public:
    LabelView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        label_ = new MnemonicLabel(parent, [this] { form().focusAfter(control()); });
        // Opaque, as the platform's labels are: a label laid over a frame's
        // caption hides it instead of mixing the two texts.
        label_->setAutoFillBackground(true);
        const DesignStyle style = designStyleOf(c);
        label_->setAlignment((style.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        if (style.bold) {
            QFont font = label_->font();
            font.setBold(true);
            label_->setFont(font);
        }
        const auto colours = paintedColours(c.form());
        if (style.heading && colours) {
            QPalette palette = label_->palette();
            palette.setColor(QPalette::WindowText, colourOf(colours->headingFore));
            label_->setPalette(palette);
        }
        setWidget(label_);
    }

protected:
    void applyCaption() override { label_->setText(qtext(control().caption())); }
    int textWidth() const override { return label_->sizeHint().width(); }
    // A label with a text is as high as its line, and a left-aligned one as
    // wide as its text: the rest of its design place is blank and, opaque,
    // would cover the controls beside and below it.
    QRect placeOnScreen(QRect design) const override {
        if (label_->text().isEmpty()) return design;
        design.setHeight(label_->sizeHint().height());
        if (!(label_->alignment() & Qt::AlignHCenter)) design.setWidth(textWidth());
        else design.setWidth(std::max(design.width(), textWidth()));
        return design;
    }

private:
    QLabel* label_;
};

// The controls a container holds, as the model places them.
template <class Visit>
void eachContent(const Control& container, Visit visit) {
    for (const auto& c : container.form().controls())
        if (c->container() == &container) visit(*c);
}

class FrameView : public ControlView {
public:
    FrameView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        box_ = new EtchedFrame(parent);
        box_->setTitle(qtext(c.caption()));
        // Lifted by the caption's band when its own controls sit in it.
        const int band = box_->captionBand();
        int highest = band;
        eachContent(c, [&](const Control& inside) { highest = std::min(highest, twipsToPixels(inside.top(), dpi())); });
        lift_ = band > 0 && highest < band ? band - highest : 0;
        setWidget(box_);
    }

    QRect placeChild(const Control& child, QRect design) const override {
        design.translate(0, lift_);
        // The etched line is two pixels wide: text the design lays on it
        // moves just clear of it, everything else keeps its place.
        if (design.left() < kEtchedLineWidth && child.kind() == forms::ControlKind::Label)
            design.moveLeft(kEtchedLineWidth + 1);
        return design;
    }

protected:
    void applyCaption() override { box_->setTitle(qtext(control().caption())); }
    QRect placeOnScreen(QRect design) const override { return design.adjusted(0, -lift_, 0, 0); }

private:
    EtchedFrame* box_;
    int lift_ = 0;
};

// The criteria panel shows its edge; a picture box inside another only holds
// controls, so it draws nothing and is as tall as they need.
class PictureView : public ControlView {
public:
    PictureView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        auto* frame = new QFrame(parent);
        nested_ = c.container() != nullptr;
        frame->setFrameStyle(nested_ ? QFrame::NoFrame : (QFrame::StyledPanel | QFrame::Sunken));
        setWidget(frame);
    }

protected:
    QRect placeOnScreen(QRect design) const override {
        if (!nested_) return design;
        eachContent(control(), [&](const Control& inside) {
            const int bottom = twipsToPixels(inside.top() + inside.height(), dpi());
            design.setHeight(std::max(design.height(), bottom));
        });
        return design;
    }

private:
    bool nested_ = false;
};

// A check box or option button answers a click anywhere on it, not only on
// its box and text, as the platform's buttons do.
template <class Button>
class WholeAreaButton : public Button {
public:
    using Button::Button;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A check box, or an option button. Option buttons of one container form one
// group in the model, which clears the others; the widgets leave that to it
// (a second click on a chosen option keeps it chosen and raises its click).
class ToggleView : public ControlView {
public:
    ToggleView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        if (c.kind() == forms::ControlKind::OptionButton) {
            auto* option = new WholeAreaButton<QRadioButton>(parent);
            option->setAutoExclusive(false);
            button_ = option;
        } else {
            button_ = new WholeAreaButton<QCheckBox>(parent);
        }
        QObject::connect(button_, &QAbstractButton::clicked, button_, [this] {
            if (fromUser("Click", [&] { control().click(); })) resync(Change::Value);
        });
        setWidget(button_);
    }

protected:
    void applyCaption() override { button_->setText(qtext(control().caption())); }
    int textWidth() const override { return button_->sizeHint().width(); }
    void applyContent(Change what) override {
        if (what == Change::Value) button_->setChecked(control().value() != 0);
    }

    // As high as its line, about the design's middle, so stacked boxes do not
    // run into each other; as wide as its text needs up to the room it has
    // (to the next control on its right or its container's edge), the text
    // a little smaller where even that is too narrow.
    QRect placeOnScreen(QRect design) const override {
        const QWidget* holder = button_->parentWidget();
        int room = (holder ? holder->width() : design.right()) - design.left();
        const Control& me = control();
        for (const auto& other : me.form().controls()) {
            const Control& o = *other;
            if (&o == &me || o.container() != me.container() || !o.visible() || o.left() <= me.left()) continue;
            if (o.top() < me.top() + me.height() && o.top() + o.height() > me.top())
                room = std::min(room, form().placeOf(o).left() - design.left());
        }
        QFont font = holder ? holder->font() : button_->font();
        button_->setFont(font);
        for (int steps = 0; textWidth() > room && steps < 2 && font.pixelSize() > 8; ++steps) {
            font.setPixelSize(font.pixelSize() - 1);
            button_->setFont(font);
        }
        design.setWidth(std::max(std::min(design.width(), room), textWidth()));
        const int line = std::max(button_->sizeHint().height(), button_->fontMetrics().height());
        if (line < design.height()) design.adjust(0, (design.height() - line) / 2, 0, 0), design.setHeight(line);
        return design;
    }

private:
    QAbstractButton* button_;
};

class ButtonView : public ControlView {
public:
    ButtonView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        button_ = new QPushButton(parent);
        // Enter belongs to the window's key handlers, not to a default button.
        button_->setAutoDefault(false);
        QObject::connect(button_, &QPushButton::clicked, button_,
                         [this] { fromUser("Click", [&] { control().click(); }); });
        setWidget(button_);
    }

protected:
    void applyCaption() override { button_->setText(qtext(control().caption())); }

private:
    QPushButton* button_;
};

class TextView : public ControlView {
public:
    TextView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        edit_ = new QLineEdit(parent);
        QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& text) {
            fromUser("Change", [&] { control().setText(text.toStdString()); });
        });
        setWidget(edit_);
    }

protected:
    void applyContent(Change what) override {
        if (what != Change::Text) return;
        const QString text = qtext(control().text());
        if (edit_->text() != text) edit_->setText(text);
    }

private:
    QLineEdit* edit_;
};

}  // namespace

std::unique_ptr<ControlView> makeSimpleView(Control& c, FormView& f, QWidget* parent) {
    using forms::ControlKind;
    switch (c.kind()) {
        case ControlKind::Label: return std::make_unique<LabelView>(c, f, parent);
        case ControlKind::Frame: return std::make_unique<FrameView>(c, f, parent);
        case ControlKind::PictureBox: return std::make_unique<PictureView>(c, f, parent);
        case ControlKind::CheckBox:
        case ControlKind::OptionButton: return std::make_unique<ToggleView>(c, f, parent);
        case ControlKind::CommandButton: return std::make_unique<ButtonView>(c, f, parent);
        case ControlKind::TextBox: return std::make_unique<TextView>(c, f, parent);
        default: return nullptr;
    }
}

}  // namespace quarnel::qt
