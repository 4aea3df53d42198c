// The content pages against a loopback server: tabs from the catalog, the
// fallback to the cached list and the not-available tab, the tab kept by
// name, the tutorial row buttons, the resource links, and the readme page.
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <cstdlib>

#include "components/download_cache_lock.h"
#include "content/catalog_lists.h"
#include "content/readme_notes.h"
#include "content/resource_catalog.h"
#include "content/tutorial_actions.h"
#include "controls/dynamic_hyperlink.h"
#include "gui_fixture.h"
#include "pages/content_tab_ctrl.h"
#include "pages/dynamic_button.h"
#include "pages/install_release_notes.h"
#include "pages/install_resources.h"
#include "pages/install_tutorials.h"
#include "pages/tab_resources.h"
#include "pages/tab_tutorials.h"
#include "platform/files.h"
#include "support/http_server.h"
#include "support/shell_opener.h"
#include "support/zip_builder.h"

namespace vx::test {
namespace {

namespace texts = content::tutorial_texts;

// Server paths of the folders that hold the tutorials catalog and readme, and of the resources
// catalog; routes are added under them.
const std::string kSdkFolder =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/";
const std::string kSoftwareFolder =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixVisionSoftware/";

class ContentPagesTest : public GuiFixture {
  protected:
    // The pages read this variable to find their server, so each test points them at its own
    // loopback server; the destructor removes the variable again.
    ContentPagesTest() { ::setenv("VANTORIX_MAIN_SERVER", server_->BaseUrl().c_str(), 1); }
    ~ContentPagesTest() override { ::unsetenv("VANTORIX_MAIN_SERVER"); }

    void ServeTutorials(const std::string& catalog) {
        server_->Route(kSdkFolder + "526Glimroxtutorials.ini.txt", {200, {}, catalog});
    }
    void ServeResources(const std::string& catalog) {
        server_->Route(kSoftwareFolder + "526resorces.ini.txt", {200, {}, catalog});
    }
    // The server goes away: every request is refused.
    void StopServer() {
        // Destroying the server drops every route, and the variable is repointed to an address
        // with no server.
        server_.reset();
        ::setenv("VANTORIX_MAIN_SERVER", "http://127.0.0.1:9", 1);
    }
    // Tab texts in order. They keep the leading space of the section name: "1 Getting Started"
    // shows as " Getting Started".
    std::vector<std::string> TabNames(ContentPage& page) {
        std::vector<std::string> names;
        QTabBar* bar = page.TabCtrl()->TabBar();
        for (int i = 0; i < bar->count(); ++i) {
            names.push_back(bar->tabText(i).toStdString());
        }
        return names;
    }

    TempDir dir_;
    std::unique_ptr<TestHttpServer> server_ = std::make_unique<TestHttpServer>();
};

// One catalog section with CRLF line ends. ProfileName is the caption plus "P", and every section
// names doc.pdf, the entry the test zip holds.
std::string TutorialSection(const std::string& section, const std::string& caption,
                            const std::string& url) {
    return "[" + section + "]\r\nCaption=" + caption + "\r\nName=" + caption +
           "\r\nProfileName=" + caption + "P\r\nURL=" + url + "\r\nPDFName=doc.pdf\r\n";
}

TEST_F(ContentPagesTest, TutorialsTabsRowsAndButtons) {
    // The zip with doc.pdf is served at /t/a.zip so Install on the first row can download and
    // unpack it.
    WriteZip(dir_ / "a.zip", {{"doc.pdf", "%PDF a"}});
    server_->Route("/t/a.zip", {200, {}, ReadFile(dir_ / "a.zip")});
    std::string catalog = TutorialSection("1 Getting Started", "Alpha", server_->Url("/t/a.zip"));
    // Sections 2 to 10 share the name "Many", so their nine tutorials fall into one tab; their URL
    // has no route.
    for (int i = 2; i <= 10; ++i) {
        catalog += TutorialSection(std::to_string(i) + " Many", "Item " + std::to_string(i),
                                   server_->Url("/t/none.zip"));
    }
    ServeTutorials(catalog);
    ovDInstallTutorials page("Tutorials");
    page.OnInitDialog();
    page.OnSetActive();
    // Tabs are named by the section text after its number, and sections with the same text share
    // one tab.
    EXPECT_EQ(TabNames(page), (std::vector<std::string>{" Getting Started", " Many"}));
    EXPECT_EQ(page.BottomText()->text().toStdString(),
              "Please click on the 'Next' button to view the quick start links.\nOr click on the "
              "'Finish' button to complete the installation.");
    EXPECT_FALSE(page.RefreshButton()->isHidden());

    auto* tab = dynamic_cast<DTabTutorials*>(page.TabCtrl()->ShownDialog());
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->RowCount(), 1);
    const TutorialRow& row = tab->Row(0);
    EXPECT_EQ(row.captionLabel->text(), "Alpha");
    EXPECT_EQ(row.statusLabel->text(), texts::kNotInstalled);
    EXPECT_TRUE(row.install->isEnabled());
    EXPECT_FALSE(row.remove->isEnabled());
    // The buttons carry their control ids as object names: 45000 for Install and 45002 for Browse
    // on row 0.
    EXPECT_EQ(row.install->objectName(), "45000");
    EXPECT_EQ(row.browse->objectName(), "45002");

    // Install turns the row to "Installed", disables Install and enables the PDF button; Remove
    // then returns the row to "Not Installed".
    row.install->click();
    EXPECT_EQ(tab->Row(0).statusLabel->text(), texts::kInstalled);
    EXPECT_FALSE(tab->Row(0).install->isEnabled());
    EXPECT_TRUE(tab->Row(0).pdf->isEnabled());
    tab->Row(0).remove->click();
    EXPECT_EQ(tab->Row(0).statusLabel->text(), texts::kNotInstalled);
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();

    // A row index out of range and an unknown action.
    tab->OnContentAction(5, content::kActionInstall);
    tab->OnContentAction(0, 9);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{texts::kLocate, texts::kUnexpected}));

    // Nine tutorials in one tab: eight rows.
    page.TabCtrl()->TabBar()->setCurrentIndex(1);
    tab = dynamic_cast<DTabTutorials*>(page.TabCtrl()->ShownDialog());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->RowCount(), 8);
    EXPECT_EQ(tab->Row(7).captionLabel->text(), "Item 9");
    EXPECT_TRUE(tab->MessageLabel()->isHidden());
}

// The selected tab is found again by name after a refresh, ignoring case and position. " Third" at
// index 2 becomes " THIRD" at index 1; when the name is gone, the first tab is selected.
TEST_F(ContentPagesTest, SelectedTabIsKeptByNameAcrossARefresh) {
    ServeTutorials(TutorialSection("1 First", "A", "http://h/a.zip") +
                   TutorialSection("2 Second", "B", "http://h/b.zip") +
                   TutorialSection("3 Third", "C", "http://h/c.zip"));
    ovDInstallTutorials page("Tutorials");
    page.OnInitDialog();
    page.TabCtrl()->TabBar()->setCurrentIndex(2);
    ASSERT_EQ(page.TabCtrl()->SelectedName(), " Third");

    // The new list has the tab elsewhere, in other letters.
    ServeTutorials(TutorialSection("1 New", "N", "http://h/n.zip") +
                   TutorialSection("2 THIRD", "C", "http://h/c.zip"));
    // RefreshCatalog gives 1 when tabs were built from a list and -1 when no list was available.
    EXPECT_EQ(page.RefreshCatalog(true, true), 1);
    EXPECT_EQ(TabNames(page), (std::vector<std::string>{" New", " THIRD"}));
    EXPECT_EQ(page.TabCtrl()->SelectedName(), " THIRD");

    // Gone from the list: the first tab.
    ServeTutorials(TutorialSection("1 Other", "O", "http://h/o.zip"));
    EXPECT_EQ(page.RefreshCatalog(true, true), 1);
    EXPECT_EQ(page.TabCtrl()->SelectedName(), " Other");
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ContentPagesTest, ServerDownWithAndWithoutACachedList) {
    {
        // No cached list: the single blank tab with the not-available text.
        StopServer();
        ovDInstallTutorials page("Tutorials");
        page.OnInitDialog();
        // With neither the server nor a cached list, the result is -1, a single blank tab flagged
        // not available and showing kNotAvailable, and no fallback message.
        EXPECT_EQ(page.RefreshCatalog(true, true), -1);
        EXPECT_EQ(TabNames(page), std::vector<std::string>{" "});
        EXPECT_TRUE(page.TabCtrl()->NotAvailable());
        EXPECT_EQ(page.TabCtrl()->SelectedName(), "");
        EXPECT_EQ(page.TabCtrl()->ShownDialog()->MessageLabel()->text().toStdString(),
                  texts::kNotAvailable);
        for (const std::string& text : MessageTexts()) {
            EXPECT_NE(text, texts::kFallback);
        }
    }
    // A list cached earlier: its tabs, after the fallback message.
    WriteFile(content::CatalogPath(content::kTutorialsCatalog, AppFolder()),
              TutorialSection("1 Cached", "A", "http://h/a.zip"));
    ovDInstallTutorials page("Tutorials");
    page.OnInitDialog();
    const auto before = MessageTexts().size();
    // The cached list supplies the tabs, and the fallback message is the last one shown.
    EXPECT_EQ(page.RefreshCatalog(true, true), 1);
    EXPECT_EQ(TabNames(page), std::vector<std::string>{" Cached"});
    ASSERT_GT(MessageTexts().size(), before);
    EXPECT_EQ(MessageTexts().back(), texts::kFallback);
    // Silent at start-up: no message at all.
    const auto quiet = MessageTexts().size();
    // The second argument false keeps the fallback silent: the count of messages stays the same.
    EXPECT_EQ(page.RefreshCatalog(true, false), 1);
    EXPECT_EQ(MessageTexts().size(), quiet);
}

TEST_F(ContentPagesTest, ResourcesColumnsAndADocumentDownloadedOnce) {
    // Records the documents the page opens, so no real viewer is started.
    ShellOpener opener(dir_.path());
    server_->Route("/docs/Guide.PDF", {200, {}, "%PDF guide"});
    std::string catalog;
    // Twelve links in one tab, but the left column is checked to hold only ten, "Left 1" to "Left
    // 10".
    for (int i = 1; i <= 12; ++i) {
        catalog += "[" + std::to_string(i) + " Manuals]\r\nName=Left " + std::to_string(i) +
                   "\r\nURL=http://127.0.0.1:9/l" + std::to_string(i) + ".htm\r\n";
    }
    catalog += "[20 Manuals Old]\r\nName=Guide\r\nURL=" + server_->Url("/docs/Guide.PDF") +
               "\r\nColumn=2\r\n";
    catalog += "[21 Other]\r\nName=Right\r\nURL=http://127.0.0.1:9/r.htm\r\nColumn=RIGHT\r\n";
    ServeResources(catalog);
    ovDInstallVantorixResourcesDynamic page("Resources");
    page.OnInitDialog();
    page.OnSetActive();
    EXPECT_EQ(TabNames(page), (std::vector<std::string>{" Manuals", " Manuals Old", " Other"}));
    EXPECT_EQ(page.BottomText()->text().toStdString(),
              "Please click on the 'Next' button to install the pre-requisites.");
    auto* tab = dynamic_cast<DTabResources*>(page.TabCtrl()->ShownDialog());
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->LeftLinks().size(), 10u);
    ASSERT_EQ(tab->RightLinks().size(), 1u);
    EXPECT_EQ(tab->LeftLinks()[9].link->text(), "Left 10");
    EXPECT_EQ(tab->LeftLinks()[0].bullet->text(), "=>");
    // Left links are numbered from control id 44000 and right links from 44500.
    EXPECT_EQ(tab->LeftLinks()[0].link->ControlId(), 44000);
    DDynamicHyperlink* guide = tab->RightLinks()[0].link;
    EXPECT_EQ(guide->ControlId(), 44500);
    EXPECT_GT(guide->x(), tab->LeftLinks()[0].link->geometry().right());
    EXPECT_EQ(tab->palette().color(QPalette::WindowText), HotTextColour());

    tab->show();
    // Two clicks on the Guide link: the document is downloaded once and saved under Resources in
    // the application folder, and the second click reuses the saved copy. The opener records two
    // opens.
    QTest::mouseClick(guide, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(guide, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(server_->RequestCount("/docs/Guide.PDF"), 1);
    EXPECT_EQ(ReadFile(AppFolder() + "/_VantorixInstallData/Resources/Guide.PDF"), "%PDF guide");
    EXPECT_EQ(opener.Opened(2).size(), 2u);
    EXPECT_TRUE(MessageTexts().empty());

    // "RIGHT" is not "2": the left column.
    page.TabCtrl()->TabBar()->setCurrentIndex(2);
    tab = dynamic_cast<DTabResources*>(page.TabCtrl()->ShownDialog());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->LeftLinks().size(), 1u);
    EXPECT_TRUE(tab->RightLinks().empty());
}

TEST_F(ContentPagesTest, ReadmeShowsTheNotesAndFallsBack) {
    const std::string rtf =
        "{\\rtf1{\\colortbl ;\\red200\\green0\\blue0;}\\b Notes\\b0\\par"
        "\\cf1 caf\\'e9\\par}";
    server_->Route(kSdkFolder + "526readmeGlimroxSDK.rtf", {200, {}, rtf});
    ovDInstallReleaseNotes page("Readme");
    page.OnInitDialog();
    page.OnSetActive();
    // The RTF is shown as plain text: formatting and colour are dropped, and the escaped character
    // arrives as UTF-8 bytes.
    EXPECT_EQ(page.View()->toPlainText().toStdString(), "Notes\ncaf\xC3\xA9");
    EXPECT_TRUE(page.View()->isReadOnly());
    EXPECT_FALSE(page.RefreshButton()->isHidden());
    EXPECT_EQ(page.BottomText()->text().toStdString(),
              "Please click on the 'Next' button to browse the Vantorix resources.");
    EXPECT_TRUE(MessageTexts().empty());

    // Refresh with the server gone: the notice, and the copy stays.
    StopServer();
    // A refresh with the server down keeps the text on screen and shows kReadmeDefaultCopy.
    page.RefreshButton()->click();
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts().back(), content::kReadmeDefaultCopy);
    EXPECT_EQ(page.View()->toPlainText().toStdString(), "Notes\ncaf\xC3\xA9");

    // No copy at all: the error text.
    ASSERT_TRUE(platform::DeleteFile(AppFolder() + "/_VantorixInstallData/Readme/"
                                                   "526readmeGlimroxSDK.rtf"));
    EXPECT_FALSE(page.LoadReadme(true, false));
    EXPECT_EQ(page.View()->toPlainText().toStdString(), content::kReadmeMissing);
}

// With the application folder read-only nothing is forced: the tutorials
// page fetches its list only when none is cached, and the refresh buttons
// are hidden.
TEST_F(ContentPagesTest, ReadOnlyApplicationFolderNeverForces) {
    // Turns the application folder read-only for this page, so the pages must not force any
    // download.
    App().m_bAppPathWritable = false;
    const std::string catalog = kSdkFolder + "526Glimroxtutorials.ini.txt";
    const std::string readme = kSdkFolder + "526readmeGlimroxSDK.rtf";
    ServeTutorials(TutorialSection("1 Served", "A", "http://h/a.zip"));
    server_->Route(readme, {200, {}, "{\\rtf1 served\\par}"});
    WriteFile(AppFolder() + "/_VantorixInstallData/Readme/526readmeGlimroxSDK.rtf",
              "{\\rtf1 cached\\par}");

    ovDInstallReleaseNotes notes("Readme");
    notes.OnInitDialog();
    notes.OnSetActive();
    // The notes come from the cached copy, not the served one, and the server sees no readme
    // request.
    EXPECT_EQ(notes.View()->toPlainText().toStdString(), "cached");
    EXPECT_TRUE(notes.RefreshButton()->isHidden());
    EXPECT_EQ(server_->RequestCount(readme), 0);

    ovDInstallTutorials page("Tutorials");
    page.OnInitDialog();
    // Opening the tutorials page does not fetch; only the first activation does, because nothing
    // is cached yet.
    EXPECT_EQ(server_->RequestCount(catalog), 0);
    page.OnSetActive();  // nothing cached: fetched
    EXPECT_EQ(server_->RequestCount(catalog), 1);
    EXPECT_EQ(TabNames(page), std::vector<std::string>{" Served"});
    EXPECT_TRUE(page.RefreshButton()->isHidden());
    page.OnSetActive();  // cached now: used as it is
    EXPECT_EQ(server_->RequestCount(catalog), 1);
}

// While another process works in the download cache the page shows the list
// cached before and changes nothing; once it has finished, Refresh fetches.
TEST_F(ContentPagesTest, AnotherProcessInTheDownloadCache) {
    const std::string catalog = kSdkFolder + "526Glimroxtutorials.ini.txt";
    WriteZip(dir_ / "a.zip", {{"doc.pdf", "%PDF a"}});
    server_->Route("/t/a.zip", {200, {}, ReadFile(dir_ / "a.zip")});
    WriteFile(content::CatalogPath(content::kTutorialsCatalog, AppFolder()),
              TutorialSection("1 Cached", "A", server_->Url("/t/a.zip")));
    ServeTutorials(TutorialSection("1 Served", "A", server_->Url("/t/a.zip")));

    // Another process holds the cache lock file through flock for up to 30 seconds.
    const QString lockFile = QString::fromStdString(DownloadCacheFolder(AppFolder()) + ".lock");
    QProcess holder;
    holder.start("flock", {"-o", lockFile, "sleep", "30"});
    ASSERT_TRUE(holder.waitForStarted());
    bool busy = false;
    // Polls up to 100 times with a non-blocking flock. A nonzero exit means the lock is taken, so
    // the page is known to find the cache busy.
    for (int i = 0; i < 100 && !busy; ++i) {
        QProcess probe;
        probe.start("flock", {"-n", lockFile, "true"});
        probe.waitForFinished();
        busy = probe.exitCode() != 0;
    }
    ASSERT_TRUE(busy);
    // The page's prompt about the busy cache gets Cancel as its answer.
    AnswerMessage("Another program is working", ui::kIdCancel);

    ovDInstallTutorials page("Tutorials");
    page.OnInitDialog();
    // While the lock is held the cached list gives the tabs, and the server gets no catalog
    // request.
    EXPECT_EQ(page.RefreshCatalog(true, true), 1);
    EXPECT_EQ(TabNames(page), std::vector<std::string>{" Cached"});
    EXPECT_EQ(server_->RequestCount(catalog), 0);
    auto* tab = dynamic_cast<DTabTutorials*>(page.TabCtrl()->ShownDialog());
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->RowCount(), 1);
    // Install changes nothing while the cache is busy: no zip request, the row stays "Not
    // Installed", and the last message contains the busy text.
    tab->Row(0).install->click();
    EXPECT_EQ(tab->Row(0).statusLabel->text(), texts::kNotInstalled);
    EXPECT_EQ(server_->RequestCount("/t/a.zip"), 0);
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_NE(MessageTexts().back().find(CacheBusyText(AppFolder())), std::string::npos);

    // Killing the holder frees the lock, so the refresh fetches the served list and Install now
    // works.
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(page.RefreshCatalog(true, true), 1);
    EXPECT_EQ(TabNames(page), std::vector<std::string>{" Served"});
    tab = dynamic_cast<DTabTutorials*>(page.TabCtrl()->ShownDialog());
    ASSERT_NE(tab, nullptr);
    tab->Row(0).install->click();
    EXPECT_EQ(tab->Row(0).statusLabel->text(), texts::kInstalled)
        << MessageTexts().back();
}
}  // namespace
}  // namespace vx::test
