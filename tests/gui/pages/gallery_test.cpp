// Renders the component pages (in the sheet, on a machine with mixed
// statuses) and the Korvlib selection dialog to PNG files under
// build/gallery/, at the default size and enlarged, and checks that every
// control stays inside its page, shows its whole text and overlaps no other.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/gui_host.h"
#include "app/installer_sheet.h"
#include "app/property_page_base.h"
#include "app/qt_host.h"
#include "components/product_codes.h"
#include "machine_states.h"
#include "pages/component_page.h"
#include "pages/korvlib_version_selection.h"
#include "platform/msi.h"
#include "sheet_fixture.h"
#include "support/http_server.h"

namespace vx::test {
namespace {

const QString kGalleryDir = QStringLiteral(VX_GALLERY_DIR);

// The controls a page lays out itself (not the banner and side picture).
QList<QWidget*> Controls(QWidget* page) {
    QList<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w->isVisibleTo(page) &&
            (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
             qobject_cast<QGroupBox*>(w))) {
            if (w->parentWidget() == page || qobject_cast<QGroupBox*>(w->parentWidget()) ||
                qobject_cast<QGroupBox*>(w->parentWidget()->parentWidget())) {
                controls.push_back(w);
            }
        }
    }
    return controls;
}

QRect InPage(QWidget* w, QWidget* page) {
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

// Checks the controls of page (a page or a dialog) against area, the part
// of it that is theirs.
void CheckLayout(QWidget* page, const QRect& area, const std::string& name) {
    SCOPED_TRACE(name);
    const QList<QWidget*> controls = Controls(page);
    for (QWidget* w : controls) {
        const QRect r = InPage(w, page);
        EXPECT_TRUE(area.contains(r))
            << w->metaObject()->className() << " " << w->objectName().toStdString() << " at "
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !label->wordWrap() && label->textFormat() != Qt::RichText) {
            const int need = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(need, label->contentsRect().width())
                << "clipped label \"" << label->text().toStdString() << "\"";
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
                << "clipped button \"" << button->text().toStdString() << "\"";
        }
    }
    // Siblings do not overlap (a group box holds its own controls).
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->parentWidget() != b->parentWidget()) {
                continue;
            }
            EXPECT_FALSE(InPage(a, page).intersects(InPage(b, page)))
                << a->metaObject()->className() << " \""
                << a->property("text").toString().toStdString() << "\" overlaps "
                << b->metaObject()->className() << " \""
                << b->property("text").toString().toStdString() << "\"";
        }
    }
}

void Save(QWidget* window, const QString& file) {
    QDir().mkpath(kGalleryDir);
    const QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(kGalleryDir + "/" + file)) << file.toStdString();
}

class GalleryTest : public SheetFixture {
  protected:
    GalleryTest() { PrepareMixedMachine(); }

    // A page's own area: right of the side picture, below the banner.
    QRect PageArea(int index) {
        return Sheet().GetPage(index)->rect().adjusted(ovDPropertyPageBase::kSideWidth,
                                                       ovDPropertyPageBase::kBannerHeight, 0, 0);
    }
};

TEST_F(GalleryTest, ComponentPages) {
    struct Shot {
        int index;
        const char* file;
    };
    const Shot shots[] = {
        {kPrerequisites, "page-03-prerequisites"},
        {kPrerequisitesStatus, "page-04-prerequisites-status"},
        {kCoreComponents, "page-05-core-components"},
        {kExtensions, "page-06-extensions"},
        {kSummary, "page-08-summary"},
        {kModules, "page-09-modules"},
        {kUtilities, "page-10-utilities"},
        {kCameraDrivers, "page-11-camera-drivers"},
    };
    Sheet().m_bInstallSdk = true;
    Sheet().show();
    for (const Shot& shot : shots) {
        Activate(shot.index);
        QApplication::processEvents();
        CheckLayout(Sheet().GetPage(shot.index), PageArea(shot.index), shot.file);
        Save(&Sheet(), QString(shot.file) + ".png");
    }
    const QSize normal = Sheet().size();
    Sheet().resize(normal + QSize(240, 160));
    for (const Shot& shot : shots) {
        Activate(shot.index);
        QApplication::processEvents();
        CheckLayout(Sheet().GetPage(shot.index), PageArea(shot.index),
                    std::string(shot.file) + " enlarged");
        Save(&Sheet(), QString(shot.file) + "-enlarged.png");
    }
    Sheet().resize(normal);
}

// The prerequisites page while its range installs: the progress column
// shows "Ok", "Installing..." and "Pending" behind the download window.
TEST_F(GalleryTest, PrerequisitesWhileInstalling) {
    TestHttpServer server;
    setenv("VANTORIX_MAIN_SERVER", server.BaseUrl().c_str(), 1);
    ASSERT_TRUE(platform::MsiRemoveProduct(kProductVc2005));
    const std::string folder = "/vantorix/files/VantorixPreRequisites/";
    server.Route(folder + "vc2005sp1 - redist_x86.exe",
                 {200, {}, StandInInstaller(machine_.root(), kProductVc2005, "VC++ 2005", 0.2)});
    server.Route(folder + "vc2008sp1 - redist_x86.exe",
                 {200, {}, StandInInstaller(machine_.root(), kProductVc2008, "VC++ 2008", 3.0)});
    Sheet().show();
    Activate(kPrerequisites);
    bool pictured = false;
    GuiHost().SetWindowHook([&](QWidget*) {
        auto* page = dynamic_cast<ComponentPage*>(Sheet().GetPage(kPrerequisites));
        if (pictured || page == nullptr || page->Row(1).progress != "Installing...") {
            return;
        }
        pictured = true;
        // Past one refresh of the page: the labels show the progress.
        PumpEvents(2300);
        EXPECT_EQ(page->Row(0).progressLabel->text(), "Ok");
        EXPECT_EQ(page->Row(1).progressLabel->text(), "Installing...");
        EXPECT_EQ(page->Row(2).progressLabel->text(), "Pending");
        Save(&Sheet(), "page-03-prerequisites-installing.png");
    });
    Sheet().NextButton()->click();
    GuiHost().SetWindowHook(nullptr);
    unsetenv("VANTORIX_MAIN_SERVER");
    EXPECT_TRUE(pictured);
    EXPECT_EQ(Sheet().GetActiveIndex(), kPrerequisitesStatus);
}

TEST_F(GalleryTest, KorvlibSelectionDialog) {
    DKorvlibVersionSelection dialog(GuiHost());
    dialog.m_nSelection = 3;
    dialog.m_bIppAvailable = false;
    dialog.OnInitDialog();
    dialog.adjustSize();
    dialog.show();
    QApplication::processEvents();
    CheckLayout(&dialog, dialog.rect(), "korvlib selection");
    Save(&dialog, "dialog-korvlib-version-selection.png");
}

}  // namespace
}  // namespace vx::test
