// The gallery: every page of the wizard (on a machine with mixed statuses)
// and every dialog window rendered offscreen into build/gallery/*.png, each
// in a plain window frame with its caption, for looking at the product.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <thread>

#include "app/gui_host.h"
#include "app/installer_sheet.h"
#include "app/property_page_base.h"
#include "app/qt_host.h"
#include "components/component_names.h"
#include "components/product_codes.h"
#include "controls/credentials_dialog.h"
#include "controls/dialog_units.h"
#include "controls/please_wait_dlg.h"
#include "engine/download_and_install_component.h"
#include "engine/download_error_handling_option.h"
#include "engine/uninstall_component.h"
#include "font_setting.h"
#include "framed_window.h"
#include "gui_fixture.h"
#include "platform/msi.h"
#include "startup/installer_app.h"
#include "support/http_server.h"

namespace vx {
namespace {

// Called for each save, so the folder exists even when one test runs alone. The suffix keeps the
// DejaVu run's pictures apart from those of the system-font run.
std::string GalleryDir() {
    const std::string dir = test::GalleryFolder(VX_GALLERY_DIR);
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

// Saves the framed window as name.png; the saved picture's size.
QSize Save(QWidget& window, const std::string& name) {
    const QImage image = test::FramedWindow(window);
    const std::string path = GalleryDir() + "/" + name + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    // Reads the file back, so the size checked is that of the saved PNG. A file that cannot be
    // read gives an empty size.
    return QImage(QString::fromStdString(path)).size();
}

class Gallery : public test::GuiFixture {
  protected:
    Gallery() {
        // Abort questions are answered Yes, so each window closes after its
        // picture is taken.
        AnswerMessage("abort", ui::kIdYes);
    }

    // Takes a picture of each dialog window waitMs after its modal loop
    // starts, then asks it to abort.
    void PictureThenAbort(const std::string& name, int waitMs) {
        // The hook gets each dialog window the host runs. Pumping events inside it lets timers and
        // worker updates paint the window before the grab. The reject is queued, so it runs after
        // the hook returns, from the dialog's own loop.
        GuiHost().SetWindowHook([this, name, waitMs](QWidget* window) {
            test::PumpEvents(waitMs);
            // Stored by name so the test can check the size after DoModal returns.
            sizes_[name] = Save(*window, name);
            QMetaObject::invokeMethod(window, "reject", Qt::QueuedConnection);
        });
    }

    ComponentRecord Record(const std::string& name, const std::string& url, const std::string& file,
                           const std::string& arguments = "") {
        // The three text strings are fixture members, so their addresses stay valid for as long as
        // a dialog holds the record.
        return ComponentRecord(name, url, file, arguments, AppFolder() + "\\_VantorixInstallData",
                               false, false, &nameText_, &statusText_, &progressText_,
                               "Prerequisites");
    }

    std::map<std::string, QSize> sizes_;
    std::string nameText_, statusText_, progressText_;
};

TEST_F(Gallery, EveryPageOfTheWizard) {
    // A machine with some components present, one in another version.
    std::string error;
    // Only the first product's error is collected; the other two pass nullptr.
    platform::MsiAddProduct({kProductVc2005, "Microsoft Visual C++ 2005 Redistributable",
                             "8.0.61001", platform::MsiContext::Machine},
                            &error);
    platform::MsiAddProduct(
        {MakerCodes().runtime, names::kRuntime, "9.3.0.526", platform::MsiContext::Machine},
        nullptr);
    platform::MsiAddProduct(
        {kProductPython266, "Python 2.6.5", "2.6.5150", platform::MsiContext::Machine}, nullptr);

    ovDGlimroxSDKInstallerSheet sheet;
    sheet.show();
    // Each page gets 30 ms of events before its picture. Names are padded to two digits so the
    // files sort in page order: page 3 with key x becomes page03_x.
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        SCOPED_TRACE(i);
        sheet.SetActivePage(i);
        test::PumpEvents(30);
        const std::string name = "page" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "_" +
                                 sheet.GetPage(i)->m_strPageKey;
        // Every page's picture is the sheet plus the frame's 2 by 31 pixels.
        EXPECT_EQ(Save(sheet, name), QSize(sheet.width() + 2, sheet.height() + 31));
    }
    // A window of fixed size: its pages are 500 by 300 dialog units.
    EXPECT_EQ(sheet.minimumSize(), sheet.maximumSize());
    EXPECT_FALSE(sheet.isSizeGripEnabled());
    EXPECT_FALSE(sheet.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(sheet.GetPage(0)->size(), DluSize(500, 300));
}

TEST_F(Gallery, DownloadWindowWhileDownloading) {
    test::TestHttpServer server;
    test::HttpAnswer answer;
    // A 600 KiB body that stalls for 4 seconds after 250 KiB keeps the transfer in progress when
    // the picture is taken at 600 ms.
    answer.body.assign(600 * 1024, 'x');
    answer.stallAfter = 250 * 1024;
    answer.stallMs = 4000;
    server.Route("/files/python-2.6.6.msi", answer);
    ComponentRecord record =
        Record(names::kPython266, server.Url("/files/python-2.6.6.msi"), "python-2.6.6.msi");

    PictureThenAbort("dialog_download", 600);
    DDownloadAndInstallComponent dialog(GuiHost(), 2, 3, &record, true, false, false);
    // Ending through the queued reject makes the modal loop return Cancel.
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    // The template's 334 by 212 dialog units, plus the frame's 2 by 31 pixels.
    EXPECT_EQ(sizes_["dialog_download"], DluSize(334, 212) + QSize(2, 31));
}

TEST_F(Gallery, DownloadWindowWhileInstalling) {
    test::TestHttpServer server;
    test::HttpAnswer answer;
    // The tiny body downloads at once and the script sleeps 3 seconds, so the picture at 1800 ms
    // falls within its run.
    answer.body = "#!/bin/sh\nsleep 3\n";
    server.Route("/files/vcredist_x86.exe", answer);
    ComponentRecord record =
        Record(names::kVc2005, server.Url("/files/vcredist_x86.exe"), "vcredist_x86.exe", " /q:a ");

    PictureThenAbort("dialog_install", 1800);
    DDownloadAndInstallComponent dialog(GuiHost(), 1, 4, &record, false, false, false);
    dialog.DoModal();
    // Only checks that the hook ran; a name that was never stored reads back as an empty size.
    EXPECT_FALSE(sizes_["dialog_install"].isEmpty());
}

TEST_F(Gallery, UninstallWindow) {
    ComponentRecord record = Record(names::kNumpy, "", "numpy.exe");
    PictureThenAbort("dialog_uninstall", 1700);
    // The uninstall callback takes 2.5 seconds, so the picture at 1700 ms shows it still running.
    DUninstallComponent dialog(GuiHost(), 1, 3, &record, [](const ComponentRecord&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        return true;
    });
    dialog.DoModal();
    EXPECT_EQ(sizes_["dialog_uninstall"], DluSize(334, 212) + QSize(2, 31));
}

TEST_F(Gallery, DownloadErrorWindow) {
    DDownloadErrorHandlingOption dialog(GuiHost());
    dialog.m_strMessage = "Error - Unable to download the component 'python-2.6.6.msi'";
    GuiHost().SetWindowHook([this](QWidget* window) {
        sizes_["dialog_download_error"] = Save(*window, "dialog_download_error");
        // This dialog has nothing in progress, so no events are pumped before the picture. The
        // click on the control with object name control1150 must end the dialog with Cancel and
        // the quit choice, as checked below.
        window->findChild<QPushButton*>("control1150")->click();
    });
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    EXPECT_EQ(dialog.m_nChoice, DDownloadErrorHandlingOption::kChoiceQuit);
    EXPECT_EQ(sizes_["dialog_download_error"], DluSize(310, 97) + QSize(2, 31));
}

TEST_F(Gallery, SmallWindows) {
    DPleaseWaitDlg notice;
    notice.ShowNow();
    // The notice runs no modal loop, so it is saved right after showing and not through the hook.
    EXPECT_EQ(Save(notice, "dialog_please_wait"), DluSize(140, 41) + QSize(2, 31));

    // Built directly instead of asked through the host, whose responder would answer without
    // showing a window.
    const auto box = QtHost::MakeMessageBox(kSecondInstanceMessage, ui::kAppTitle, ui::Buttons::Ok,
                                            ui::Icon::None, nullptr);
    box->show();
    test::PumpEvents(20);
    EXPECT_FALSE(Save(*box, "message_second_instance").isEmpty());
    const auto question = QtHost::MakeMessageBox(download_dialog_texts::kAbortInstallQuestion,
                                                 download_dialog_texts::kConfirmation,
                                                 ui::Buttons::YesNo, ui::Icon::None, nullptr);
    question->show();
    test::PumpEvents(20);
    EXPECT_FALSE(Save(*question, "message_abort_question").isEmpty());

    DCredentialsDialog prompt("http://127.0.0.1:8701/vantorix/files/");
    prompt.show();
    test::PumpEvents(20);
    EXPECT_FALSE(Save(prompt, "dialog_credentials").isEmpty());
}

}  // namespace
}  // namespace vx
