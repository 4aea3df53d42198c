// The modules page: the KorvLib.dll build shown and changed, Next refused
// until the build is correct, the runtime check; and the selection dialog.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/gui_host.h"
#include "app/qt_host.h"
#include "components/file_sets.h"
#include "machine_states.h"
#include "pages/install_modules.h"
#include "pages/korvlib_version_selection.h"
#include "platform/files.h"
#include "sheet_fixture.h"
#include "ui/host.h"

namespace vx::test {
namespace {

// Exact texts compared against the recorded message boxes; they must match the page's strings
// character for character.
constexpr const char* kNotAccepted =
    "Error: Correct Korvlib version not selected. Please select a correct version and try "
    "again.";
constexpr const char* kRuntimeMessage =
    "Error - Vantorix 9.3.0.526 Runtime should installed on the computer before installing or "
    "removing the modules.\nPlease install Vantorix 9.3.0.526 Runtime and try again.";

using ModulesPageTest = SheetFixture;

// Build 4 needs the IPP module, and no IPP files exist, so the page names the build but marks it
// incorrect. Next then stays on the modules page with one message, and OnWizardFinish returns -1.
// Once the IPP set is written and the page is re-entered, the status turns Ok and Next moves to
// utilities. The count of 2 shows that this Next click raised one more message.
TEST_F(ModulesPageTest, NextIsRefusedUntilTheBuildIsCorrect) {
    // "Visual C with IPP" without the IPP module.
    const std::string runtime = InstallRuntime();
    WriteKorvlibBuilds(runtime, 4);
    auto& page = PageAt<ovDInstallModules>(kModules);
    Activate(kModules);
    EXPECT_EQ(page.m_build.number, 4);
    EXPECT_EQ(page.BuildNameLabel()->text(), "Visual C with IPP");
    EXPECT_EQ(page.BuildStatusLabel()->text(), "Incorrect Version");

    Sheet().NextButton()->click();
    EXPECT_EQ(Sheet().GetActiveIndex(), kModules);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], kNotAccepted);
    EXPECT_EQ(page.OnWizardFinish(), -1);

    // With the IPP module in place the next entry recognises the build.
    WriteFileSet(runtime + kIppFolder, IppFileSet());
    // The page is activated again so that the newly written IPP files are read at entry.
    Activate(kModules);
    EXPECT_EQ(page.Row(ovDInstallModules::kIpp).status, "Installed");
    EXPECT_EQ(page.BuildStatusLabel()->text(), "Ok");
    EXPECT_EQ(page.OnWizardFinish(), 0);
    Sheet().NextButton()->click();
    EXPECT_EQ(Sheet().GetActiveIndex(), kUtilities);
    EXPECT_EQ(MessageTexts().size(), 2u);
}

// With no runtime installed, entry raises the runtime message and leaves the build status empty.
// Each of the four install and remove buttons is force-enabled and clicked, and each click adds
// the same message, giving 1 + 4 = 5 messages; neither row shows any progress.
TEST_F(ModulesPageTest, WithoutTheRuntimeEveryModuleButtonRefuses) {
    auto& page = PageAt<ovDInstallModules>(kModules);
    Activate(kModules);
    // The recognition at entry shows the runtime message; the build stays
    // unknown, so Next is refused too.
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], kRuntimeMessage);
    EXPECT_EQ(page.BuildStatusLabel()->text(), "");
    for (QPushButton* button : {page.InstallButton(0), page.RemoveButton(0), page.InstallButton(1),
                                page.RemoveButton(1)}) {
        // Enabling the button first lets the click reach the page's handler whatever state the
        // page left the button in.
        button->setEnabled(true);
        button->click();
        EXPECT_EQ(MessageTexts().back(), kRuntimeMessage);
    }
    EXPECT_EQ(MessageTexts().size(), 5u);
    EXPECT_EQ(page.Row(0).progress, "");
    EXPECT_EQ(page.Row(1).progress, "");
}

// With IPP present, build 2 is Ok. Removing IPP through its row button deletes the folder and at
// once turns the status to Incorrect Version, while the build name stays and no message box
// appears.
TEST_F(ModulesPageTest, RemovingIppMakesAnIppBuildIncorrectAtOnce) {
    const std::string runtime = InstallRuntime();
    WriteFileSet(runtime + kIppFolder, IppFileSet());
    WriteKorvlibBuilds(runtime, 2);
    auto& page = PageAt<ovDInstallModules>(kModules);
    Activate(kModules);
    EXPECT_EQ(page.BuildNameLabel()->text(), "Intel with IPP");
    EXPECT_EQ(page.BuildStatusLabel()->text(), "Ok");

    page.RemoveButton(ovDInstallModules::kIpp)->click();
    EXPECT_EQ(page.Row(ovDInstallModules::kIpp).progress, "Ok");
    EXPECT_EQ(page.Row(ovDInstallModules::kIpp).status, "Not Installed");
    EXPECT_FALSE(platform::PathExists(runtime + kIppFolder));
    EXPECT_EQ(page.BuildNameLabel()->text(), "Intel with IPP");
    EXPECT_EQ(page.BuildStatusLabel()->text(), "Incorrect Version");
    EXPECT_TRUE(MessageTexts().empty());
}

// The page with the selection dialog answered by the test.
class AnsweredModulesPage : public ovDInstallModules {
  public:
    AnsweredModulesPage() : ovDInstallModules("modules") {}
    bool answerSelect = true;
    int answerBuild = 0;
    // Stays -1 until SelectBuild is first called.
    int offeredBuild = -1;
    bool offeredIpp = false;

  protected:
    // Stands in for the dialog: records the build and IPP flag the page offers, writes answerBuild
    // back through the pointer and returns answerSelect, so false acts as Cancel.
    bool SelectBuild(int* build, bool ippAvailable) override {
        offeredBuild = *build;
        offeredIpp = ippAvailable;
        *build = answerBuild;
        return answerSelect;
    }
};

// Starts with no active build (0), so the page shows DLL Not Available and Error. Choosing 5
// copies its files into the runtime folder, KorvLib2.dll included. Choosing 1 afterwards deletes
// that file. A cancelled selection keeps build 1 and shows no message.
TEST_F(ModulesPageTest, ChangeCopiesTheChosenBuildAndRecognisesIt) {
    const std::string runtime = InstallRuntime();
    WriteKorvlibBuilds(runtime, 0);
    AnsweredModulesPage page;
    page.OnSetActive();
    EXPECT_EQ(page.BuildNameLabel()->text(), "DLL Not Available");
    EXPECT_EQ(page.BuildStatusLabel()->text(), "Error");

    // "Korvlib2" copies five files; the selection offers the current build.
    page.answerBuild = 5;
    page.ChangeButton()->click();
    // The page offers its current build number, 0 before any copy and 5 after one. IPP is offered
    // as unavailable because no IPP files were written.
    EXPECT_EQ(page.offeredBuild, 0);
    EXPECT_FALSE(page.offeredIpp);
    EXPECT_EQ(page.m_build.number, 5);
    EXPECT_EQ(page.BuildNameLabel()->text(), "Korvlib2");
    EXPECT_EQ(page.BuildStatusLabel()->text(), "Ok");
    EXPECT_TRUE(platform::PathExists(runtime + "KorvLib2.dll"));

    // Another build afterwards removes the stale KorvLib2.dll.
    page.answerBuild = 1;
    page.ChangeButton()->click();
    EXPECT_EQ(page.offeredBuild, 5);
    EXPECT_EQ(page.BuildNameLabel()->text(), "Intel Compiler DLL");
    EXPECT_FALSE(platform::PathExists(runtime + "KorvLib2.dll"));

    // Cancel in the dialog changes nothing.
    page.answerSelect = false;
    page.answerBuild = 3;
    page.ChangeButton()->click();
    EXPECT_EQ(page.m_build.number, 1);
    EXPECT_EQ(page.BuildNameLabel()->text(), "Intel Compiler DLL");
    EXPECT_TRUE(MessageTexts().empty());
}

using KorvlibSelectionTest = GuiFixture;

// Each case is (preselected build, IPP available, expected checked choice). Builds 2 and 4 are
// enabled only with IPP. A preselected IPP build without IPP checks nothing ({4,false,0}), and
// selection 0 checks nothing.
TEST_F(KorvlibSelectionTest, IppBuildsNeedTheIppModule) {
    struct Case {
        int selection;
        bool ipp;
        int checked;  // 0: none
    };
    const Case cases[] = {{4, false, 0}, {4, true, 4}, {3, false, 3}, {0, true, 0}, {2, true, 2}};
    const char* names[] = {"Intel Compiler DLL", "Intel with IPP", "Visual C compiler DLL",
                           "Visual C with IPP", "Korvlib2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selection) + (c.ipp ? " with IPP" : " without IPP"));
        DKorvlibVersionSelection dialog(GuiHost());
        dialog.m_nSelection = c.selection;
        dialog.m_bIppAvailable = c.ipp;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.windowTitle(), "Select Korvlib Version");
        for (int build = 1; build <= 5; ++build) {
            EXPECT_EQ(dialog.Choice(build)->text(), names[build - 1]);
            // For c.ipp false and build 4, false || false is false, so choice 4 must be disabled;
            // every other build is enabled.
            EXPECT_EQ(dialog.Choice(build)->isEnabled(), c.ipp || (build != 2 && build != 4));
            EXPECT_EQ(dialog.Choice(build)->isChecked(), build == c.checked);
        }
    }
}

// With no preselection, Select raises a prompt and leaves the dialog open with result 0. The
// choices behave as one group, so clicking 5 after 2 unchecks 2, and Select then accepts with
// m_nSelection 5.
TEST_F(KorvlibSelectionTest, SelectNeedsAChoice) {
    DKorvlibVersionSelection dialog(GuiHost());
    dialog.m_nSelection = 0;
    dialog.m_bIppAvailable = true;
    dialog.OnInitDialog();
    dialog.show();
    QPushButton* select = nullptr;
    // The Select button is found by its caption; if several buttons carry it, the last one found
    // is used.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == "Select") {
            select = button;
        }
    }
    ASSERT_NE(select, nullptr);
    select->click();
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], "Please select a version.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);

    // Clicking one choice clears the others; Select returns it.
    dialog.Choice(2)->click();
    dialog.Choice(5)->click();
    EXPECT_FALSE(dialog.Choice(2)->isChecked());
    select->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nSelection, 5);
}

}  // namespace
}  // namespace vx::test
