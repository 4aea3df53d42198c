// The extensions page: the OpenCV 2.X exclusion question, the status warning
// on entry and the Python DLL switch at page entry.
#include <QPushButton>

#include <cstdlib>

#include "components/file_sets.h"
#include "machine_states.h"
#include "pages/install_extensions.h"
#include "platform/files.h"
#include "sheet_fixture.h"
#include "support/http_server.h"
#include "ui/host.h"

namespace vx::test {
namespace {

using E = ovDInstallExtensions;

// Scripted answers are registered under the opening words of this question only, while the full
// text is checked against what was shown.
constexpr const char* kQuestion242 =
    "Only one of the OpenCV 2.X Extensions can be installed on a computer.\nOpenCV 2.3.1 "
    "Extensions are already installed on this computer.\n\nDo you want to un-install OpenCV "
    "2.3.1 Extensions and install OpenCV 2.4.2 Extensions?\n\nPlease click on 'Yes' button to "
    "proceed and install OpenCV 2.4.2 Extensions.\nPlease click on 'No' to abort and to "
    "continue using OpenCV 2.3.1 Extensions.\n";
// Shown on entry when the first row with an error status reads "Version Mismatch".
constexpr const char* kMismatchWarning =
    "Warning: Incorrect version is currently installed for one or more components.\nPlease "
    "click on the 'Install' button to install the required version.";
// Shown on entry when the first row with an error status reads "Incomplete Module".
constexpr const char* kIncompleteWarning =
    "Warning: Installation for one or more components is incomplete.\nPlease click on the "
    "'Install' button to repair the installation.";

// Both servers point at the same empty loopback server, so any download fails and the tests can
// count what was asked for; the runtime and Python are installed before each test.
class ExtensionsPageTest : public SheetFixture {
  protected:
    ExtensionsPageTest() {
        // Every download fails: nothing is offered.
        setenv("VANTORIX_MAIN_SERVER", server_.BaseUrl().c_str(), 1);
        setenv("VANTORIX_SECONDARY_SERVER", server_.BaseUrl().c_str(), 1);
        // The tests append folder and file names straight to this path.
        runtime_ = InstallRuntime();
        InstallPython();
    }
    ~ExtensionsPageTest() override {
        unsetenv("VANTORIX_MAIN_SERVER");
        unsetenv("VANTORIX_SECONDARY_SERVER");
    }

    // OpenCV 2.3.1 unpacked in part: "Incomplete Module".
    void BreakOpenCV231() {
        // Writing only the first three files of the set makes the page report OpenCV 2.3.1 as
        // "Incomplete Module", which brings up the exclusion question.
        WriteFileSet(runtime_ + kOpenCV231Folder,
                     {OpenCV231FileSet().begin(), OpenCV231FileSet().begin() + 3});
    }

    TestHttpServer server_;
    std::string runtime_;
};

TEST_F(ExtensionsPageTest, ExclusionQuestionAnsweredNoChangesNothing) {
    BreakOpenCV231();
    AnswerMessage("Only one of the OpenCV 2.X", ui::kIdNo);
    auto& page = PageAt<E>(kExtensions);
    Activate(kExtensions);
    ASSERT_EQ(page.Row(E::kOpenCV231).status, "Incomplete Module");
    // Entry already shows the incomplete-module warning; counting from here isolates the question.
    const std::size_t before = MessageTexts().size();

    // Only "Not Installed" lets the install go on without asking.
    page.InstallButton(E::kOpenCV242Pair)->click();
    ASSERT_EQ(MessageTexts().size(), before + 1);
    EXPECT_EQ(MessageTexts().back(), kQuestion242);
    for (int row = 0; row < E::kRowCount; ++row) {
        EXPECT_EQ(page.Row(row).progress, "") << row;
    }
    // Answering No removes nothing, starts no row and sends no request.
    EXPECT_TRUE(platform::PathExists(runtime_ + kOpenCV231Folder));
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ExtensionsPageTest, ExclusionQuestionAnsweredYesRemovesTheOtherBuildFirst) {
    BreakOpenCV231();
    AnswerMessage("Only one of the OpenCV 2.X", ui::kIdYes);
    auto& page = PageAt<E>(kExtensions);
    Activate(kExtensions);
    page.InstallButton(E::kOpenCV242Pair)->click();

    // OpenCV 2.3.1 removed, then the set 8, 0, 1, 2, 4: the 2.4.2 archive
    // is not on the server, so the set stops at its first record.
    EXPECT_EQ(page.Row(E::kOpenCV231).status, "Not Installed");
    EXPECT_FALSE(platform::PathExists(runtime_ + kOpenCV231Folder));
    EXPECT_EQ(page.Row(E::kOpenCV242).progress, "Failed");
    // After the first record fails, the rest of the set stays Pending; Scipy is not in the set and
    // keeps an empty progress cell.
    for (int row : {E::kPython, E::kPywin32, E::kPyserial, E::kNumpy}) {
        EXPECT_EQ(page.Row(row).progress, "Pending") << row;
    }
    EXPECT_EQ(page.Row(E::kScipy).progress, "");
    // One request proves the archive was asked for once before the set stopped.
    EXPECT_EQ(server_.RequestCount("/vantorix/files/InstallerDownloads/_Modules/OpenCV/"
                                   "OpenCV2.4.2_bin.zip"),
              1);
}

TEST_F(ExtensionsPageTest, StatusWarningShowsOnlyTheFirstErrorRow) {
    // numpy of another version comes before the incomplete OpenCV 2.3.1.
    AddUninstallEntry("numpy-py2.6", "Python 2.6 numpy-1.5.1");
    BreakOpenCV231();
    auto& page = PageAt<E>(kExtensions);
    Activate(kExtensions);
    // Both rows are in error, but only the mismatch warning shows, because numpy's row comes
    // first.
    EXPECT_EQ(page.Row(E::kNumpy).status, "Version Mismatch");
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], kMismatchWarning);

    // Each entry shows it again.
    Activate(kExtensions);
    // The count grows by one per entry; the warning is not remembered between activations.
    EXPECT_EQ(MessageTexts().size(), 2u);
}

TEST_F(ExtensionsPageTest, StatusWarningForAnIncompleteModule) {
    // With this numpy entry the numpy row raises no warning, so the first error row is the
    // incomplete OpenCV 2.3.1 and its warning shows.
    AddUninstallEntry("numpy-py2.6", "Python 2.6 numpy-1.6.1");
    BreakOpenCV231();
    Activate(kExtensions);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], kIncompleteWarning);
}

TEST_F(ExtensionsPageTest, NoWarningWithoutErrorStatuses) {
    auto& page = PageAt<E>(kExtensions);
    Activate(kExtensions);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(page.Row(E::kPython).status, "Installed");
    EXPECT_EQ(page.Row(E::kPywin32).status, "Not Installed");
    // Cancel reads Finish although Pywin32 is not installed, so rows that are merely "Not
    // Installed" do not hold the page back.
    EXPECT_EQ(Sheet().CancelButton()->text(), "Finish");
    EXPECT_EQ(page.MessageText(),
              "Please click on the 'Next' button to install the Vantorix Glimrox SDK "
              "tutorials.\nOr click on the 'Finish' button to complete the installation.");
}

TEST_F(ExtensionsPageTest, EntryParksThePythonDllWhilePythonIsInstalled) {
    // The installed Python's DLL is moved onto the parked name on entry, replacing the older
    // parked copy there.
    WriteFile(runtime_ + "python26.dll", "standard");
    WriteFile(runtime_ + "py26.dll", "old parked copy");
    Activate(kExtensions);
    EXPECT_FALSE(platform::PathExists(runtime_ + "python26.dll"));
    EXPECT_EQ(ReadFile(runtime_ + "py26.dll"), "standard");
    EXPECT_TRUE(MessageTexts().empty());
}

// No runtime is installed here, so the Python group's DLL switch has no runtime folder to work in.
class ExtensionsWithoutRuntimeTest : public SheetFixture {
  protected:
    ExtensionsWithoutRuntimeTest() { setenv("VANTORIX_MAIN_SERVER", server_.BaseUrl().c_str(), 1); }
    ~ExtensionsWithoutRuntimeTest() override { unsetenv("VANTORIX_MAIN_SERVER"); }
    TestHttpServer server_;
};

TEST_F(ExtensionsWithoutRuntimeTest, PythonGroupReportsTheMissingRuntimeAfterItsInstall) {
    auto& page = PageAt<E>(kExtensions);
    Activate(kExtensions);
    EXPECT_TRUE(MessageTexts().empty());
    // The group's install fails at the download, then the DLL switch still runs and reports the
    // missing runtime path as the last message.
    page.InstallButton(E::kPython2D)->click();
    // Python's package is not on the server; then the DLL switch with
    // messages finds no runtime folder.
    EXPECT_EQ(page.Row(E::kPython).progress, "Failed");
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts().back(),
              "Error: Unable to get Vantorix Runtime installation path. Please try again.");
}

}  // namespace
}  // namespace vx::test
