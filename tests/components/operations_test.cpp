// The install manager's operations run through the real dialogs against a
// loopback server, with archive modules that the manager unpacks itself.
#include <gtest/gtest.h>

#include <stdexcept>

#include "components/component_names.h"
#include "components/file_sets.h"
#include "components/install_manager.h"
#include "components/install_texts.h"
#include "components/machine_path.h"
#include "components/manager_operation.h"
#include "components/module_install.h"
#include "components/module_removal.h"
#include "components/product_codes.h"
#include "components/trellon_shortcuts.h"
#include "engine/download_and_install_component.h"
#include "engine/uninstall_component.h"
#include "machine_setup.h"
#include "platform/files.h"
#include "platform/known_folders.h"
#include "support/http_server.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

using namespace vx::test;
namespace S = InstallStatus;
namespace P = InstallProgress;

// The exact prompt the manager shows when an installed component has errors; tests compare the
// host's message texts with it, so this must match the product's text character for character,
// while AnswerMessage only needs its opening words.
constexpr const char* kRepairQuestion =
    "Errors are observed in existing installations. \nDo you want to repair these "
    "components?\n\nClick 'Yes' to repair and proceed.\nClick 'No' to abort the installation.";

// Builds the archive with MakeZip in a temporary folder and returns its bytes, so a test can serve
// them as a download or alter them before serving.
std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    TempDir dir;
    MakeZip(dir / "a.zip", entries);
    return ReadFile(dir / "a.zip");
}

// A page: records with their strings, a manager, the host and the server.
class OperationsTest : public ::testing::Test {
  protected:
    // The three strings a page row would show; Make passes their addresses to the record, so the
    // manager writes status and progress straight into them.
    struct Row {
        std::string name, status, progress;
    };

    // Every modal run reaches this hook; only download and uninstall dialogs add a caption, and
    // others, such as error choices, are ignored.
    void SetUp() override {
        // Captions of every dialog, in the order they ran.
        host_.onEvent = [this](ModalRun& run) {
            if (auto* d = dynamic_cast<DDownloadAndInstallComponent*>(&run.dialog())) {
                Remember(d->HeaderCaption() + " " + d->ComponentName());
            } else if (auto* u = dynamic_cast<DUninstallComponent*>(&run.dialog())) {
                Remember(u->HeaderCaption() + " " + u->ComponentName());
            }
        };
    }
    // Drops a caption equal to the last one kept, so repeated events from one dialog count once;
    // the events A, A, B, A leave A, B, A.
    void Remember(const std::string& caption) {
        if (captions_.empty() || captions_.back() != caption)
            captions_.push_back(caption);
    }

    // A record of the page; the archive (or file) is served at /files/FILE.
    ComponentRecord Make(const std::string& name, const std::string& file, bool always = false) {
        // rows_ is a deque because emplace_back on a deque keeps references to earlier elements
        // valid; with a vector, growing would leave earlier records pointing at freed strings.
        Row& row = rows_.emplace_back();
        // The download folder is the one CachePath builds on, so tests can plant or check cached
        // files; always is the only flag a test can set, and DeleteOldDownloads depends on it.
        return ComponentRecord(name, server_.Url("/files/" + file), file, "",
                               app_.path() + "/_VantorixInstallData/Test", false, always, &row.name,
                               &row.status, &row.progress, "Test");
    }
    // Tests call this again for the same file to change what the next request gets, as the broken
    // archive test does between attempts.
    void Serve(const std::string& file, const std::string& body) {
        HttpAnswer answer;
        answer.body = body;
        server_.Route("/files/" + file, answer);
    }
    // Gives the file a 404 answer so its download fails and the manager's error path runs.
    void Serve404(const std::string& file) {
        HttpAnswer answer;
        answer.status = 404;
        answer.body = "missing";
        server_.Route("/files/" + file, answer);
    }
    // One entry per Make call over the whole test, in creation order, including rows of records
    // that later calls to SetComponents dropped; that is why some tests read rows_.back().
    std::vector<std::string> Progress() const {
        std::vector<std::string> texts;
        for (const auto& row : rows_)
            texts.push_back(row.progress);
        return texts;
    }
    std::vector<std::string> Statuses() const {
        std::vector<std::string> texts;
        for (const auto& row : rows_)
            texts.push_back(row.status);
        return texts;
    }
    // The cached copy of a file; it exists only after a download reached the record's folder.
    std::string CachePath(const std::string& file) const {
        return app_.path() + "/_VantorixInstallData/Test/" + file;
    }

    TempMachine machine_;
    TempDir app_;
    ScriptedHost host_;
    TestHttpServer server_;
    std::deque<Row> rows_;
    // Members are built in declaration order, so host_ and app_ exist before the manager that
    // takes them; moving this line above them would hand it unbuilt objects.
    hvInstallManagerBase manager_{host_, app_.path()};
    std::vector<std::string> captions_;
};

// Used both as route names on the server and as cache file names, so Serve, Make and CachePath
// must receive the same string.
const std::string kBionicZip = "bionicapi-1.0.0.3.zip";
const std::string kCameraZip = "SMCameraClient-1.0.0.5.zip";
const std::string kIppZip = "Vantorix_9.3.0.524_IPP.zip";
const std::string kOpenCV231Zip = "OpenCV2.3.1_build_x86_vc10_bin.zip";

// With no records UpdateStatus returns 1; with two records that are not installed it returns -1.
TEST_F(OperationsTest, UpdateStatusAndDeepCopies) {
    EXPECT_EQ(manager_.UpdateStatus(), 1);  // no records
    std::vector<ComponentRecord> records = {Make(names::kSdk, "sdk.exe"),
                                            Make("526help.zip", "526help.zip")};
    manager_.SetComponents(records);
    // SetComponents must copy the records: changing or clearing the caller's vector afterwards
    // leaves the manager's first record named as before.
    records[0].m_strName = "changed";
    records.clear();
    EXPECT_EQ(manager_.Record(0).m_strName, names::kSdk);
    EXPECT_EQ(manager_.UpdateStatus(), -1);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{S::kNotInstalled, S::kNotInstalled}));
    // The product is registered only now, so the new one-record set, whose row is the third one
    // made, is the first to report Installed.
    AddProduct(MakerCodes().sdk, names::kSdk);
    manager_.RemoveAllComponents();
    EXPECT_EQ(manager_.Count(), 0u);
    manager_.SetComponents({Make(names::kSdk, "sdk.exe")});
    EXPECT_EQ(manager_.UpdateStatus(), 1);
    EXPECT_EQ(rows_.back().status, S::kInstalled);
}

// Both products are registered before UpdateStatus, so the install range finds nothing to do: each
// row gets Ok without a dialog or a message.
TEST_F(OperationsTest, InstallingInstalledComponentsShowsNoDialog) {
    AddProduct(MakerCodes().sdk, names::kSdk);
    AddProduct(MakerCodes().runtime, names::kRuntime);
    manager_.SetComponents({Make(names::kRuntime, "rt.exe"), Make(names::kSdk, "sdk.exe")});
    manager_.UpdateStatus();
    EXPECT_EQ(manager_.InstallComponents(0, 1), 1);
    EXPECT_EQ(Progress(), (std::vector<std::string>{P::kOk, P::kOk}));
    EXPECT_TRUE(host_.DialogsRun().empty());
    EXPECT_TRUE(host_.Messages().empty());
}

// The range 1 to 2 is inclusive and leaves row 0 untouched, hence its empty progress; captions
// count within the range, 1 of 2 and 2 of 2, not by list index.
TEST_F(OperationsTest, ModulesAreDownloadedUnpackedAndDetectedInOrder) {
    const std::string runtime = InstallRuntime();
    Serve(kBionicZip, ZipBytes(FileSetEntries(BionicFileSet())));
    Serve(kCameraZip, ZipBytes({{"SMCameraClient.dll", "driver"}}));
    manager_.SetComponents({Make(names::kWatchdog, "w.exe"), Make(names::kBionicApi, kBionicZip),
                            Make(names::kSmCameraDriver, kCameraZip)});
    manager_.UpdateStatus();
    EXPECT_EQ(manager_.InstallComponents(1, 2), 1);
    EXPECT_EQ(Progress(), (std::vector<std::string>{"", P::kOk, P::kOk}));
    EXPECT_EQ(Statuses(),
              (std::vector<std::string>{S::kNotInstalled, S::kInstalled, S::kInstalled}));
    // The Bionic files are unpacked into the runtime's Python folder, and the camera driver's
    // single file into the runtime folder itself.
    EXPECT_TRUE(IsFileSetComplete(runtime + "Python", BionicFileSet()));
    EXPECT_EQ(ReadFile(runtime + "SMCameraClient.dll"), "driver");
    EXPECT_EQ(captions_, (std::vector<std::string>{
                             "Downloading component 1 of 2 Bionic API 1.0.0.3 Files",
                             "Downloading component 2 of 2 Shared Memory Camera Driver"}));
    EXPECT_TRUE(host_.Messages().empty());
}

// The camera driver would succeed, but once the Bionic download fails the range ends: its row
// stays Pending and its archive is never requested.
TEST_F(OperationsTest, TheFirstFailureEndsTheRangeAndTheRestStayPending) {
    InstallRuntime();
    Serve404(kBionicZip);
    Serve(kCameraZip, ZipBytes({{"SMCameraClient.dll", "driver"}}));
    manager_.SetComponents(
        {Make(names::kBionicApi, kBionicZip), Make(names::kSmCameraDriver, kCameraZip)});
    EXPECT_EQ(manager_.InstallComponents(0, 1), -1);
    EXPECT_EQ(Progress(), (std::vector<std::string>{P::kFailed, P::kPending}));
    EXPECT_EQ(server_.RequestCount("/files/" + kCameraZip), 0);
}

// Each case runs two installs, a broken one and then a good one, so the request count rises by two
// per case.
TEST_F(OperationsTest, ABrokenArchiveIsReportedFailsAndIsFetchedAgainNextTime) {
    InstallRuntime();
    const std::string good = ZipBytes(FileSetEntries(BionicFileSet()));
    // The same archive with the first entry's data damaged: its CRC fails.
    std::string damaged = good;
    // The first local file header of the archive, found by its zip signature.
    const std::size_t header = damaged.find("PK\x03\x04");
    const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(damaged[at]); };
    // Entry data follows the 30-byte fixed header plus two little-endian 16-bit lengths, the file
    // name's at offset 26 and the extra field's at 28; with a 10-byte name and no extra field,
    // data is header + 40.
    const std::size_t data = header + 30 + (byteAt(header + 26) | byteAt(header + 27) << 8) +
                             (byteAt(header + 28) | byteAt(header + 29) << 8);
    damaged[data + 1] ^= 0x55;
    const struct {
        const char* what;
        std::string body;
    } cases[] = {{"not a zip archive", "this is not a zip archive"},
                 {"an entry whose data is damaged", damaged}};
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears files unpacked by the previous case and its cached archive, so the broken body is
        // really downloaded and unpacked again.
        ASSERT_TRUE(RemoveBionicApiModule());
        platform::DeleteFile(CachePath(kBionicZip));
        Serve(kBionicZip, c.body);
        manager_.SetComponents({Make(names::kBionicApi, kBionicZip)});
        // Taken before the install so the check below proves exactly one new message.
        const std::size_t messages = host_.MessageTexts().size();
        EXPECT_EQ(manager_.InstallComponents(0, 0), -1);
        EXPECT_EQ(Progress().back(), P::kFailed);
        ASSERT_EQ(host_.MessageTexts().size(), messages + 1);
        EXPECT_EQ(host_.MessageTexts().back(),
                  "Error: Unable to extract the Bionic API module files. Please try again.");
        EXPECT_EQ(server_.RequestCount("/files/" + kBionicZip), ++requests);
        // The broken download is not kept: the next attempt fetches it again.
        EXPECT_FALSE(platform::PathExists(CachePath(kBionicZip)));
        Serve(kBionicZip, good);
        manager_.SetComponents({Make(names::kBionicApi, kBionicZip)});
        EXPECT_EQ(manager_.InstallComponents(0, 0), 1);
        EXPECT_EQ(server_.RequestCount("/files/" + kBionicZip), ++requests);
        EXPECT_TRUE(platform::PathExists(CachePath(kBionicZip)));
    }
}

// The download itself succeeds and stays cached, but with no runtime folder the module fails
// without a message and its folder is not created.
TEST_F(OperationsTest, WithoutTheRuntimeAModuleFailsSilentlyAndNothingIsUnpacked) {
    Serve(kIppZip, ZipBytes(FileSetEntries(IppFileSet())));
    manager_.SetComponents({Make(names::kIpp, kIppZip)});
    EXPECT_EQ(manager_.InstallComponents(0, 0), -1);
    EXPECT_EQ(Progress(), (std::vector<std::string>{P::kFailed}));
    EXPECT_TRUE(host_.Messages().empty());
    EXPECT_TRUE(platform::PathExists(CachePath(kIppZip)));
    EXPECT_FALSE(
        platform::PathExists(machine_.root() + "/Program Files/Haldreth AS/Vantorix/IPP924"));
}

// The Path entry is matched without regard to case, and a Path ending in ';' still gets a
// separator, hence the doubled semicolon.
TEST_F(OperationsTest, OpenCVAddsItsPathEntryOnlyOnce) {
    Serve(kOpenCV231Zip, ZipBytes(FileSetEntries(OpenCV231FileSet())));
    struct Case {
        const char* label;
        std::string before;  // RT stands for the runtime folder
        std::string after;
    };
    const std::vector<Case> cases = {
        {"other case", "C:\\Windows;RTOPENCV23", "C:\\Windows;RTOPENCV23"},
        {"ending in a semicolon", "C:\\Windows;", "C:\\Windows;;RTOpenCv23"},
        {"plain", "C:\\Windows", "C:\\Windows;RTOpenCv23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh machine, host and manager for each case keep the Path and the messages the
        // case's own; records still come from the fixture's Make, so server and cache folder are
        // shared.
        TempMachine machine;
        ScriptedHost host;
        const std::string runtime = InstallRuntime();
        // Replaces only the first "RT"; since the runtime folder ends in '/', "RTOpenCv23" becomes
        // that folder followed by OpenCv23.
        auto expand = [&](std::string text) {
            const auto at = text.find("RT");
            if (at != std::string::npos)
                text.replace(at, 2, runtime);
            return text;
        };
        SetMachinePath(expand(c.before));
        hvInstallManagerBase manager(host, app_.path());
        manager.SetComponents({Make(names::kOpenCV231, kOpenCV231Zip)});
        EXPECT_EQ(manager.InstallComponents(0, 0), 1);
        EXPECT_EQ(MachinePath(), expand(c.after));
        EXPECT_TRUE(IsFileSetComplete(runtime + "OpenCV23", OpenCV231FileSet()));
        EXPECT_TRUE(host.Messages().empty());
    }
}

// The second half calls InstallModuleFiles directly with the manager's record and relies on the
// archive cached by the first install.
TEST_F(OperationsTest, TrellonGetsItsVersionFileAndShortcutsEveryTime) {
    const std::string file = "Trellon_1.0.0.1(3587).zip";
    Serve(file, ZipBytes(FileSetEntries(TrellonFileSet())));
    manager_.SetComponents({Make(names::kTrellon, file)});
    ASSERT_EQ(manager_.InstallComponents(0, 0), 1);
    std::string programFiles, desktop, programs;
    platform::GetEnvironmentVariable("ProgramFiles", &programFiles);
    GetCommonDesktopFolder(&desktop);
    GetCommonProgramsFolder(&programs);
    const std::string folder = programFiles + "/Haldreth AS/Trellon";
    const std::string menu = programs + "/Haldreth Software Solutions/Trellon";
    EXPECT_EQ(ReadFile(folder + "/version.txt"), "Trellon 1.0.0.1(3587)");
    EXPECT_TRUE(platform::PathExists(TrellonShortcutPath(desktop)));
    EXPECT_TRUE(platform::PathExists(TrellonShortcutPath(menu)));
    EXPECT_EQ(rows_[0].status, S::kInstalled);

    // Installed again: the version file is rewritten, the shortcuts are back.
    WriteFile(folder + "/version.txt", "Trellon 0.9");
    // The read-only flag checks that the version file is rewritten even so.
    platform::SetReadOnlyAttribute(folder + "/version.txt");
    platform::DeleteFile(TrellonShortcutPath(desktop));
    platform::DeleteFile(TrellonShortcutPath(menu));
    ASSERT_TRUE(InstallModuleFiles(host_, manager_.Record(0)));
    EXPECT_EQ(ReadFile(folder + "/version.txt"), "Trellon 1.0.0.1(3587)");
    EXPECT_TRUE(platform::PathExists(TrellonShortcutPath(desktop)));
    EXPECT_TRUE(platform::PathExists(TrellonShortcutPath(menu)));
}

// Nothing is served or cached for this record, so InstallModuleFiles fails on the missing archive
// and says so once.
TEST_F(OperationsTest, TrellonWithoutItsArchiveSaysSo) {
    ComponentRecord record = Make(names::kTrellon, "Trellon_1.0.0.1(3587).zip");
    EXPECT_FALSE(InstallModuleFiles(host_, record));
    EXPECT_EQ(
        host_.MessageTexts(),
        std::vector<std::string>{"Error: Unable to locate the downloaded file. Please try again."});
}

// The Path is filled to five characters below the limit, so appending a separator and the IPP
// folder cannot fit; the install fails, names the folder and leaves the Path unchanged.
TEST_F(OperationsTest, AModuleWhosePathEntryDoesNotFitSaysWhichFolderToAdd) {
    const std::string runtime = InstallRuntime();
    SetMachinePath(std::string(kMachinePathMaxChars - 5, 'x'));
    Serve(kIppZip, ZipBytes(FileSetEntries(IppFileSet())));
    manager_.SetComponents({Make(names::kIpp, kIppZip)});
    EXPECT_EQ(manager_.InstallComponents(0, 0), -1);
    EXPECT_EQ(Progress(), std::vector<std::string>{P::kFailed});
    const auto texts = host_.MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Error: Unable to add the folder \"" + runtime +
                                "IPP924\" to the machine Path: the Path would be longer than "
                                "2047 characters. Please add this folder to the Path by hand.");
    EXPECT_EQ(MachinePath(), std::string(kMachinePathMaxChars - 5, 'x'));
}

// Modules in place: camera driver, Bionic API, IPP, OpenCV 2.3.1, 2.4.2.
std::vector<std::string> InstallFiveModules() {
    const std::string runtime = InstallRuntime();
    WriteFile(runtime + "SMCameraClient.dll", "driver");
    WriteFileSet(runtime + "Python", BionicFileSet());
    WriteFileSet(runtime + "IPP924", IppFileSet());
    WriteFileSet(runtime + "OpenCV23", OpenCV231FileSet());
    WriteFileSet(runtime + "OpenCV242", OpenCV242FileSet());
    return {names::kSmCameraDriver, names::kBionicApi, names::kIpp, names::kOpenCV231,
            names::kOpenCV242};
}

// The range 2 to 4 is removed from the last index down, while captions count 1 to 3; rows 0 and 1
// keep empty progress.
TEST_F(OperationsTest, UninstallRunsFromLastToFirst) {
    std::vector<ComponentRecord> records;
    for (const auto& name : InstallFiveModules())
        records.push_back(Make(name, name + ".zip"));
    manager_.SetComponents(records);
    manager_.UpdateStatus();
    EXPECT_EQ(manager_.UninstallComponents(2, 4), 1);
    EXPECT_EQ(captions_,
              (std::vector<std::string>{"Uninstalling component 1 of 3 OpenCV 2.4.2",
                                        "Uninstalling component 2 of 3 OpenCV 2.3.1",
                                        "Uninstalling component 3 of 3 Vantorix 9.3.0.524 IPP"}));
    EXPECT_EQ(Progress(), (std::vector<std::string>{"", "", P::kOk, P::kOk, P::kOk}));
    EXPECT_EQ(Statuses()[2], S::kNotInstalled);
    EXPECT_EQ(Statuses()[1], S::kInstalled);
    // A first index above the last does nothing and succeeds; the first uninstall of row 0 runs
    // one dialog, the second finds it absent, so captions end at four.
    EXPECT_EQ(manager_.UninstallComponents(4, 2), 1);  // nothing to do
    EXPECT_EQ(manager_.UninstallComponents(0, 0), 1);
    EXPECT_EQ(manager_.UninstallComponents(0, 0), 1);  // already absent: no dialog
    EXPECT_EQ(captions_.size(), 4u);
}

// .NET 2 is detected from this registry value alone, which the uninstall never removes, so the
// component is still present afterwards.
TEST_F(OperationsTest, AComponentStillPresentAfterUninstallIsAnUninstallError) {
    SetDword(platform::Hive::LocalMachine,
             "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727", "Install", 1);
    manager_.SetComponents({Make(names::kDotNet2, "dotnet.exe")});
    manager_.UpdateStatus();
    // The dialog reports the failure and waits for the user to abort.
    host_.onIdle = [](ModalRun& run) { run.RequestAbort(); };
    EXPECT_EQ(manager_.UninstallComponents(0, 0), -1);
    EXPECT_EQ(Progress(), (std::vector<std::string>{P::kUninstallError}));
    EXPECT_EQ(Statuses(), (std::vector<std::string>{S::kInstalled}));
}

TEST_F(OperationsTest, InstallSetRunsInListOrder) {
    std::array<int, 5> order = {4, 0, 1, 2, 3};
    // A null list and an order naming indexes of an empty list both fail before anything runs.
    EXPECT_EQ(manager_.InstallComponentSet(nullptr), -1);
    EXPECT_EQ(manager_.InstallComponentSet(&order), -1);  // indexes outside the list
    std::vector<ComponentRecord> records;
    InstallRuntime();
    records.push_back(Make(names::kSmCameraDriver, kCameraZip));
    records.push_back(Make(names::kBionicApi, kBionicZip));
    Serve(kCameraZip, "not a zip archive");
    Serve(kBionicZip, "not a zip archive");
    // Three more that are installed already.
    AddProduct(MakerCodes().sdk, names::kSdk);
    AddProduct(MakerCodes().watchdog, names::kWatchdog);
    records.push_back(Make(names::kSdk, "sdk.exe"));
    records.push_back(Make(names::kWatchdog, "w.exe"));
    records.push_back(Make(names::kRuntime, "rt.exe"));
    manager_.SetComponents(records);
    manager_.UpdateStatus();
    // The archives are not zip files: the set stops at its first entry.
    std::array<int, 5> set = {3, 2, 4, 1, 0};
    EXPECT_EQ(manager_.InstallComponentSet(&set), -1);
    EXPECT_EQ(Progress(),
              (std::vector<std::string>{P::kPending, P::kFailed, P::kOk, P::kOk, P::kOk}));
    // Captions count positions in the set, so Bionic, fourth in the set, shows 4 of 5.
    EXPECT_TRUE(captions_.empty() == false);
    EXPECT_EQ(captions_.back(), "Downloading component 4 of 5 Bionic API 1.0.0.3 Files");
    EXPECT_EQ(host_.MessageTexts(),
              std::vector<std::string>{
                  "Error: Unable to extract the Bionic API module files. Please try again."});
}

// The SDK's product code is registered under a different display name, which counts as an error;
// the prompt comes though the range holds only the runtime row.
TEST_F(OperationsTest, RepairPromptAnsweredNoInstallsNothing) {
    AddProduct(MakerCodes().sdk, "Vantorix Glimrox 9.3.0.520 SDK");
    manager_.SetComponents({Make(names::kSdk, "sdk.exe"), Make(names::kRuntime, "rt.exe")});
    manager_.UpdateStatus();
    // Answering No aborts before any dialog; the product stays registered and neither row gets a
    // progress text.
    host_.AnswerMessage("Errors are observed", ui::kIdNo);
    EXPECT_EQ(manager_.InstallComponents(1, 1), -1);
    EXPECT_EQ(host_.MessageTexts(), std::vector<std::string>{kRepairQuestion});
    EXPECT_EQ(host_.Messages()[0].buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(host_.DialogsRun().empty());
    EXPECT_EQ(platform::MsiListProducts().size(), 1u);
    EXPECT_EQ(Progress(), (std::vector<std::string>{"", ""}));
}

TEST_F(OperationsTest, RepairPromptAnsweredYesRemovesAndReinstalls) {
    const std::string runtime = InstallRuntime();
    // Only the first ten IPP files plus a stray file make the module incomplete rather than
    // absent.
    auto incomplete = IppFileSet();
    incomplete.resize(10);
    WriteFileSet(runtime + "IPP924", incomplete);
    WriteFile(runtime + "IPP924/stale.dll", "old");
    SetMachinePath("C:\\Windows");
    Serve(kIppZip, ZipBytes(FileSetEntries(IppFileSet())));
    manager_.SetComponents({Make(names::kIpp, kIppZip)});
    manager_.UpdateStatus();
    ASSERT_EQ(rows_[0].status, S::kIncompleteModule);
    // Yes removes the module folder, including the stray file, and installs again under one
    // please-wait window that is hidden when done.
    host_.AnswerMessage("Errors are observed", ui::kIdYes);
    EXPECT_EQ(manager_.InstallComponents(0, 0), 1);
    EXPECT_EQ(rows_[0].status, S::kInstalled);
    EXPECT_EQ(rows_[0].progress, P::kOk);
    EXPECT_FALSE(platform::PathExists(runtime + "IPP924/stale.dll"));
    EXPECT_EQ(host_.PleaseWaitShown(), 1);
    EXPECT_FALSE(host_.PleaseWaitVisible());
}

// The scipy entry has no uninstall command, so the repair cannot remove it and the prompt comes
// again; the queued No then ends the install with -1.
TEST_F(OperationsTest, APromptComesBackWhileARepairFails) {
    AddProduct(kProductPython266, names::kPython266);
    AddUninstallEntry("scipy-py2.6", "Python 2.6 scipy-0.8.0");  // no uninstall command
    manager_.SetComponents({Make(names::kScipy, "scipy.exe")});
    manager_.UpdateStatus();
    host_.QueueMessageAnswer(ui::kIdYes);
    host_.QueueMessageAnswer(ui::kIdNo);
    EXPECT_EQ(manager_.InstallComponents(0, 0), -1);
    EXPECT_EQ(host_.MessageTexts(), (std::vector<std::string>{kRepairQuestion, kRepairQuestion}));
}

// A null index list, a count of zero and a null ignoreAll pointer are each refused with -1.
TEST_F(OperationsTest, DownloadUsesTheCacheAndTheErrorChoices) {
    Serve("a.bin", "A");
    Serve404("b.bin");
    Serve("c.bin", "C");
    manager_.SetComponents({Make("A", "a.bin"), Make("B", "b.bin"), Make("C", "c.bin")});
    bool ignoreAll = false;
    EXPECT_EQ(manager_.DownloadComponents(nullptr, 1, false, &ignoreAll), -1);
    const int all[] = {0, 1, 2};
    EXPECT_EQ(manager_.DownloadComponents(all, 0, false, &ignoreAll), -1);
    EXPECT_EQ(manager_.DownloadComponents(all, 3, false, nullptr), -1);

    // Retry fetches b.bin again (and fails again), Ignore goes on with c.bin.
    host_.QueueErrorChoice(ScriptedHost::ErrorChoice::Retry);
    host_.QueueErrorChoice(ScriptedHost::ErrorChoice::Ignore);
    EXPECT_EQ(manager_.DownloadComponents(all, 3, false, &ignoreAll), 1);
    EXPECT_EQ(Progress(),
              (std::vector<std::string>{P::kDownloaded, P::kDownloadError, P::kDownloaded}));
    EXPECT_EQ(server_.RequestCount("/files/b.bin"), 2);
    EXPECT_EQ(host_.ErrorOptionMessages(),
              (std::vector<std::string>{"Error - Unable to download the component 'b.bin'",
                                        "Error - Unable to download the component 'b.bin'"}));
    EXPECT_FALSE(ignoreAll);

    // Cached files need no dialog; Ignore All holds for the later call.
    const auto dialogs = host_.DialogsRun().size();
    host_.QueueErrorChoice(ScriptedHost::ErrorChoice::IgnoreAll);
    // Indexes 1 and 0: b.bin fails and IgnoreAll sets the flag, while a.bin is already cached.
    const int onlyB[] = {1, 0};
    EXPECT_EQ(manager_.DownloadComponents(onlyB, 2, false, &ignoreAll), 1);
    EXPECT_TRUE(ignoreAll);
    // With ignoreAll set, b.bin fails without another choice, so three choices were shown in all;
    // the summary names the cache root, not the record's own folder.
    EXPECT_EQ(manager_.DownloadAllComponents(true, &ignoreAll), 1);
    EXPECT_EQ(host_.ErrorOptionMessages().size(), 3u);
    // a.bin and c.bin came from the cache: only b.bin's two downloads and one
    // error choice ran.
    EXPECT_EQ(host_.DialogsRun().size(), dialogs + 1 + 2);
    EXPECT_EQ(server_.RequestCount("/files/a.bin"), 1);
    EXPECT_EQ(host_.MessageTexts().back(),
              "Successfully downloaded the files.\nDownload directory - " + app_.path() +
                  "/_VantorixInstallData");
}

// Each choice ends the batch at the first row: b.bin is never requested and stays Pending.
TEST_F(OperationsTest, DownloadQuitAndCloseStopTheBatch) {
    Serve404("a.bin");
    Serve("b.bin", "B");
    manager_.SetComponents({Make("A", "a.bin"), Make("B", "b.bin")});
    for (auto choice : {ScriptedHost::ErrorChoice::Quit, ScriptedHost::ErrorChoice::Close}) {
        bool ignoreAll = false;
        host_.QueueErrorChoice(choice);
        EXPECT_EQ(manager_.DownloadAllComponents(true, &ignoreAll), -1);
        EXPECT_EQ(Progress(), (std::vector<std::string>{P::kDownloadError, P::kPending}));
        EXPECT_EQ(server_.RequestCount("/files/b.bin"), 0);
    }
    // No summary after Quit.
    for (const auto& text : host_.MessageTexts()) {
        EXPECT_EQ(text.find("Successfully"), std::string::npos);
    }
    // A manager with no records fails the download at once and shows nothing.
    hvInstallManagerBase empty(host_, app_.path());
    bool ignoreAll = false;
    const auto shown = host_.Messages().size();
    EXPECT_EQ(empty.DownloadAllComponents(true, &ignoreAll), -1);
    EXPECT_EQ(host_.Messages().size(), shown);
}

// Only records made with always set lose their files with (true, false), including the read-only
// readme and the partial tmp files; setup.exe stays and no message is shown.
TEST_F(OperationsTest, DeleteOldDownloadsInBothForms) {
    manager_.SetComponents({Make("list", "list.txt", true), Make("setup", "setup.exe"),
                            Make("readme", "readme.rtf", true)});
    for (const char* file : {"list.txt", "setup.exe", "readme.rtf"}) {
        WriteFile(CachePath(file), file);
        WriteFile(CachePath(std::string(file) + "tmp"), "partial");
    }
    platform::SetReadOnlyAttribute(CachePath("readme.rtf"));
    EXPECT_EQ(manager_.DeleteOldDownloads(true, false), 1);
    EXPECT_FALSE(platform::PathExists(CachePath("list.txt")));
    EXPECT_FALSE(platform::PathExists(CachePath("list.txttmp")));
    EXPECT_FALSE(platform::PathExists(CachePath("readme.rtf")));
    EXPECT_TRUE(platform::PathExists(CachePath("setup.exe")));
    EXPECT_TRUE(host_.Messages().empty());

    // With (false, true) the remaining setup.exe goes as well and the summary names the cache
    // root.
    EXPECT_EQ(manager_.DeleteOldDownloads(false, true), 1);
    EXPECT_FALSE(platform::PathExists(CachePath("setup.exe")));
    EXPECT_EQ(
        host_.MessageTexts(),
        std::vector<std::string>{"Successfully deleted the old downloads.\nFrom directory - " +
                                 app_.path() + "/_VantorixInstallData"});

    // A file that cannot be deleted stops the operation with its message.
    WriteFile(CachePath("setup.exe/inside"), "a folder in the way");
    EXPECT_EQ(manager_.DeleteOldDownloads(false, true), -1);
    EXPECT_EQ(host_.MessageTexts().back(),
              "Error - Unable to delete the old download file for the component 'setup'. Please "
              "confirm whether the file is in use.");
}

// Succeeds when there is no cache; otherwise removes the whole _VantorixInstallData folder and
// leaves other files of the app folder.
TEST_F(OperationsTest, DeleteDownloadCacheRemovesTheWholeCache) {
    EXPECT_TRUE(DeleteDownloadCache(app_.path()));  // nothing there
    WriteFile(CachePath("a/b.bin"), "x");
    WriteFile(app_ / "keep.txt", "x");
    EXPECT_TRUE(DeleteDownloadCache(app_.path()));
    EXPECT_FALSE(platform::PathExists(app_ / "_VantorixInstallData"));
    EXPECT_TRUE(platform::PathExists(app_ / "keep.txt"));
}

// An exception from the operation becomes 0 and one message, and the statuses are refreshed
// afterwards, so the SDK row reads Installed; an operation that returns normally passes its own
// result through.
TEST_F(OperationsTest, AnExceptionBecomesUnexpectedError101) {
    AddProduct(MakerCodes().sdk, names::kSdk);
    manager_.SetComponents({Make(names::kSdk, "sdk.exe")});
    const int result =
        RunManagerOperation(manager_, []() -> int { throw std::runtime_error("boom"); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(host_.MessageTexts(), std::vector<std::string>{"Unexpected Error 101"});
    EXPECT_EQ(rows_[0].status, S::kInstalled);  // refreshed afterwards
    EXPECT_EQ(RunManagerOperation(manager_, [] { return -1; }), -1);
}

}  // namespace
}  // namespace vx
