// Renders the component pages (in the sheet, on a machine with mixed
// statuses) and the Korvlib selection dialog to PNG files under
// build/gallery/ (build/gallery-dejavu/ for the DejaVu-only run), and checks
// that every control stays inside its page, shows its whole text and
// overlaps no other, and that the banner's heading keeps off the artwork.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/gui_host.h"
#include "app/installer_sheet.h"
#include "app/property_page_base.h"
#include "app/qt_host.h"
#include "components/product_codes.h"
#include "controls/component_install_header.h"
#include "controls/header_pictures.h"
#include "font_setting.h"
#include "machine_states.h"
#include "pages/component_page.h"
#include "pages/content_page.h"
#include "pages/content_tab_ctrl.h"
#include "pages/korvlib_version_selection.h"
#include "platform/msi.h"
#include "sheet_fixture.h"
#include "support/http_server.h"

namespace vx::test {
namespace {

// Read when a picture is saved: main chooses the font setting first.
QString GalleryDir() {
    return QString::fromStdString(GalleryFolder(VX_GALLERY_DIR));
}

// The controls a page lays out itself (not the banner and side picture).
QList<QWidget*> Controls(QWidget* page) {
    // Keeps only labels, buttons and group boxes placed directly on the page, in a group box, or
    // one widget below a group box, so the banner's and side picture's inner widgets are left out.
    QList<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // isVisibleTo judges visibility relative to the page, so controls count even before the
        // page itself is shown.
        if (w->isVisibleTo(page) &&
            (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
             qobject_cast<QGroupBox*>(w))) {
            // When the parent is the page the first test short-circuits, so the grandparent lookup
            // only runs for widgets nested below it.
            if (w->parentWidget() == page || qobject_cast<QGroupBox*>(w->parentWidget()) ||
                qobject_cast<QGroupBox*>(w->parentWidget()->parentWidget())) {
                controls.push_back(w);
            }
        }
    }
    return controls;
}

QRect InPage(QWidget* w, QWidget* page) {
    // Maps the widget's origin into page coordinates, so controls inside group boxes compare on
    // the same grid as those on the page.
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

// Checks the controls of page (a page or a dialog) against area, the part
// of it that is theirs.
void CheckLayout(QWidget* page, const QRect& area, const std::string& name) {
    SCOPED_TRACE(name);
    const QList<QWidget*> controls = Controls(page);
    for (QWidget* w : controls) {
        // Each control must lie wholly inside its area, which for a sheet page excludes the side
        // picture and banner strips.
        const QRect r = InPage(w, page);
        EXPECT_TRUE(area.contains(r))
            << w->metaObject()->className() << " " << w->objectName().toStdString() << " at "
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !label->wordWrap() && label->textFormat() != Qt::RichText) {
            const int need = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(need, label->contentsRect().width())
                << "clipped label \"" << label->text().toStdString() << "\"";
        } else if (label && label->wordWrap() && label->textFormat() != Qt::RichText &&
                   !label->text().isEmpty()) {
            // A wrapping label is tall enough for its lines.
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << "cut wrapped label \"" << label->text().toStdString() << "\"";
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
            // Eight extra pixels leave room for the button's frame: a text 60 px wide needs a
            // button at least 68 px wide.
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
                << "clipped button \"" << button->text().toStdString() << "\"";
        }
    }
    // Siblings do not overlap (a group box holds its own controls).
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            // Only siblings are compared, since a group box always intersects the controls it
            // holds.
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

// The page's heading stays on the light part of the banner's picture.
void CheckBanner(QWidget* page, const std::string& name) {
    SCOPED_TRACE(name);
    // The banner is found by its object name, built from "control" and the banner's id.
    const auto* banner = page->findChild<hvComponentInstallHeader*>(
        QStringLiteral("control%1").arg(hvComponentInstallHeader::kIdBanner));
    ASSERT_NE(banner, nullptr);
    QStringList shown;
    for (const auto& line : banner->TextLines()) {
        shown << line.text;
        // The allowed right edge is looked up for each line at its bottom y, so each wrapped line
        // is checked against the artwork beside it.
        EXPECT_LE(line.rect.right(), PictureTextRight(kBitmapPageBanner, banner->Picture().width(),
                                                      line.rect.bottom()))
            << line.text.toStdString();
    }
    // Joining the lines with spaces must give the caption back, which proves wrapping dropped no
    // word.
    EXPECT_EQ(shown.join(' '), banner->Caption());
}

void Save(QWidget* window, const QString& file) {
    const QString dir = GalleryDir();
    QDir().mkpath(dir);
    // grab renders the widget as it stands; a null picture or a failed save ends the test.
    const QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(dir + "/" + file)) << file.toStdString();
}

class GalleryTest : public SheetFixture {
  protected:
    // Each page then shows a mix of statuses, so every status text and button state appears in the
    // pictures.
    GalleryTest() { PrepareMixedMachine(); }

    // A page's own area: right of the side picture, below the banner.
    QRect PageArea(int index) {
        // Cuts the side picture's width off the left and the banner's height off the top of the
        // page rectangle.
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
    // Set before any page is activated, so the pages are drawn as for an SDK install.
    Sheet().m_bInstallSdk = true;
    Sheet().show();
    for (const Shot& shot : shots) {
        Activate(shot.index);
        // Lets pending layout and paint events run before geometry is checked and the picture
        // taken.
        QApplication::processEvents();
        CheckLayout(Sheet().GetPage(shot.index), PageArea(shot.index), shot.file);
        CheckBanner(Sheet().GetPage(shot.index), shot.file);
        Save(&Sheet(), QString(shot.file) + ".png");
    }
}

// The welcome page's long heading and every other page's.
TEST_F(GalleryTest, EveryBannerHeadingKeepsOffTheArtwork) {
    Sheet().show();
    for (int i = 0; i < Sheet().GetPageCount(); ++i) {
        Activate(i);
        QApplication::processEvents();
        // The page key names each trace, so a failure says which page's heading ran onto the
        // artwork.
        CheckBanner(Sheet().GetPage(i), Sheet().GetPage(i)->m_strPageKey);
    }
}

// The prerequisites page while its range installs: the progress column
// shows "Ok", "Installing..." and "Pending" behind the download window.
TEST_F(GalleryTest, PrerequisitesWhileInstalling) {
    TestHttpServer server;
    setenv("VANTORIX_MAIN_SERVER", server.BaseUrl().c_str(), 1);
    // Removing VC++ 2005 gives the range a first row to install, while VC++ 2008's 3.0 s install
    // keeps row 1 busy long enough to picture.
    ASSERT_TRUE(platform::MsiRemoveProduct(kProductVc2005));
    const std::string folder = "/vantorix/files/VantorixPreRequisites/";
    server.Route(folder + "vc2005sp1 - redist_x86.exe",
                 {200, {}, StandInInstaller(machine_.root(), kProductVc2005, "VC++ 2005", 0.2)});
    server.Route(folder + "vc2008sp1 - redist_x86.exe",
                 {200, {}, StandInInstaller(machine_.root(), kProductVc2008, "VC++ 2008", 3.0)});
    Sheet().show();
    Activate(kPrerequisites);
    bool pictured = false;
    // The hook runs as the wizard opens windows; it acts only once row 1 reads "Installing...",
    // and pictured limits it to a single picture.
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
    // Cleared before the lambda's captured locals go out of scope, so no later window calls into
    // them.
    GuiHost().SetWindowHook(nullptr);
    unsetenv("VANTORIX_MAIN_SERVER");
    EXPECT_TRUE(pictured);
    EXPECT_EQ(Sheet().GetActiveIndex(), kPrerequisitesStatus);
}

// The content pages and the readme page with tabs, rows and links from a
// loopback server, and the tutorials page's not-available tab once the
// server is gone.
TEST_F(GalleryTest, ContentPages) {
    // Held in a unique_ptr so the server can be destroyed midway, once the tutorials page has been
    // drawn.
    auto server = std::make_unique<TestHttpServer>();
    setenv("VANTORIX_MAIN_SERVER", server->BaseUrl().c_str(), 1);
    const std::string sdk =
        "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/";
    const std::string software =
        "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixVisionSoftware/";
    // A readme with a centred heading, bullet paragraphs, a colour table and escaped characters
    // gives the readme page formatted text to lay out.
    server->Route(sdk + "526readmeGlimroxSDK.rtf",
                  {200,
                   {},
                   "{\\rtf1\\ansi{\\colortbl ;\\red170\\green20\\blue20;}\\fs20"
                   "\\pard\\qc\\b\\fs36 Vantorix Glimrox SDK 9.3.0.526\\b0\\fs20\\par"
                   "\\pard\\sa120 These notes come with the \\b System Management\\b0  wizard.\\par"
                   "\\pard\\li540\\fi-270 \\bullet\\tab Prerequisites first.\\par"
                   "\\pard\\li540\\fi-270 \\bullet\\tab One OpenCV 2.X build at a time.\\par"
                   "\\pard\\cf1\\i Thanks to the teams in M\\'fcnchen and S\\'e3o Paulo "
                   "\\u8212? prices in \\'80.\\par}"});
    std::string tutorials;
    const char* captions[] = {
        "First Inspection",
        // A caption from the catalog that is wider than the tab leaves.
        "Connecting a Camera over the Network with the Shared Memory Driver, then Calibrating It",
        "Reading Barcodes with Ludrix", "Tuning the Barcode Reader", "Verifying Labels with Tagrix",
        "Calibrating a Camera", "Sample: Bottle Caps", "Sample: Connector Pins",
        "Sample: Date Codes"};
    // Nine entries: the first two go to "Getting Started", the rest to "Samples"; i = 0 yields
    // section "[1 Getting Started]" with Name=T0.
    for (int i = 0; i < 9; ++i) {
        tutorials += "[" + std::to_string(i + 1) + (i < 2 ? " Getting Started" : " Samples") +
                     "]\r\nCaption=" + captions[i] + "\r\nName=T" + std::to_string(i) +
                     "\r\nURL=http://127.0.0.1:9/t.zip\r\nPDFName=t.pdf\r\n";
    }
    server->Route(sdk + "526Glimroxtutorials.ini.txt", {200, {}, tutorials});
    std::string resources;
    // Twelve numbered application notes fill one tab, then a wide entry in column 2 and a Support
    // section follow.
    for (int i = 1; i <= 12; ++i) {
        resources += "[" + std::to_string(i) + " Application Notes]\r\nName=Application Note " +
                     std::to_string(i) + "\r\nURL=http://127.0.0.1:9/n.htm\r\n";
    }
    resources +=
        // A name from the catalog wider than the tab leaves it.
        "[20 Application Notes]\r\n"
        "Name=Glimrox SDK Quick Reference for Barcode and Label Inspection (PDF)\r\n"
        "URL=http://127.0.0.1:9/q.pdf\r\nColumn=2\r\n"
        "[21 Support]\r\nName=Vantorix User Forum\r\nURL=http://127.0.0.1:9/f.htm\r\n";
    server->Route(software + "526resorces.ini.txt", {200, {}, resources});

    struct Shot {
        int index;
        const char* file;
    };
    // Pages 1 and 7 are given by index; only the resources page has a named constant here.
    const Shot shots[] = {
        {1, "page-01-readme"}, {kResources, "page-02-resources"}, {7, "page-07-tutorials"}};
    Sheet().show();
    for (const Shot& shot : shots) {
        Activate(shot.index);
        QApplication::processEvents();
        CheckLayout(Sheet().GetPage(shot.index), PageArea(shot.index), shot.file);
        // Pages that are not ContentPage skip the tab check; for content pages, the dialog shown
        // in the tab is checked against its own rectangle.
        if (auto* page = dynamic_cast<ContentPage*>(Sheet().GetPage(shot.index))) {
            DContentTabDialog* dialog = page->TabCtrl()->ShownDialog();
            ASSERT_NE(dialog, nullptr);
            CheckLayout(dialog, dialog->rect(), std::string(shot.file) + " tab");
        }
        Save(&Sheet(), QString(shot.file) + ".png");
    }
    auto* tutorialsPage = dynamic_cast<ContentPage*>(Sheet().GetPage(7));
    ASSERT_NE(tutorialsPage, nullptr);
    // Shows the Samples tab, which holds seven of the nine tutorials.
    tutorialsPage->TabCtrl()->TabBar()->setCurrentIndex(1);
    QApplication::processEvents();
    CheckLayout(tutorialsPage->TabCtrl()->ShownDialog(),
                tutorialsPage->TabCtrl()->ShownDialog()->rect(), "tutorials second tab");
    Save(&Sheet(), "page-07-tutorials-second-tab.png");

    server.reset();
    // Nothing listens on the new address now that the server is gone, so the catalog cannot be
    // fetched again.
    setenv("VANTORIX_MAIN_SERVER", "http://127.0.0.1:9", 1);
    const std::string cached =
        AppFolder() + "/_VantorixInstallData/Tutorials/526Glimroxtutorials.ini.txt";
    // Removal returns 0 only if the file existed, which also proves the earlier visit cached the
    // catalog; without it RefreshCatalog has nothing to fall back on.
    ASSERT_EQ(std::remove(cached.c_str()), 0);
    // -1 reports that no catalog could be loaded, which leaves the not-available tab to be
    // checked.
    EXPECT_EQ(tutorialsPage->RefreshCatalog(true, false), -1);
    QApplication::processEvents();
    CheckLayout(tutorialsPage->TabCtrl()->ShownDialog(),
                tutorialsPage->TabCtrl()->ShownDialog()->rect(), "tutorials not available");
    Save(&Sheet(), "page-07-tutorials-not-available.png");
    unsetenv("VANTORIX_MAIN_SERVER");
}

TEST_F(GalleryTest, KorvlibSelectionDialog) {
    DKorvlibVersionSelection dialog(GuiHost());
    // Selection and IPP availability are set before OnInitDialog, which reads them to set up the
    // controls.
    dialog.m_nSelection = 3;
    dialog.m_bIppAvailable = false;
    dialog.OnInitDialog();
    // adjustSize fits the dialog to its layout before it is shown, so the layout check sees its
    // natural size.
    dialog.adjustSize();
    dialog.show();
    QApplication::processEvents();
    CheckLayout(&dialog, dialog.rect(), "korvlib selection");
    Save(&dialog, "dialog-korvlib-version-selection.png");
}

}  // namespace
}  // namespace vx::test
