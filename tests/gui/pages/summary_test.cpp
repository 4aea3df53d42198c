// The summary page: links shown only when the SDK is to be installed, and
// started through the shell with their parameters and working folder.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/installer_sheet.h"
#include "components/component_names.h"
#include "machine_states.h"
#include "pages/install_summary_sdk.h"
#include "sheet_fixture.h"

namespace vx::test {
namespace {

using SummaryPageTest = SheetFixture;

// One page object is entered twice. With m_bInstallSdk false, the link frame is hidden and Cancel
// reads Finish. With it true, the frame shows, so visibility is decided on each entry and not
// fixed at the first.
TEST_F(SummaryPageTest, LinksFollowTheSdkChoice) {
    auto& page = PageAt<ovDInstallSummarySDK>(kSummary);
    Sheet().m_bInstallSdk = false;
    Activate(kSummary);
    EXPECT_TRUE(page.LinkFrame()->isHidden());
    EXPECT_EQ(Sheet().CancelButton()->text(), "Finish");
    EXPECT_EQ(page.MessageText(),
              "Please click on the 'Next' button to install the optional Vantorix Modules.\nOr "
              "click on the 'Finish' button to complete the installation.");

    Sheet().m_bInstallSdk = true;
    Activate(kSummary);
    EXPECT_FALSE(page.LinkFrame()->isHidden());
    const char* captions[] = {"Framix Test Container",  "Readme",
                              "ReDistribution",         "Vantorix Capture",
                              "Glimrox - Barcode Demo", "Glimrox - Label Demo"};
    // Six captions for six links, matched by containment so a link's text may hold more words;
    // streaming i names the failing link's index.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(page.Link(i)->text().contains(captions[i])) << i;
    }
}

// The first entry runs with no InstallPath stored and leaves the SDK folder empty. Storing the
// value and entering again must pick it up, so the folder is not kept from the earlier entry.
TEST_F(SummaryPageTest, FoldersAreReadAgainOnEntry) {
    auto& page = PageAt<ovDInstallSummarySDK>(kSummary);
    Activate(kSummary);
    EXPECT_EQ(page.m_strSdkFolder, "");
    const std::string runtime = InstallRuntime();
    SetMachineString(std::string("SOFTWARE\\HALDRETH AS\\") + names::kSdk, "InstallPath",
                     machine_ / "sdk/");
    Activate(kSummary);
    EXPECT_EQ(page.m_strSdkFolder, machine_ / "sdk/");
    EXPECT_EQ(page.m_strRuntimeFolder, runtime);
}

TEST_F(SummaryPageTest, MissingTargetReportsTheShellsErrorCode) {
    SetMachineString(std::string("SOFTWARE\\HALDRETH AS\\") + names::kSdk, "InstallPath",
                     machine_ / "sdk/");
    // The folder exists but holds no program, so the reported failure comes from the missing
    // target and not from a missing folder.
    std::filesystem::create_directories(machine_ / "sdk");
    auto& page = PageAt<ovDInstallSummarySDK>(kSummary);
    Activate(kSummary);
    page.OpenLink(0);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], "Unable to access the link. Error code - 2");
}

// A link whose product folder is missing or unusable starts nothing, in
// particular not a program of that name in the current folder.
TEST_F(SummaryPageTest, WithoutAFullFolderALinkStartsNothing) {
    // Each case pairs a trace label with a function that leaves, writes as a number, or writes as
    // a relative string the InstallPath value. The cases run in order on the same key, so each
    // later store overwrites the one before.
    struct Case {
        const char* label;
        std::function<void(const std::string& key)> store;
    };
    const std::vector<Case> cases = {
        {"no InstallPath", [](const std::string&) {}},
        {"InstallPath a number",
         [](const std::string& key) { SetMachineDword(key, "InstallPath", 1); }},
        {"InstallPath relative",
         [](const std::string& key) { SetMachineString(key, "InstallPath", "sdk/"); }},
    };
    // The working folder moves to a temporary one holding decoy programs, so any start resolved
    // against the current folder would find one. It is restored at the end.
    TempDir cwd;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    const std::string marker = cwd / "started.txt";
    // Decoys sit in the folder itself, under sdk/ to match the relative InstallPath case, and
    // under a third variant name. Each is a shell script that writes the marker file, and
    // owner_all makes it executable.
    for (const std::string& program :
         {cwd / "FramixTestContainer.exe", cwd / "sdk/FramixTestContainer.exe",
          cwd / "\x01FramixTestContainer.exe"}) {
        WriteFile(program, "#!/bin/sh\necho started > \"" + marker + "\"\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    auto& page = PageAt<ovDInstallSummarySDK>(kSummary);
    const std::string key = std::string("SOFTWARE\\HALDRETH AS\\") + names::kSdk;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.store(key);
        Activate(kSummary);
        const std::size_t before = MessageTexts().size();
        page.OpenLink(0);
        ASSERT_EQ(MessageTexts().size(), before + 1);
        EXPECT_EQ(MessageTexts().back(), "Unable to access the link. Error code - 2");
    }
    // Started programs would run detached, so 300 ms gives any of them time to write the marker
    // before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(marker));
    std::filesystem::current_path(previous);
}

TEST_F(SummaryPageTest, DemoLinksStartTheContainerWithTheirProfile) {
    const std::string sdk = machine_ / "sdk/";
    SetMachineString(std::string("SOFTWARE\\HALDRETH AS\\") + names::kSdk, "InstallPath", sdk);
    const std::string out = machine_ / "started.txt";
    // Each start appends one line: the working folder, a bar, then the first argument. The checks
    // below search these lines.
    WriteFile(sdk + "FramixTestContainer.exe", "#!/bin/sh\necho \"$PWD|$1\" >> \"" + out + "\"\n");
    std::filesystem::permissions(sdk + "FramixTestContainer.exe",
                                 std::filesystem::perms::owner_all);
    auto& page = PageAt<ovDInstallSummarySDK>(kSummary);
    Activate(kSummary);
    // The programs start detached: wait for the first before opening the
    // second, so the order in the file is the order of the clicks.
    std::string started;
    // Polls up to 400 times at 50 ms, about 20 seconds, until the file holds at least the given
    // number of newlines. On timeout it returns with the last read left in started, and the
    // assertions below report it.
    const auto waitForLines = [&](long lines) {
        for (int i = 0; i < 400; ++i) {
            started = std::filesystem::exists(out) ? ReadFile(out) : "";
            if (std::count(started.begin(), started.end(), '\n') >= lines) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    page.OpenLink(4);
    waitForLines(1);
    page.OpenLink(5);
    waitForLines(2);
    EXPECT_TRUE(MessageTexts().empty());
    // Both in the SDK folder; the barcode demo first, then the label demo.
    const std::string folder = std::filesystem::path(sdk).parent_path().string();
    const auto first = started.find("Ludrix");
    const auto second = started.find("Tagrix");
    ASSERT_NE(first, std::string::npos) << started;
    ASSERT_NE(second, std::string::npos) << started;
    EXPECT_LT(first, second);
    // rfind from position 0 is a prefix test: the file, and so its first line, must begin with the
    // folder and the bar.
    EXPECT_EQ(started.rfind(folder + "|", 0), 0u) << started;
    EXPECT_NE(started.find("HLXImage.vpb"), std::string::npos);
}

}  // namespace
}  // namespace vx::test
