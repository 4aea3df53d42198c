// The tutorial row's actions against a loopback server, with the shell's
// opener recorded: install into the user's Tutorials folder, browse, open
// the document, remove with the profile folder; and the refusals that keep
// catalog values from reaching outside the content folders.
#include "content/tutorial_actions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/folder_tree.h"
#include "platform/reparse_point.h"
#include "support/http_server.h"
#include "support/scripted_host.h"
#include "support/shell_opener.h"
#include "support/temp_machine.h"
#include "support/zip_builder.h"

namespace vx::content {
namespace {

namespace texts = tutorial_texts;

// Each test gets a fresh machine folder, temp folder, loopback server and host that records
// messages. Only First.zip is routed here.
class TutorialActionsTest : public ::testing::Test {
  protected:
    TutorialActionsTest() {
        // The archive holds the document at its root, a profile file and a nested file, so
        // extraction of sub-folders can be checked too.
        test::WriteZip(
            dir_ / "First.zip",
            {{"First.pdf", "%PDF first"}, {"First.vpb", "[Profile]"}, {"Images/a.txt", "image"}});
        // The route's body is read once here. A later Route call for the same path replaces it, as
        // the broken-archive test does.
        server_.Route("/t/First.zip", {200, {}, test::ReadFile(dir_ / "First.zip")});
    }

    std::string App() const { return machine_ / "app"; }
    std::string Documents() const { return machine_ / "Users/User/Documents/Vantorix 9.3"; }
    // The trailing separator lets tests append folder names directly.
    std::string Tutorials() const { return Documents() + "/Tutorials/"; }
    std::string Profiles() const { return Documents() + "/Profiles/"; }
    // The folder parameter lets tests pass unsafe names. By default the document name matches the
    // archive's root file, so a successful install counts as installed.
    TutorialItem Item(const std::string& folder = "FirstInspection") const {
        return {"First Inspection",          folder,     "FirstProfile", "",
                server_.Url("/t/First.zip"), "First.pdf"};
    }

    test::TempMachine machine_;
    test::TempDir dir_;
    test::TestHttpServer server_;
    test::ScriptedHost host_;
    // Declared last on purpose: its initializer uses host_ and App(), which reads machine_, and
    // members are built in declaration order.
    TutorialActions actions_{host_, App()};
};

TEST_F(TutorialActionsTest, InstallDownloadsOnceAndExtractsIntoTheTutorialFolder) {
    EXPECT_FALSE(actions_.IsInstalled(Item()));
    EXPECT_STREQ(actions_.StatusText(Item()), texts::kNotInstalled);
    ASSERT_EQ(actions_.Install(Item()), 1);
    EXPECT_EQ(test::ReadFile(Tutorials() + "FirstInspection/First.pdf"), "%PDF first");
    EXPECT_EQ(test::ReadFile(Tutorials() + "FirstInspection/Images/a.txt"), "image");
    EXPECT_TRUE(platform::IsDirectory(Profiles()));
    // The downloaded archive is kept in the application's install-data folder, which makes the
    // second install below possible without the server.
    EXPECT_TRUE(platform::PathExists(App() + "/_VantorixInstallData/Tutorials/First.zip"));
    EXPECT_STREQ(actions_.StatusText(Item()), texts::kInstalled);

    // Removed and installed again: the archive in the cache is used.
    ASSERT_EQ(actions_.Remove(Item()), 1);
    EXPECT_FALSE(actions_.IsInstalled(Item()));
    ASSERT_EQ(actions_.Install(Item()), 1);
    // A single request over two installs shows that the reinstall took the cached archive.
    EXPECT_EQ(server_.RequestCount("/t/First.zip"), 1);
    EXPECT_TRUE(actions_.IsInstalled(Item()));
    // A successful install and remove report nothing to the host.
    EXPECT_TRUE(host_.MessageTexts().empty());
}

TEST_F(TutorialActionsTest, InstallOutcomes) {
    test::WriteFile(dir_ / "broken.zip", "PK not really a zip");
    server_.Route("/t/Broken.zip", {200, {}, test::ReadFile(dir_ / "broken.zip")});
    server_.Route("/t/Gone.zip", {404, {}, "no"});
    test::WriteZip(dir_ / "Deep.zip", {{"Docs/First.pdf", "%PDF"}});
    server_.Route("/t/Deep.zip", {200, {}, test::ReadFile(dir_ / "Deep.zip")});
    struct Case {
        const char* name;
        TutorialItem item;
        int result;
        bool installed;
        // An empty message is only checked, as "no messages", when the case succeeds. The 404 case
        // returns -1 and its messages are not checked.
        std::string lastMessage;  // empty: none
    };
    // The Deep case extracts fine (result 1) but stays not installed, because "First.pdf" is not
    // at the root of the tutorial folder.
    const Case cases[] = {
        {"document in a sub-folder stays not installed",
         {"Deep", "Deep", "", "", server_.Url("/t/Deep.zip"), "First.pdf"},
         1,
         false,
         ""},
        {"no separator in the URL",
         {"Bare", "Bare", "", "", "First.zip", "First.pdf"},
         -1,
         false,
         texts::kParse},
        {"URL ending in a separator",
         {"Slash", "Slash", "", "", server_.Url("/t/"), "a.pdf"},
         -1,
         false,
         texts::kParse},
        {"archive that cannot be extracted",
         {"Broken", "Broken", "", "", server_.Url("/t/Broken.zip"), "a.pdf"},
         -1,
         false,
         texts::kExtract},
        {"download fails",
         {"Gone", "Gone", "", "", server_.Url("/t/Gone.zip"), "a.pdf"},
         -1,
         false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host per case, so back() is this case's last message.
        test::ScriptedHost host;
        TutorialActions actions(host, App());
        EXPECT_EQ(actions.Install(c.item), c.result);
        EXPECT_EQ(actions.IsInstalled(c.item), c.installed);
        const auto texts = host.MessageTexts();
        if (!c.lastMessage.empty()) {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back(), c.lastMessage);
        } else if (c.result == 1) {
            EXPECT_TRUE(texts.empty());
        }
    }
    // The document of the sub-folder case did arrive, only not where
    // "PDFName" says.
    EXPECT_TRUE(platform::PathExists(Tutorials() + "Deep/Docs/First.pdf"));
    // The URL that ends in a separator is refused before any request is made.
    EXPECT_EQ(server_.RequestCount("/t/"), 0);
}

TEST_F(TutorialActionsTest, ABrokenCachedArchiveIsFetchedAgainByTheNextInstall) {
    // The same route now serves bytes that are not an archive.
    server_.Route("/t/First.zip", {200, {}, "PK not really a zip"});
    EXPECT_EQ(actions_.Install(Item()), -1);
    EXPECT_EQ(host_.MessageTexts().back(), texts::kExtract);
    // The broken download did not stay in the cache: it is fetched again.
    server_.Route("/t/First.zip", {200, {}, test::ReadFile(dir_ / "First.zip")});
    EXPECT_EQ(actions_.Install(Item()), 1);
    // Two requests: the broken archive was not reused from the cache.
    EXPECT_EQ(server_.RequestCount("/t/First.zip"), 2);
    EXPECT_TRUE(actions_.IsInstalled(Item()));
}

TEST_F(TutorialActionsTest, UnsafeFolderNamesAreNeverWrittenNorDeleted) {
    test::WriteFile(Documents() + "/Keep/keep.txt", "keep");
    test::WriteFile(Profiles() + "other/p.txt", "p");
    // Empty, parent, escaping, absolute, drive-letter and whitespace-dot names.
    const std::vector<std::string> unsafe = {"", "..", "../Keep", "/tmp/x", "C:\\x", " . "};
    for (const std::string& folder : unsafe) {
        SCOPED_TRACE(folder);
        test::ScriptedHost host;
        TutorialActions actions(host, App());
        EXPECT_EQ(actions.Install(Item(folder)), -1);
        // Install refuses with the extract message before downloading; the zero request count
        // below shows nothing was fetched for any name.
        EXPECT_EQ(host.MessageTexts().back(), texts::kExtract);
        EXPECT_EQ(actions.Remove(Item(folder)), -1);
        EXPECT_EQ(host.MessageTexts().back(), texts::kRemove);
    }
    EXPECT_EQ(server_.RequestCount("/t/First.zip"), 0);
    EXPECT_EQ(test::ReadFile(Documents() + "/Keep/keep.txt"), "keep");
    // No install happened, so the Tutorials folder may not exist at all, but if it does it must
    // still be a folder.
    EXPECT_TRUE(platform::IsDirectory(Tutorials()) || !platform::PathExists(Tutorials()));
    EXPECT_EQ(test::ReadFile(Profiles() + "other/p.txt"), "p");
}

TEST_F(TutorialActionsTest, RemoveTakesTheProfileFolderFirstAndNeverTheWholeProfiles) {
    ASSERT_EQ(actions_.Install(Item()), 1);
    test::WriteFile(Profiles() + "FirstProfile/a.vpb", "x");
    test::WriteFile(Profiles() + "Other/b.vpb", "y");

    TutorialItem noProfile = Item();
    noProfile.profileName = "";
    // With no profile name only the tutorial folder goes; neither profile folder is touched.
    ASSERT_EQ(actions_.Remove(noProfile), 1);
    EXPECT_FALSE(platform::PathExists(Tutorials() + "FirstInspection"));
    EXPECT_TRUE(platform::PathExists(Profiles() + "FirstProfile/a.vpb"));
    EXPECT_TRUE(platform::PathExists(Profiles() + "Other/b.vpb"));

    ASSERT_EQ(actions_.Install(Item()), 1);
    TutorialItem escaping = Item();
    escaping.profileName = "..";
    // A profile name of ".." is refused.
    EXPECT_EQ(actions_.Remove(escaping), -1);
    EXPECT_EQ(host_.MessageTexts().back(), texts::kRemove);
    // The refusal came before the tutorial folder was deleted, so profile checks run first.
    EXPECT_TRUE(actions_.IsInstalled(Item()));  // refused before the tutorial folder

    ASSERT_EQ(actions_.Remove(Item()), 1);
    // A normal remove takes the named profile folder and the tutorial folder, and leaves other
    // profiles.
    EXPECT_FALSE(platform::PathExists(Profiles() + "FirstProfile"));
    EXPECT_FALSE(platform::PathExists(Tutorials() + "FirstInspection"));
    EXPECT_TRUE(platform::PathExists(Profiles() + "Other/b.vpb"));
}

TEST_F(TutorialActionsTest, ExtractionDoesNotWriteThroughALinkInTheTutorialsFolder) {
    const std::string outside = dir_ / "outside";
    ASSERT_TRUE(platform::CreateFolderPath(outside));
    ASSERT_TRUE(platform::CreateFolderPath(Tutorials()));
    // The tutorial folder itself is a link to a folder outside.
    ASSERT_EQ(::symlink(outside.c_str(), (Tutorials() + "FirstInspection").c_str()), 0);
    // Installing through that link is refused with the extract message, and nothing lands in its
    // target.
    EXPECT_EQ(actions_.Install(Item()), -1);
    EXPECT_EQ(host_.MessageTexts().back(), texts::kExtract);
    EXPECT_FALSE(platform::PathExists(outside + "/First.pdf"));

    // Remove takes the link away and leaves its target.
    test::WriteFile(outside + "/mine.txt", "mine");
    // Remove succeeds, deletes the link, and keeps the file in the link's target.
    ASSERT_EQ(actions_.Remove(Item()), 1);
    EXPECT_EQ(test::ReadFile(outside + "/mine.txt"), "mine");
}

TEST_F(TutorialActionsTest, LinksInsideTheTutorialFolderAreReplacedNotWrittenThrough) {
    const std::string outside = dir_ / "outside";
    test::WriteFile(outside + "/First.pdf", "outside document");
    const struct {
        const char* what;
        const char* link;  // inside the tutorial's folder
        std::string pointee;
    } cases[] = {{"the document is a link", "First.pdf", outside + "/First.pdf"},
                 {"a sub-folder is a link", "Images", outside}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = Tutorials() + "FirstInspection/";
        // Clears what the previous case installed, so each case starts with only its planted link.
        platform::DeleteFolderTree(folder, folder);
        ASSERT_TRUE(platform::CreateFolderPath(folder));
        // The planted link lies inside the tutorial folder, pointing at a file or a folder
        // outside.
        ASSERT_EQ(::symlink(c.pointee.c_str(), (folder + c.link).c_str()), 0);
        ASSERT_EQ(actions_.Install(Item()), 1);
        // After the install the path is a real file or folder, not a link.
        EXPECT_FALSE(platform::IsReparsePoint(folder + c.link));
        EXPECT_EQ(test::ReadFile(folder + "First.pdf"), "%PDF first");
        EXPECT_EQ(test::ReadFile(folder + "Images/a.txt"), "image");
        // Neither the outside document nor the outside folder received anything.
        EXPECT_EQ(test::ReadFile(outside + "/First.pdf"), "outside document");
        EXPECT_FALSE(platform::PathExists(outside + "/a.txt"));
    }
}

TEST_F(TutorialActionsTest, BrowseAndPdfGoThroughTheShell) {
    {
        // Scoped so this opener is gone before the unavailable one is made below.
        test::ShellOpener opener(dir_.path());
        // Not installed: not even the Tutorials folder exists.
        EXPECT_EQ(actions_.Browse(Item()), -1);
        // A missing folder and an unavailable opener give different codes in the browse message (3
        // here, 31 below).
        EXPECT_EQ(host_.MessageTexts().back(), "Unable to browse the folder. Error code - 3");
        EXPECT_EQ(actions_.OpenPdf(Item()), -1);
        EXPECT_EQ(host_.MessageTexts().back(), texts::kPdf);

        ASSERT_EQ(actions_.Install(Item()), 1);
        const std::string folder = Tutorials() + "FirstInspection";
        EXPECT_EQ(actions_.Browse(Item()), 1);
        EXPECT_EQ(actions_.OpenPdf(Item()), 1);
        // Waits for two recorded opens.
        const auto opened = opener.Opened(2);
        ASSERT_EQ(opened.size(), 2u);
        // Both opens run detached, so their order is not fixed. Sorting makes the document's entry
        // come first, since its path extends the folder's.
        std::vector<std::string> sorted = opened;  // the opener runs detached
        std::sort(sorted.begin(), sorted.end());
        // Only the part before '|' of the document entry is checked; the folder entry is the
        // folder on both sides.
        EXPECT_EQ(sorted[0].substr(0, sorted[0].find('|')), folder + "/First.pdf");
        EXPECT_EQ(sorted[1], folder + "|" + folder);
    }
    test::ShellOpener none(dir_.path(), test::ShellOpener::Unavailable);
    EXPECT_EQ(actions_.OpenPdf(Item()), -1);
    EXPECT_EQ(host_.MessageTexts().back(), texts::kPdf);
    EXPECT_EQ(actions_.Browse(Item()), -1);
    EXPECT_EQ(host_.MessageTexts().back(), "Unable to browse the folder. Error code - 31");
}

TEST_F(TutorialActionsTest, UnknownActionCode) {
    // 7 is not one of the action codes: the call fails with exactly one message and sends no
    // request.
    EXPECT_EQ(actions_.Run(7, Item()), -1);
    EXPECT_EQ(host_.MessageTexts(), std::vector<std::string>{texts::kUnexpected});
    EXPECT_EQ(server_.Requests().size(), 0u);
}

}  // namespace
}  // namespace vx::content
