// The help files (download, unpacking, removal, section address) and the
// installer copy from a loopback server.
#include <gtest/gtest.h>

#include <filesystem>

#include "components/install_manager.h"
#include "components/server_folders.h"
#include "content/catalog_lists.h"
#include "support/http_server.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"
#include "support/zip_builder.h"
#include "versions/help_files.h"
#include "versions/installer_copy.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class HelpAndCopyTest : public ::testing::Test {
  protected:
    // Serves a help archive holding one page whose heading carries the id Page=Welcome. The route
    // body is read back from the zip just written.
    HelpAndCopyTest() {
        test::WriteZip(served_ / "help.zip",
                       {{"_Help/VantorixGlimroxSDK/index.htm", "<h2 id=\"Page=Welcome\">W</h2>"}});
        server_.Route(HelpPath(), {.body = test::ReadFile(served_ / "help.zip")});
        // source_ is declared after app_ and server_, so both exist when it is filled.
        source_ = {app_.path(), server_.BaseUrl(), server_.BaseUrl()};
    }
    static std::string HelpPath() { return std::string(server_folders::kHelp) + kHelpArchiveName; }
    std::string Cache(const std::string& relative) const {
        return app_.path() + "/_VantorixInstallData/" + relative;
    }

    // Declared first, so the machine root is set before the other members are built and is torn
    // down after them.
    test::TempMachine machine_;
    test::TempDir app_;
    test::TempDir served_;
    test::TestHttpServer server_;
    test::ScriptedHost host_;
    RecordSource source_;
};

TEST_F(HelpAndCopyTest, FirstRequestFetchesAndUnpacksLaterOnesDoNot) {
    HelpFiles help(host_, source_);
    bool ignoreAll = false;
    // The first request downloads the archive, unpacks it into the application's
    // _VantorixInstallData cache and then removes the archive.
    EXPECT_EQ(help.PrepareHelpFiles(false, &ignoreAll), kHelpReady);
    EXPECT_TRUE(fs::exists(help.StartPage()));
    EXPECT_EQ(help.StartPage(), Cache("_Help/VantorixGlimroxSDK/index.htm"));
    EXPECT_FALSE(fs::exists(help.ArchivePath()));
    // Address appends "#Page=" and the name to the start page.
    EXPECT_EQ(help.Address("Modules"), help.StartPage() + "#Page=Modules");
    // The files are already unpacked, so no request is made and the count stays at 1.
    EXPECT_EQ(help.PrepareHelpFiles(false, &ignoreAll), kHelpReady);
    EXPECT_EQ(server_.RequestCount(HelpPath()), 1);
    // Forced: everything anew.
    EXPECT_EQ(help.PrepareHelpFiles(true, &ignoreAll), kHelpReady);
    EXPECT_EQ(server_.RequestCount(HelpPath()), 2);
    // None of the steps above shows a message box.
    EXPECT_TRUE(host_.MessageTexts().empty());

    // A leftover archive is written so the test can see that the delete removes it as well as the
    // folder.
    test::WriteFile(help.ArchivePath(), "old archive");
    EXPECT_EQ(help.DeleteHelpFiles(true), kHelpReady);
    EXPECT_FALSE(fs::exists(help.HelpFolder()));
    EXPECT_FALSE(fs::exists(help.ArchivePath()));
}

TEST_F(HelpAndCopyTest, FailedDownloadOrBrokenArchive) {
    HelpFiles help(host_, source_);
    server_.Route(HelpPath(), {.status = 404});
    // The 404 leads to the error-options dialog. The queued Quit ends the attempt with
    // kHelpDownloadFailed.
    host_.QueueErrorChoice(test::ScriptedHost::ErrorChoice::Quit);
    bool ignoreAll = false;
    EXPECT_EQ(help.PrepareHelpFiles(false, &ignoreAll), kHelpDownloadFailed);
    EXPECT_FALSE(fs::exists(help.HelpFolder()));

    // An entry that climbs out of the cache with ../ must make extraction fail instead of writing
    // a file beside the cache.
    test::WriteZip(served_ / "bad.zip", {{"../outside.htm", "x"}});
    server_.Route(HelpPath(), {.body = test::ReadFile(served_ / "bad.zip")});
    EXPECT_EQ(help.PrepareHelpFiles(false, &ignoreAll), kHelpExtractFailedCode);
    EXPECT_EQ(host_.MessageTexts().back(), kHelpExtractFailed);
    // That is the path where ../outside.htm would land from the cache folder inside app_.
    EXPECT_FALSE(fs::exists(app_ / "outside.htm"));
}

TEST_F(HelpAndCopyTest, NoApplicationFolderTouchesNothing) {
    // With an empty application folder there is no cache to fill or clear.
    HelpFiles help(host_, {"", server_.BaseUrl(), server_.BaseUrl()});
    bool ignoreAll = false;
    EXPECT_EQ(help.PrepareHelpFiles(true, &ignoreAll), kHelpDownloadFailed);
    EXPECT_EQ(help.PrepareHelpFiles(false, &ignoreAll), kHelpDownloadFailed);
    EXPECT_EQ(help.DeleteHelpFiles(true), kHelpRemoveFailed);
    // Every call above gives up before it makes any request to the server.
    EXPECT_EQ(server_.RequestCount(HelpPath()), 0);
}

class InstallerCopyTest : public HelpAndCopyTest {
  protected:
    InstallerCopyTest() {
        server_.Route("/files/thing.bin", {.body = "thing"});
        server_.Route("/files/readme.rtf", {.body = "{\\rtf1 readme}"});
        server_.Route("/files/t1.zip", {.body = "tutorial one"});
        server_.Route("/files/t2.zip", {.body = "tutorial two"});
        // The catalog lists two tutorials and one section whose URL is not a usable address. The
        // copy tests below still return 1 with that section present.
        server_.Route(
            CatalogPath(),
            {.body = "[One]\r\nCaption=First\r\nURL=" + server_.Url("/files/t1.zip") +
                     "\r\n[Two]\r\nCaption=Second\r\nURL=" + server_.Url("/files/t2.zip") +
                     "\r\n[Bad]\r\nCaption=x\r\nURL=none\r\n"});
        const std::string cache = app_.path() + "/_VantorixInstallData";
        // Readme and Thing each go to their own cache subfolder. The tests read the tutorials back
        // from the cache's Tutorials folder.
        manager_.SetComponents(
            {ComponentRecord("Readme", server_.Url("/files/readme.rtf"), "readme.rtf", "",
                             cache + "/Readme", false, true, nullptr, nullptr, nullptr, "Readme"),
             ComponentRecord("Thing", server_.Url("/files/thing.bin"), "thing.bin", "",
                             cache + "/Things", false, false, nullptr, nullptr, nullptr, "Things"),
             content::MakeCatalogRecord(content::kTutorialsCatalog, app_.path(),
                                        server_.BaseUrl())});
        // list_ is built once from the manager, and Choose later changes its selected flags in
        // place.
        BuildCategoryList(list_, manager_);
    }
    static std::string CatalogPath() {
        return std::string(content::kTutorialsCatalog.serverFolder) +
               content::kTutorialsCatalog.fileName;
    }
    // The selection: only the named entries (all when empty).
    SelectComponents Choose(std::vector<std::string> names) {
        // The names are captured by value because the lambda is used after Choose returns.
        return [names](DownloadCategoryList& list) {
            for (auto& category : list.categories) {
                for (auto& item : category.items) {
                    item.selected = names.empty() ||
                                    std::find(names.begin(), names.end(), item.name) != names.end();
                }
            }
            // Returning true lets the copy go on. The cancel case below returns false instead.
            return true;
        };
    }

    hvInstallManagerBase manager_{host_, app_.path()};
    DownloadCategoryList list_;
};

TEST_F(InstallerCopyTest, CopiesComponentsTutorialsAndHelpThenOnlyTheFreshOnes) {
    HelpFiles help(host_, source_);
    // An empty name list selects every entry.
    ASSERT_EQ(CreateInstallerCopy(manager_, list_, help, Choose({})), 1);
    EXPECT_EQ(test::ReadFile(Cache("Things/thing.bin")), "thing");
    EXPECT_EQ(test::ReadFile(Cache("Readme/readme.rtf")), "{\\rtf1 readme}");
    EXPECT_EQ(test::ReadFile(Cache("Tutorials/t1.zip")), "tutorial one");
    EXPECT_EQ(test::ReadFile(Cache("Tutorials/t2.zip")), "tutorial two");
    EXPECT_TRUE(fs::exists(help.StartPage()));
    EXPECT_TRUE(host_.MessageTexts().empty());  // no summary

    // A second copy with the same selection shows which files are fetched again.
    ASSERT_EQ(CreateInstallerCopy(manager_, list_, help, Choose({})), 1);
    const struct {
        std::string path;
        int requests;
    } expected[] = {{"/files/thing.bin", 1},  {"/files/t1.zip", 1}, {"/files/t2.zip", 1},
                    {"/files/readme.rtf", 2}, {CatalogPath(), 2},   {HelpPath(), 2}};
    for (const auto& e : expected)
        EXPECT_EQ(server_.RequestCount(e.path), e.requests) << e.path;
}

TEST_F(InstallerCopyTest, OnlyTheChosenEntries) {
    HelpFiles help(host_, source_);
    // With only the help entry selected, no component folder appears and the catalog is never
    // read.
    ASSERT_EQ(CreateInstallerCopy(manager_, list_, help, Choose({kHelpFilesName})), 1);
    EXPECT_TRUE(fs::exists(help.StartPage()));
    EXPECT_FALSE(fs::exists(Cache("Things")));
    EXPECT_EQ(server_.RequestCount(CatalogPath()), 0);

    // Only the component: neither the catalog nor its tutorials.
    ASSERT_EQ(CreateInstallerCopy(manager_, list_, help, Choose({"Thing"})), 1);
    EXPECT_TRUE(fs::exists(Cache("Things/thing.bin")));
    EXPECT_FALSE(fs::exists(Cache("Tutorials/t1.zip")));
    EXPECT_EQ(server_.RequestCount(CatalogPath()), 0);

    // Cancelled: nothing happens, the flags stay.
    list_.categories[0].items[0].selected = 7;
    EXPECT_EQ(
        CreateInstallerCopy(manager_, list_, help, [](DownloadCategoryList&) { return false; }), 0);
    EXPECT_EQ(list_.categories[0].items[0].selected, 7);
}

TEST_F(InstallerCopyTest, QuitEndsTheProcedureAtItsStep) {
    HelpFiles help(host_, source_);
    server_.Route("/files/t1.zip", {.status = 500});
    host_.QueueErrorChoice(test::ScriptedHost::ErrorChoice::Quit);
    // The 500 on the first tutorial, followed by Quit, makes the whole copy return -1.
    EXPECT_EQ(CreateInstallerCopy(manager_, list_, help, Choose({})), -1);
    // thing.bin was copied before the tutorial step failed, and the help step, which comes later,
    // never ran.
    EXPECT_TRUE(fs::exists(Cache("Things/thing.bin")));
    EXPECT_EQ(server_.RequestCount(HelpPath()), 0);
}

}  // namespace
}  // namespace vx
