/*
 * Implements ui::Host on Qt for installer logic that may call it from worker threads. Each
 * user-facing call goes through InvokeOnUiThread, which runs the work directly on the GUI thread
 * or, from a worker, queues it there and blocks until it has run, so the lambdas can write results
 * into captured locals. Message boxes are answered by a test responder if one is set, else by the
 * unattended message log, else by a real QMessageBox. Dialog windows and the credentials prompt
 * call the window hook once their modal loop is running. GuiHost hands out one shared instance
 * wrapped in the logging host.
 */
#include "app/qt_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include "app/gui_host.h"
#include "controls/credentials_dialog.h"
#include "controls/download_error_window.h"
#include "controls/download_install_window.h"
#include "controls/please_wait_dlg.h"
#include "controls/uninstall_window.h"
#include "engine/download_and_install_component.h"
#include "engine/download_error_handling_option.h"
#include "engine/uninstall_component.h"
#include "ui/logged_host.h"

namespace vx {

namespace {

// An enum value not listed here falls back to a lone Ok button.
QMessageBox::StandardButtons ToQtButtons(ui::Buttons buttons) {
    switch (buttons) {
        case ui::Buttons::Ok:
            return QMessageBox::Ok;
        case ui::Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case ui::Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case ui::Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case ui::Buttons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Any result other than Ok, Yes, No or Retry maps to kIdCancel.
int FromQtButton(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return ui::kIdOk;
        case QMessageBox::Yes:
            return ui::kIdYes;
        case QMessageBox::No:
            return ui::kIdNo;
        case QMessageBox::Retry:
            return ui::kIdRetry;
        default:
            return ui::kIdCancel;
    }
}

// None, and any value not listed, gives a box without an icon.
QMessageBox::Icon ToQtIcon(ui::Icon icon) {
    switch (icon) {
        case ui::Icon::Information:
            return QMessageBox::Information;
        case ui::Icon::Warning:
            return QMessageBox::Warning;
        case ui::Icon::Error:
            return QMessageBox::Critical;
        case ui::Icon::Question:
            return QMessageBox::Question;
        case ui::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Before the application object exists, every thread counts as the UI thread, so calls run
// directly.
bool OnUiThread() {
    return QCoreApplication::instance() == nullptr ||
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

QtHost& GuiHost() {
    // Message boxes and their answers go into the run log as well.
    static ui::LoggedHost<QtHost> host;
    return host;
}

QtHost::QtHost() {
    const QByteArray log = qgetenv("VANTORIX_MESSAGE_LOG");
    // The variable is honoured only on the offscreen platform; with a real display it is ignored
    // and boxes are shown.
    if (!log.isEmpty() && QGuiApplication::platformName() == "offscreen") {
        m_messageLog = QString::fromLocal8Bit(log);
    }
}

QtHost::~QtHost() = default;

QWidget* QtHost::DialogOwner() {
    // A box raised while a dialog runs is owned by that dialog, so it appears over it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

// Ok, OkCancel and any unlisted value answer kIdOk.
int QtHost::DefaultAnswer(ui::Buttons buttons) {
    switch (buttons) {
        case ui::Buttons::YesNo:
        case ui::Buttons::YesNoCancel:
            return ui::kIdYes;
        case ui::Buttons::RetryCancel:
            return ui::kIdRetry;
        case ui::Buttons::Ok:
        case ui::Buttons::OkCancel:
            break;
    }
    return ui::kIdOk;
}

void QtHost::SetMessageResponder(Responder responder) {
    m_responder = std::move(responder);
}

int QtHost::MessageBox(const std::string& text, const std::string& title, ui::Buttons buttons,
                       ui::Icon icon) {
    int answer = ui::kIdCancel;
    // The call returns only after the lambda has run, so answer holds the box's result when it is
    // read.
    InvokeOnUiThread([&] { answer = ShowMessageBox(text, title, buttons, icon); });
    return answer;
}

int QtHost::ShowMessageBox(const std::string& text, const std::string& title, ui::Buttons buttons,
                           ui::Icon icon) {
    // A responder takes precedence over the message log, and both take precedence over a real box.
    if (m_responder) {
        return m_responder(text, title, buttons);
    }
    if (!m_messageLog.isEmpty()) {
        AppendToMessageLog(text, title);
        return DefaultAnswer(buttons);
    }
    // The unique_ptr deletes the box as soon as exec has returned its standard button.
    return FromQtButton(MakeMessageBox(text, title, buttons, icon, DialogOwner())->exec());
}

std::unique_ptr<QMessageBox> QtHost::MakeMessageBox(const std::string& text,
                                                    const std::string& title, ui::Buttons buttons,
                                                    ui::Icon icon, QWidget* parent) {
    return std::make_unique<QMessageBox>(ToQtIcon(icon), QString::fromStdString(title),
                                         QString::fromStdString(text), ToQtButtons(buttons),
                                         parent);
}

void QtHost::AppendToMessageLog(const std::string& text, const std::string& title) const {
    QFile file(m_messageLog);
    // Each box is appended as its title, its text and a "----" line. If the file cannot be opened,
    // the entry is dropped and the default answer is still returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(QByteArray::fromStdString(title + "\n" + text + "\n----\n"));
    }
}

void QtHost::InvokeOnUiThread(const std::function<void()>& fn) {
    if (OnUiThread()) {
        fn();
        return;
    }
    // A blocking queued call from the GUI thread itself would deadlock, which is why the thread
    // check above comes first. The worker stays blocked until the GUI thread's event loop runs fn.
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

void QtHost::ProcessPendingCalls() {
    // Delivers the blocking queued calls of workers (progress, messages)
    // without taking user input, so a stopping worker is not held in one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

template <typename Window, typename Dialog>
int QtHost::RunWindow(Dialog& dialog) {
    int result = ui::kIdCancel;
    InvokeOnUiThread([&] {
        // The window lives on the UI thread's stack and is destroyed when the lambda ends.
        Window window(dialog, DialogOwner());
        if (m_windowHook) {
            // A zero-delay timer fires only once the event loop inside Run is spinning, so the
            // hook sees the running window. Using the window as context drops the timer if the
            // window is destroyed first, and the hook is checked again in case it was cleared in
            // between.
            QTimer::singleShot(0, &window, [this, &window] {
                if (m_windowHook) {
                    m_windowHook(&window);
                }
            });
        }
        result = window.Run();
    });
    return result;
}

void QtHost::SetWindowHook(WindowHook hook) {
    m_windowHook = std::move(hook);
}

int QtHost::RunDownloadAndInstall(DDownloadAndInstallComponent& dialog) {
    return RunWindow<DDownloadAndInstallComponentWindow>(dialog);
}

int QtHost::RunUninstall(DUninstallComponent& dialog) {
    return RunWindow<DUninstallComponentWindow>(dialog);
}

int QtHost::RunErrorOptions(DDownloadErrorHandlingOption& dialog) {
    return RunWindow<DDownloadErrorHandlingOptionWindow>(dialog);
}

void QtHost::ShowPleaseWait() {
    InvokeOnUiThread([this] {
        // Assigning replaces and destroys any notice already shown.
        m_pPleaseWait = std::make_unique<DPleaseWaitDlg>(DialogOwner());
        m_pPleaseWait->ShowNow();
    });
}

void QtHost::HidePleaseWait() {
    // Destroys the notice; if none is shown, nothing happens.
    InvokeOnUiThread([this] { m_pPleaseWait.reset(); });
}

bool QtHost::BrowseForFolder(const std::string& title, std::string* folder) {
    QString chosen;
    InvokeOnUiThread([&] {
        // When unattended no picker opens, so chosen stays empty. A cancelled picker also gives an
        // empty string; both return false and leave *folder untouched.
        if (!Unattended()) {
            chosen =
                QFileDialog::getExistingDirectory(DialogOwner(), QString::fromStdString(title));
        }
    });
    if (chosen.isEmpty()) {
        return false;
    }
    *folder = chosen.toStdString();
    return true;
}

bool QtHost::PromptCredentials(const std::string& url, ui::Credentials* credentials) {
    bool retry = false;
    InvokeOnUiThread([&] {
        // Unattended runs never prompt, so the result is false and credentials are left unchanged.
        if (Unattended()) {
            return;
        }
        DCredentialsDialog prompt(QString::fromStdString(url), DialogOwner());
        if (m_windowHook) {
            QTimer::singleShot(0, &prompt, [this, &prompt] {
                if (m_windowHook) {
                    m_windowHook(&prompt);
                }
            });
        }
        // Only an accepted prompt fills credentials and returns true; a rejected one leaves them
        // as they were.
        if (prompt.exec() == QDialog::Accepted) {
            credentials->user = prompt.UserName().toStdString();
            credentials->password = prompt.Password().toStdString();
            retry = true;
        }
    });
    return retry;
}

}  // namespace vx
