// The component pages' rules that are not about widgets.
#include <gtest/gtest.h>

#include "components/component_names.h"
#include "components/install_manager.h"
#include "components/install_texts.h"
#include "components/page_rules.h"
#include "components/product_codes.h"
#include "machine_setup.h"
#include "platform/files.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

using namespace vx::test;
namespace S = InstallStatus;

// Each case lists the status texts of the page's rows and the expected enabled state of the
// Install and Uninstall buttons. All rows installed enables only Uninstall, and all rows not
// installed enables only Install. A mix, any error status or a text that matches no known status
// enables both. An empty row list disables both.
TEST(PageRules, ButtonStatesFollowTheStatusTexts) {
    struct Case {
        std::vector<std::string> statuses;
        bool install;
        bool uninstall;
    };
    const std::vector<Case> cases = {
        {{S::kInstalled, S::kInstalled}, false, true},
        {{S::kNotInstalled, S::kNotInstalled}, true, false},
        {{S::kInstalled, S::kNotInstalled}, true, true},
        {{S::kVersionMismatch}, true, true},
        {{S::kIncompleteModule}, true, true},
        {{"installed"}, true, true},  // exact comparison
        {{}, false, false},
    };
    // Both rules are checked on the same list, so each case also fixes how the two buttons
    // combine.
    for (const auto& c : cases) {
        EXPECT_EQ(InstallEnabled(c.statuses), c.install);
        EXPECT_EQ(UninstallEnabled(c.statuses), c.uninstall);
    }
}

// StatusWarningText scans the rows in order and returns the text for the first error status it
// meets. Rows with no error status give null.
TEST(PageRules, StatusWarningNamesTheFirstErrorStatusInRowOrder) {
    const std::string mismatch =
        "Warning: Incorrect version is currently installed for one or more components.\nPlease "
        "click on the 'Install' button to install the required version.";
    const std::string incomplete =
        "Warning: Installation for one or more components is incomplete.\nPlease click on the "
        "'Install' button to repair the installation.";
    const std::string reinstall =
        "Warning: All the dependencies are not installed for one or more components.\nPlease "
        "click on the 'Install' button to install the required dependencies.";
    const std::string multiple =
        "Warning: Multiple versions are currently installed for one or more components.\nPlease "
        "click on the 'Install' button to repair the installation.";
    // Installed and not-installed are not error statuses, so no warning is chosen.
    EXPECT_EQ(StatusWarningText({S::kInstalled, S::kNotInstalled}), nullptr);
    // The first row is installed and is skipped. The mismatch in the second row comes before the
    // incomplete third row, so the mismatch text wins.
    EXPECT_EQ(StatusWarningText({S::kInstalled, S::kVersionMismatch, S::kIncompleteModule}),
              mismatch);
    // The same two error statuses in the other order give the incomplete text, which shows that
    // row order decides.
    EXPECT_EQ(StatusWarningText({S::kIncompleteModule, S::kVersionMismatch}), incomplete);
    // A not-installed row before the error row is skipped as well.
    EXPECT_EQ(StatusWarningText({S::kNotInstalled, S::kReinstallNeeded}), reinstall);
    EXPECT_EQ(StatusWarningText({S::kMultipleVersions}), multiple);
}

// The manager reads each row's status through the string pointer its record was given. Changing s1
// and s2 after SetComponents therefore changes what ShowStatusWarning sees, without setting the
// components again.
TEST(PageRules, StatusWarningShowsOneMessageForTheManagersRecords) {
    TempMachine machine;
    ScriptedHost host;
    std::string s1, s2;
    hvInstallManagerBase manager(host, machine.root());
    // Each record takes its status by pointer (&s1, &s2), so these strings must outlive the
    // manager's use of the records.
    manager.SetComponents(
        {ComponentRecord(names::kNumpy, "", "", "", "", false, false, nullptr, &s1, nullptr, ""),
         ComponentRecord(names::kOpenCV231, "", "", "", "", false, false, nullptr, &s2, nullptr,
                         "")});
    s1 = S::kVersionMismatch;
    s2 = S::kIncompleteModule;
    // Two error rows produce a single message, and it is the first row's mismatch text.
    ShowStatusWarning(host, manager);
    ASSERT_EQ(host.MessageTexts().size(), 1u);
    EXPECT_NE(host.MessageTexts()[0].find("Incorrect version"), std::string::npos);
    s1 = S::kInstalled;
    s2 = S::kNotInstalled;
    // Neither status is an error, so no further message is shown and the count stays at one.
    ShowStatusWarning(host, manager);
    EXPECT_EQ(host.MessageTexts().size(), 1u);
}

// OpenCV2OtherRow maps each of the two OpenCV 2.x rows to the other. The question for a row names
// the other row's build as already installed and the row's own build as the one to install.
TEST(PageRules, OpenCV2ExclusionAsksUnlessTheOtherBuildIsNotInstalled) {
    EXPECT_EQ(OpenCV2OtherRow(kOpenCV231Row), kOpenCV242Row);
    EXPECT_EQ(OpenCV2OtherRow(kOpenCV242Row), kOpenCV231Row);
    EXPECT_EQ(OpenCV2ExclusionQuestion(kOpenCV242Row),
              "Only one of the OpenCV 2.X Extensions can be installed on a computer.\nOpenCV 2.3.1 "
              "Extensions are already installed on this computer.\n\nDo you want to un-install "
              "OpenCV 2.3.1 Extensions and install OpenCV 2.4.2 Extensions?\n\nPlease click on "
              "'Yes' button to proceed and install OpenCV 2.4.2 Extensions.\nPlease click on 'No' "
              "to abort and to continue using OpenCV 2.3.1 Extensions.\n");
    EXPECT_EQ(OpenCV2ExclusionQuestion(kOpenCV231Row),
              "Only one of the OpenCV 2.X Extensions can be installed on a computer.\nOpenCV 2.4.2 "
              "Extensions are already installed on this computer.\n\nDo you want to un-install "
              "OpenCV 2.4.2 Extensions and install OpenCV 2.3.1 Extensions?\n\nPlease click on "
              "'Yes' button to proceed and install OpenCV 2.3.1 Extensions.\nPlease click on 'No' "
              "to abort and to continue using OpenCV 2.4.2 Extensions.\n");

    // DecideOpenCV2Exclusion shows no question when the status passed in is not-installed and
    // returns Install directly. An incomplete or installed status makes it ask.
    ScriptedHost host;
    EXPECT_EQ(DecideOpenCV2Exclusion(host, kOpenCV231Row, S::kNotInstalled),
              OpenCV2Decision::Install);
    EXPECT_TRUE(host.Messages().empty());
    // The scripted host hands out queued answers in order, so each answer must be queued before
    // the call that asks.
    host.QueueMessageAnswer(ui::kIdYes);
    // Yes to the question means the other build is removed first.
    EXPECT_EQ(DecideOpenCV2Exclusion(host, kOpenCV242Row, S::kIncompleteModule),
              OpenCV2Decision::UninstallOtherThenInstall);
    host.QueueMessageAnswer(ui::kIdNo);
    // No to the question aborts the install.
    EXPECT_EQ(DecideOpenCV2Exclusion(host, kOpenCV242Row, S::kInstalled), OpenCV2Decision::Abort);
    // Only the two calls that asked recorded a message. Both used Yes/No buttons under the
    // application title.
    ASSERT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(host.Messages()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(host.Messages()[0].title, ui::kAppTitle);
}

// SwitchPythonDll parks python26.dll as py26.dll when Python is installed, and moves py26.dll back
// to python26.dll when it is not. When both files exist, the file at the source name replaces the
// one at the target name: with Python, "new" ends up parked; without Python, "std" stays and the
// parked copy goes. With neither file nothing changes. Every case returns 1 and shows no message.
TEST(PythonDllSwitch, NamesTheDllAfterWhetherPythonIsInstalled) {
    struct Case {
        const char* label;
        bool python;
        // The *After fields follow the same rule and give the content expected afterwards, with
        // null meaning the file must be gone.
        const char* standard;  // content, null: absent
        const char* parked;
        const char* standardAfter;
        const char* parkedAfter;
    };
    const std::vector<Case> cases = {
        {"python, standard only", true, "dll", nullptr, nullptr, "dll"},
        {"python, both", true, "new", "old", nullptr, "new"},
        {"python, parked only", true, nullptr, "dll", nullptr, "dll"},
        {"python, none", true, nullptr, nullptr, nullptr, nullptr},
        {"no python, parked only", false, nullptr, "dll", "dll", nullptr},
        {"no python, both", false, "std", "parked", "std", nullptr},
        {"no python, standard only", false, "dll", nullptr, "dll", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempMachine machine;
        ScriptedHost host;
        const std::string runtime = InstallRuntime();
        // A product named Python 2.6.5 in the installer database is enough for the case to count
        // as having Python.
        if (c.python)
            AddProduct("{11111111-2222-3333-4444-555555555555}", "Python 2.6.5");
        if (c.standard)
            WriteFile(runtime + "python26.dll", c.standard);
        if (c.parked) {
            WriteFile(runtime + "py26.dll", c.parked);
            // Every parked file is made read-only, so the cases check that the switch still
            // overwrites it or moves it away despite the attribute.
            platform::SetReadOnlyAttribute(runtime + "py26.dll");
        }
        // The second argument only controls whether errors are shown; here no error occurs.
        EXPECT_EQ(SwitchPythonDll(host, true), 1);
        EXPECT_EQ(platform::PathExists(runtime + "python26.dll"), c.standardAfter != nullptr);
        EXPECT_EQ(platform::PathExists(runtime + "py26.dll"), c.parkedAfter != nullptr);
        if (c.standardAfter) {
            EXPECT_EQ(ReadFile(runtime + "python26.dll"), c.standardAfter);
        }
        if (c.parkedAfter) {
            EXPECT_EQ(ReadFile(runtime + "py26.dll"), c.parkedAfter);
        }
        EXPECT_TRUE(host.Messages().empty());
    }
}

// Without the runtime there is no folder to work in, so the call returns -1. The message appears
// only when the second argument is true.
TEST(PythonDllSwitch, WithoutTheRuntimeItFailsAndSaysSoOnlyWhenAsked) {
    TempMachine machine;
    ScriptedHost host;
    EXPECT_EQ(SwitchPythonDll(host, false), -1);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(SwitchPythonDll(host, true), -1);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{
                  "Error: Unable to get Vantorix Runtime installation path. Please try again."});
}

// A rename that cannot be done gives -2. As with the missing runtime, the error is shown only when
// asked.
TEST(PythonDllSwitch, ARenameThatFailsIsReported) {
    TempMachine machine;
    ScriptedHost host;
    const std::string runtime = InstallRuntime();
    AddProduct(kProductPython266, names::kPython266);
    // A folder where the parked name should go blocks the rename.
    WriteFile(runtime + "python26.dll", "dll");
    // Writing a file inside py26.dll turns that name into a folder, so the rename target is taken.
    WriteFile(runtime + "py26.dll/inside", "x");
    EXPECT_EQ(SwitchPythonDll(host, false), -2);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(SwitchPythonDll(host, true), -2);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{
                  "Error: Unable to rename the Python DLL. It may be in use.\nPlease close the "
                  "Vantorix Vision Software, if its open; and try again."});
}

TEST(RuntimeCheck, ModulesNeedTheRuntimeOfThisVersion) {
    TempMachine machine;
    ScriptedHost host;
    EXPECT_FALSE(CheckRuntimeForModules(host));
    AddProduct(MakerCodes().runtime, "Vantorix 9.3.0.525 Runtime");
    EXPECT_FALSE(CheckRuntimeForModules(host));
    const std::string message =
        "Error - Vantorix 9.3.0.526 Runtime should installed on the computer before installing or "
        "removing the modules.\nPlease install Vantorix 9.3.0.526 Runtime and try again.";
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{message, message}));
    // The wrongly named product is removed first, so that only the one InstallRuntime registers is
    // present.
    platform::MsiRemoveProduct(MakerCodes().runtime);
    InstallRuntime();
    // Success adds no message, so the two earlier ones remain the only ones.
    EXPECT_TRUE(CheckRuntimeForModules(host));
    EXPECT_EQ(host.MessageTexts().size(), 2u);
}

// The runtime folder with the five reference builds, each KorvLib.dll with
// its own size and time unless told otherwise.
class KorvlibTest : public ::testing::Test {
  protected:
    // runtime_ ends with a separator, so file names are appended to it directly.
    void SetUp() override { runtime_ = InstallRuntime(); }

    // Builds are numbered from 1, so build 1 is Intel-Blend and build 5 is Korvlib2.
    std::string Reference(int build) const {
        static const char* folders[] = {"Intel-Blend", "Intel-Blend-IPP", "VC8", "VC8-IPP",
                                        "Korvlib2"};
        return runtime_ + "3.0.17.115/" + folders[build - 1] + "/";
    }
    // Besides KorvLib.dll with the given size and time, each reference folder gets three companion
    // files whose content names the build, so a later copy can be traced to its source. Only build
    // 5 also carries KorvLib2.dll.
    void WriteBuild(int build, const std::string& korvlib, std::int64_t time) {
        const std::string folder = Reference(build);
        WriteFile(folder + "KorvLib.dll", korvlib);
        platform::SetFileTime(folder + "KorvLib.dll", time);
        for (const char* file : {"korvlibct.py", "pyKorvlib26.pyd", "VantorixKorvTools.dll"}) {
            WriteFile(folder + file, std::string(file) + " of build " + std::to_string(build));
        }
        if (build == 5)
            WriteFile(folder + "KorvLib2.dll", "korvlib2");
    }
    // Build n gets 100 + n bytes and time 1300000000 + n * 1000; for example, build 3 gets 103
    // bytes at 1300003000. Each build thus has a distinct size and time pair.
    void WriteAllBuilds() {
        for (int build = 1; build <= 5; ++build) {
            WriteBuild(build, std::string(100 + build, 'k'), 1300000000 + build * 1000);
        }
    }
    // The active DLL is written with 'x' bytes where the references hold 'k' bytes, so a match can
    // only come from size and time, never from content.
    void Activate(const std::string& content, std::int64_t time) {
        WriteFile(runtime_ + "KorvLib.dll", content);
        platform::SetFileTime(runtime_ + "KorvLib.dll", time);
    }

    TempMachine machine_;
    ScriptedHost host_;
    std::string runtime_;
};

// The active DLL's size and time are compared with those of each reference build. A 101-byte file
// one second off build 1's time matches nothing and gives number 0 with "Incorrect Version". An
// IPP build (4) reports "Ok" only when the IPP status passed in is incomplete-module; with
// not-installed it reports "Incorrect Version".
TEST_F(KorvlibTest, RecognisesTheBuildBySizeAndTime) {
    WriteAllBuilds();
    struct Case {
        const char* label;
        std::string content;
        std::int64_t time;
        std::string ippStatus;
        int number;
        std::string name;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"intel", std::string(101, 'x'), 1300001000, S::kNotInstalled, 1, "Intel Compiler DLL",
         "Ok"},
        {"vc8", std::string(103, 'x'), 1300003000, S::kNotInstalled, 3, "Visual C compiler DLL",
         "Ok"},
        {"intel size, other time", std::string(101, 'x'), 1300001001, S::kInstalled, 0,
         "Unknown Version", "Incorrect Version"},
        {"korvlib2", std::string(105, 'x'), 1300005000, S::kNotInstalled, 5, "Korvlib2", "Ok"},
        {"vc8 ipp with ipp", std::string(104, 'x'), 1300004000, S::kIncompleteModule, 4,
         "Visual C with IPP", "Ok"},
        {"vc8 ipp without ipp", std::string(104, 'x'), 1300004000, S::kNotInstalled, 4,
         "Visual C with IPP", "Incorrect Version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case overwrites the same active file, so earlier cases leave nothing behind.
        Activate(c.content, c.time);
        KorvlibBuildState state;
        // True means the runtime was found and state was filled.
        ASSERT_TRUE(RecognizeKorvlibBuild(host_, c.ippStatus, &state));
        EXPECT_EQ(state.number, c.number);
        EXPECT_EQ(state.name, c.name);
        EXPECT_EQ(state.status, c.status);
    }
    EXPECT_TRUE(host_.Messages().empty());
}

// When two references share the same size and time, the match resolves to the lower build number.
TEST_F(KorvlibTest, TheLowerOfTwoIdenticalBuildsWins) {
    WriteAllBuilds();
    // Build 4 is rewritten with build 2's size (102 bytes) and time, so both match the active
    // file.
    WriteBuild(4, std::string(102, 'k'), 1300002000);  // identical to build 2
    Activate(std::string(102, 'x'), 1300002000);
    KorvlibBuildState state;
    ASSERT_TRUE(RecognizeKorvlibBuild(host_, S::kInstalled, &state));
    EXPECT_EQ(state.number, 2);
}

// No reference builds are written here.
TEST_F(KorvlibTest, MissingDllAndMissingRuntime) {
    // The state is preset so the test can see which fields the call changes.
    KorvlibBuildState state{3, "Visual C compiler DLL", "Ok"};
    // A missing active DLL still counts as success, but it sets the name and status to an error
    // while keeping the preset number.
    ASSERT_TRUE(RecognizeKorvlibBuild(host_, S::kNotInstalled, &state));
    EXPECT_EQ(state.name, "DLL Not Available");
    EXPECT_EQ(state.status, "Error");
    EXPECT_EQ(state.number, 3);

    // With the runtime product gone, the call fails before touching state and shows the
    // runtime-required message once.
    platform::MsiRemoveProduct(MakerCodes().runtime);
    KorvlibBuildState unchanged{2, "Intel with IPP", "Ok"};
    EXPECT_FALSE(RecognizeKorvlibBuild(host_, S::kNotInstalled, &unchanged));
    EXPECT_EQ(unchanged.number, 2);
    EXPECT_EQ(unchanged.status, "Ok");
    ASSERT_EQ(host_.MessageTexts().size(), 1u);
    EXPECT_EQ(host_.MessageTexts()[0], kRuntimeRequiredMessage);
}

// ChangeKorvlibBuild copies the chosen reference folder's files into the runtime folder and then
// recognises the result. The companion files show which build was copied.
TEST_F(KorvlibTest, ChangeCopiesTheBuildAndRecognisesIt) {
    WriteAllBuilds();
    Activate(std::string(101, 'x'), 1300001000);
    KorvlibBuildState state;
    ASSERT_TRUE(ChangeKorvlibBuild(host_, 5, S::kNotInstalled, &state));
    EXPECT_EQ(state.number, 5);
    EXPECT_EQ(state.name, "Korvlib2");
    EXPECT_EQ(state.status, "Ok");
    EXPECT_TRUE(platform::PathExists(runtime_ + "KorvLib2.dll"));
    EXPECT_EQ(ReadFile(runtime_ + "korvlibct.py"), "korvlibct.py of build 5");

    // Switching from build 5 to build 3 removes KorvLib2.dll, which only build 5 carries.
    ASSERT_TRUE(ChangeKorvlibBuild(host_, 3, S::kNotInstalled, &state));
    EXPECT_EQ(state.name, "Visual C compiler DLL");
    EXPECT_EQ(state.status, "Ok");
    EXPECT_FALSE(platform::PathExists(runtime_ + "KorvLib2.dll"));
    EXPECT_EQ(ReadFile(runtime_ + "pyKorvlib26.pyd"), "pyKorvlib26.pyd of build 3");
    EXPECT_TRUE(host_.Messages().empty());
}

// Build numbers outside 1 to 5 are refused, each with the "not selected" message. No reference
// folders exist here, so build 1 fails on its first copy with the "Unable to use" message, and the
// active KorvLib.dll is no longer there afterwards.
TEST_F(KorvlibTest, ChangeFailures) {
    KorvlibBuildState state;
    EXPECT_FALSE(ChangeKorvlibBuild(host_, 0, S::kNotInstalled, &state));
    EXPECT_FALSE(ChangeKorvlibBuild(host_, 6, S::kNotInstalled, &state));
    // A build whose reference files are missing: the first copy fails.
    Activate("active", 1);
    EXPECT_FALSE(ChangeKorvlibBuild(host_, 1, S::kNotInstalled, &state));
    EXPECT_FALSE(platform::PathExists(runtime_ + "KorvLib.dll"));
    EXPECT_EQ(
        host_.MessageTexts(),
        (std::vector<std::string>{"Error: Korvlib version not selected. Please try again.",
                                  "Error: Korvlib version not selected. Please try again.",
                                  "Error: Unable to use the selected file. Please try again."}));
}

// ParseKorvlibBuild takes a number from 1 to 5 or a build name in any letter case, and returns 0
// otherwise. "Korvlib" is only part of "Korvlib2", so it does not match. IPP builds are 2 and 4,
// and IPP counts as available for the incomplete-module status.
TEST(KorvlibBuilds, NamesAndNumbers) {
    EXPECT_EQ(ParseKorvlibBuild("2"), 2);
    EXPECT_EQ(ParseKorvlibBuild("visual c with ipp"), 4);
    EXPECT_EQ(ParseKorvlibBuild("0"), 0);
    EXPECT_EQ(ParseKorvlibBuild("6"), 0);
    EXPECT_EQ(ParseKorvlibBuild("Korvlib"), 0);
    EXPECT_TRUE(IsIppBuild(2));
    EXPECT_TRUE(IsIppBuild(4));
    EXPECT_FALSE(IsIppBuild(5));
    EXPECT_TRUE(IsIppAvailable(S::kIncompleteModule));
    EXPECT_FALSE(IsIppAvailable(S::kNotInstalled));
}

}  // namespace
}  // namespace vx
