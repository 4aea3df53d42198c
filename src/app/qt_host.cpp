#include "app/qt_host.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include "app/gui_host.h"

namespace vx {

namespace {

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

bool OnUiThread() {
    return QCoreApplication::instance() == nullptr ||
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

QtHost& GuiHost() {
    static QtHost host;
    return host;
}

QtHost::QtHost() {
    const QByteArray log = qgetenv("VANTORIX_MESSAGE_LOG");
    if (!log.isEmpty() && QGuiApplication::platformName() == "offscreen") {
        m_messageLog = QString::fromLocal8Bit(log);
    }
}

QtHost::~QtHost() = default;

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

void QtHost::SetMessageResponder(Responder responder) { m_responder = std::move(responder); }

int QtHost::MessageBox(const std::string& text, const std::string& title, ui::Buttons buttons,
                       ui::Icon icon) {
    int answer = ui::kIdCancel;
    InvokeOnUiThread([&] { answer = ShowMessageBox(text, title, buttons, icon); });
    return answer;
}

int QtHost::ShowMessageBox(const std::string& text, const std::string& title,
                           ui::Buttons buttons, ui::Icon icon) {
    if (m_responder) {
        return m_responder(text, title, buttons);
    }
    if (!m_messageLog.isEmpty()) {
        AppendToMessageLog(text, title);
        return DefaultAnswer(buttons);
    }
    QMessageBox box(ToQtIcon(icon), QString::fromStdString(title), QString::fromStdString(text),
                    ToQtButtons(buttons), QApplication::activeWindow());
    return FromQtButton(box.exec());
}

void QtHost::AppendToMessageLog(const std::string& text, const std::string& title) const {
    QFile file(m_messageLog);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(QByteArray::fromStdString(title + "\n" + text + "\n----\n"));
    }
}

void QtHost::InvokeOnUiThread(const std::function<void()>& fn) {
    if (OnUiThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

}  // namespace vx
