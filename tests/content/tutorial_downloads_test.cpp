// The list of every tutorial download for the installer copy.
#include "content/tutorial_downloads.h"

#include <gtest/gtest.h>

#include "components/install_manager.h"
#include "content/catalog_lists.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"

namespace vx::content {
namespace {

// The catalog is never fetched here: WriteCatalog puts it where CatalogPath says, and the listing
// reads it from there.
class TutorialDownloads : public ::testing::Test {
  protected:
    std::string App() const { return dir_ / "app"; }
    ComponentRecord Catalog() const {
        return MakeCatalogRecord(kTutorialsCatalog, App(), "http://127.0.0.1:9");
    }
    void WriteCatalog(const std::string& text) {
        test::WriteFile(CatalogPath(kTutorialsCatalog, App()), text);
    }
    // Puts one stale record into the manager so tests can see whether the listing replaced it.
    void Fill(const std::string& name) {
        manager_.SetComponents({ComponentRecord(name, "http://h/x", "x", "", App(), false, false,
                                                nullptr, nullptr, nullptr, "")});
    }

    test::TempDir dir_;
    test::ScriptedHost host_;
    hvInstallManagerBase manager_{host_, App()};
    // Their addresses are handed to the listing, and each record keeps them, so they must outlive
    // the records.
    std::string name_, status_, progress_;
};

TEST_F(TutorialDownloads, OneRecordPerUsableSectionInFileOrder) {
    // Only sections 1 and 6 are usable. Section 2 has no URL, 3 has no separator, 4 ends in one,
    // and 5 ends in "..". Section 6's backslash separators still yield "Back.zip" as its file
    // name.
    WriteCatalog(
        "[1 Getting Started]\r\nCaption=First\r\nURL=http://srv/t/First.zip\r\n"
        "[2 Other]\r\nCaption=No Url\r\n"
        "[3 Other]\r\nCaption=Bare\r\nURL=First.zip\r\n"
        "[4 Other]\r\nCaption=Folder Only\r\nURL=http://srv/t/\r\n"
        "[5 Other]\r\nCaption=Parent\r\nURL=http://srv/t/..\r\n"
        "[6 Other]\r\nCaption=Back\r\nURL=\\\\srv\\share\\Back.zip\r\n");
    Fill("old");
    // The call succeeds with 1 and replaces the stale record rather than adding to it.
    ASSERT_EQ(ListTutorialDownloads(Catalog(), &manager_, {&name_, &status_, &progress_}), 1);
    ASSERT_EQ(manager_.Count(), 2u);
    const ComponentRecord& first = manager_.Record(0);
    EXPECT_EQ(first.m_strName, "First");
    EXPECT_EQ(first.m_strURL, "http://srv/t/First.zip");
    EXPECT_EQ(first.m_strFileName, "First.zip");
    EXPECT_EQ(first.m_strArguments, "");
    // Each record downloads into the same cache folder the tutorial actions read their archives
    // from.
    EXPECT_EQ(first.m_strDownloadFolder, App() + "/_VantorixInstallData/Tutorials");
    EXPECT_FALSE(first.m_bMsiPackage);
    EXPECT_FALSE(first.m_bAlwaysDownload);
    EXPECT_EQ(first.m_strCategory, "Tutorials");
    // The second of the three strings is the one kept as the status text.
    EXPECT_EQ(first.m_pStatusText, &status_);
    EXPECT_EQ(manager_.Record(1).m_strName, "Back");
    EXPECT_EQ(manager_.Record(1).m_strFileName, "Back.zip");
}

TEST_F(TutorialDownloads, NoUsableSectionEmptiesTheManager) {
    WriteCatalog("[1 Only]\r\nCaption=No Url\r\n");
    Fill("old");
    // No usable section is still a success, but the manager ends up empty.
    EXPECT_EQ(ListTutorialDownloads(Catalog(), &manager_), 1);
    EXPECT_EQ(manager_.Count(), 0u);
}

TEST_F(TutorialDownloads, WithoutManagerOrCatalogNothingChanges) {
    Fill("old");
    // Both failures return -1 and leave the stale record in place.
    EXPECT_EQ(ListTutorialDownloads(Catalog(), nullptr), -1);
    EXPECT_EQ(ListTutorialDownloads(Catalog(), &manager_), -1);  // no catalog in the cache
    ASSERT_EQ(manager_.Count(), 1u);
    EXPECT_EQ(manager_.Record(0).m_strName, "old");
}

TEST(CatalogLists, RecordsOfBothKinds) {
    const ComponentRecord t = MakeCatalogRecord(kTutorialsCatalog, "/app", "http://m:1");
    // The catalog's own record is built from the base URL plus a fixed path, and is downloaded
    // every time.
    EXPECT_EQ(t.m_strName, "Vantorix Glimrox SDK Tutorials");
    EXPECT_EQ(t.m_strURL,
              "http://m:1/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/"
              "526Glimroxtutorials.ini.txt");
    EXPECT_EQ(t.m_strDownloadFolder, "/app/_VantorixInstallData/Tutorials");
    EXPECT_TRUE(t.m_bAlwaysDownload);
    EXPECT_EQ(t.m_strCategory, "Tutorials");
    const ComponentRecord r = MakeCatalogRecord(kResourcesCatalog, "/app", "http://m:1");
    EXPECT_EQ(r.m_strName, "Vantorix Vision Resources");
    EXPECT_EQ(r.m_strURL,
              "http://m:1/vantorix/files/InstallerRepositories/Vantorix9.3/526/"
              "VantorixVisionSoftware/526resorces.ini.txt");
    // CatalogPath is the catalog record's download folder plus its file name.
    EXPECT_EQ(CatalogPath(kResourcesCatalog, "/app"),
              "/app/_VantorixInstallData/Resources/526resorces.ini.txt");
    EXPECT_EQ(r.m_strCategory, "Resources");
}

}  // namespace
}  // namespace vx::content
