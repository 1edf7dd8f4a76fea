#include "qt/reading_wait.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <thread>

#include "engine/rows/run_control.h"

namespace quarnel::qt {

namespace {

// "Reading the report..." with a moving bar and Stop. Esc and the window's
// close button stop the run as Stop does; the window goes when the work ends.
class ReadingDialog final : public QDialog {
public:
    ReadingDialog(engine::RunControl& control, QWidget* parent) : QDialog(parent), control_(control) {
        setObjectName(QStringLiteral("readingReport"));
        setWindowTitle(tr("Reading the report"));
        setWindowModality(Qt::ApplicationModal);
        label_ = new QLabel(tr("Reading the report from the database..."));
        auto* bar = new QProgressBar;
        bar->setRange(0, 0);  // how long the database takes is not known
        bar->setTextVisible(false);
        auto* buttons = new QDialogButtonBox;
        stop_ = buttons->addButton(tr("Stop"), QDialogButtonBox::RejectRole);
        stop_->setObjectName(QStringLiteral("stop"));
        stop_->setToolTip(tr("Stop reading the report (%1)").arg(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)));
        connect(buttons, &QDialogButtonBox::rejected, this, &ReadingDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label_);
        layout->addWidget(bar);
        layout->addWidget(buttons);
    }

    // Esc, Stop and the close button: stop the run, stay until it has ended.
    void reject() override {
        if (!stop_->isEnabled()) return;
        stop_->setEnabled(false);
        label_->setText(tr("Stopping..."));
        control_.stop();
    }

private:
    engine::RunControl& control_;
    QLabel* label_ = nullptr;
    QPushButton* stop_ = nullptr;
};

// Holds back every request to close a window but the reading window's while
// the work runs: the caller's window must outlive the work that uses its
// objects (a modal window blocks the window manager's close buttons too, but
// only once it shows).
class CloseHold final : public QObject {
public:
    CloseHold() { qApp->installEventFilter(this); }
    ~CloseHold() override { qApp->removeEventFilter(this); }
    void allow(QWidget* window) { allowed_ = window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        if (allowed_ && (watched == allowed_ || watched == static_cast<QObject*>(allowed_->windowHandle()))) return false;
        event->ignore();
        return true;
    }

private:
    QWidget* allowed_ = nullptr;
};

}  // namespace

void runWhileShowingStop(const std::function<void()>& work, engine::RunControl& control, int showAfterMs) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || QThread::currentThread() != qApp->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    CloseHold hold;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Most reads end within the moment: no window flashes up for them, and
    // what the user types meanwhile is kept for afterwards.
    QTimer::singleShot(showAfterMs, &loop, &QEventLoop::quit);
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        ReadingDialog dialog(control, QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                        : QApplication::activeWindow());
        hold.allow(&dialog);
        dialog.show();
        if (!done) loop.exec();
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace quarnel::qt
