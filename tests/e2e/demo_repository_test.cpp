// The generated server tree: every file the wizard downloads, at the server
// path its record names, with the content the wizard expects of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "demo_world.h"
#include "platform/process.h"
#include "platform/version_info.h"
#include "repository.h"
#include "version_stamp.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMain = "http://127.0.0.1:8801";
constexpr const char* kSecondary = "http://127.0.0.1:8802";

// Builds the demo repository once for the whole suite and shares it through the static dir_, so no
// test may change the tree. Main-server files sit under "<dir>/main" and secondary-server files
// under "<dir>/secondary", each followed by the server path.
class DemoRepositoryTest : public ::testing::Test {
  protected:
    // Runs once, before the first test. The runtime code set here is the product code that
    // PackagesNameTheirProductsInTheManifest later looks for inside the runtime setup. The catalog
    // URLs that OfUrl resolves are built from the two server addresses given here.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        demo::RepositoryOptions o;
        o.outputFolder = dir_->path();
        o.mainServer = kMain;
        o.secondaryServer = kSecondary;
        o.runtimeCode = "{11111111-2222-3333-4444-555555555555}";
        o.installer = BinDir() + "/demo-server";  // any project executable
        demo::WriteRepository(demo::Repository(o));
    }
    // Drops the shared TempDir after the last test of the suite.
    static void TearDownTestSuite() { dir_.reset(); }

    // Server paths begin with '/', so plain concatenation gives "<dir>/main/vantorix/...". Nothing
    // is URL-decoded, so a path containing a space maps to a folder name with a space.
    static std::string Main(const std::string& serverPath) {
        return dir_->path() + "/main" + serverPath;
    }
    static std::string Secondary(const std::string& serverPath) {
        return dir_->path() + "/secondary" + serverPath;
    }
    // The local file of a full address on the main server ("" when it is elsewhere).
    static std::string OfUrl(const std::string& url) {
        const std::string prefix = kMain;
        return url.rfind(prefix, 0) == 0 ? Main(url.substr(prefix.size())) : std::string();
    }

    // Owned by the fixture class and shared by every test in the suite.
    static std::unique_ptr<TempDir> dir_;
};

std::unique_ptr<TempDir> DemoRepositoryTest::dir_;

// Each prefix ends in '/' because file names are appended to it directly.
const std::string kPrereq = "/vantorix/files/VantorixPreRequisites/";
const std::string kCore = "/vantorix/files/InstallerDownloads/Vantorix9.3/526/";
const std::string kPy = "/vantorix/files/python 26/";
const std::string kOther = "/vantorix/files/OtherExtensions/";
const std::string kSdkRepo =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixGlimroxSDK/";
const std::string kSoftRepo =
    "/vantorix/files/InstallerRepositories/Vantorix9.3/526/VantorixVisionSoftware/";

// Checks that each download exists on the right server, is not empty, and, if marked, begins with
// a shell shebang and is executable.
TEST_F(DemoRepositoryTest, OffersEveryDownloadAtItsServerPath) {
    struct Download {
        bool secondary;
        std::string path;
        bool script;  // a stand-in installer (.exe): an executable shell script
    };
    const std::vector<Download> downloads = {
        {false, kPrereq + "vc2005sp1 - redist_x86.exe", true},
        {false, kPrereq + "vc2008sp1 - redist_x86.exe", true},
        {false, kPrereq + "dotnetfx_2.0.50727.42.exe", true},
        {false, kPrereq + "WindowsInstaller-KB893803-v2-x86.exe", true},
        {false, kCore + "VantorixRuntime_9_3_0_526_ReDist_120825.exe", true},
        {false, kCore + "VantorixGlimroxSDK_9_3_0_526_120825.exe", true},
        {false, kPy + "python-2.6.6.msi", false},
        {false, kPy + "pywin32-216.win32-py2.6.exe", true},
        {false, kPy + "pyserial-py3k-2.5-rc1.win32.exe", true},
        {false, kPy + "scipy-0.9.0-win32-superpack-python2.6.exe", true},
        {false, kPy + "numpy-1.6.1-win32-superpack-python2.6.exe", true},
        {false, kPy + "OpenCV_1.1pre1a.exe", true},
        {false, kPy + "ctypes-opencv-0.8.0.win32-py26.exe", true},
        {false, kPy + "OpenCV2.3.1_build_x86_vc10_bin.zip", false},
        {false, "/vantorix/files/InstallerDownloads/_Modules/OpenCV/OpenCV2.4.2_bin.zip", false},
        {false, "/vantorix/files/InstallerDownloads/_Modules/IPP/Vantorix_9.3.0.524_IPP.zip",
         false},
        {true, "/files/Python/Modules/Advantech Bionic/bionicapi-1.0.0.3.zip", false},
        {false, "/vantorix/CameraDrivers/SMCameraClient/SMCameraClient-1.0.0.5.zip", false},
        {false, kOther + "Vantorix_Watchdog_Vivacor_2_0_0_5_Beta_110806.exe", true},
        {false, kOther + "tightvnc-2.5.2-setup-32bit.msi", false},
        {false, "/vantorix/Trellon/Trellon_1.0.0.1(3587).zip", false},
        {false, kSdkRepo + "526readmeGlimroxSDK.rtf", false},
        {false, kSdkRepo + "526Glimroxtutorials.ini.txt", false},
        {false, kSdkRepo + "526UpgradeInfoGlimroxSDK.ini.txt", false},
        {false, kSoftRepo + "526resorces.ini.txt", false},
        {false, kSoftRepo + "526help.zip", false},
    };
    for (const auto& d : downloads) {
        SCOPED_TRACE(d.path);
        // ASSERT stops at the first missing file, because fs::file_size on a path that does not
        // exist would throw.
        const std::string file = d.secondary ? Secondary(d.path) : Main(d.path);
        ASSERT_TRUE(fs::is_regular_file(file));
        EXPECT_GT(fs::file_size(file), 0u);
        if (d.script) {
            // The ten characters compared are exactly "#!/bin/sh\n".
            EXPECT_EQ(ReadFile(file).substr(0, 10), "#!/bin/sh\n");
            // Masks out everything except the owner-execute bit, which must be set for the script
            // to run.
            EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);
        }
    }
    // Nothing is offered on the wrong server.
    EXPECT_FALSE(fs::exists(Main("/files/Python/Modules/Advantech Bionic/bionicapi-1.0.0.3.zip")));
}

TEST_F(DemoRepositoryTest, PackagesNameTheirProductsInTheManifest) {
    struct Package {
        std::string path;
        std::string code;
        std::string name;
    };
    const std::vector<Package> packages = {
        {kPy + "python-2.6.6.msi", "{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}", "Python 2.6.6"},
        {kOther + "tightvnc-2.5.2-setup-32bit.msi", "{1ACD399C-7F26-43A6-9F16-3AB28F63FDC7}",
         "TightVNC"},
    };
    for (const auto& p : packages) {
        SCOPED_TRACE(p.path);
        std::string manifest;
        // The package archive must hold a manifest.ini entry. Without it, the searches below are
        // meaningless, so the test stops.
        ASSERT_TRUE(ZipEntry(Main(p.path), "manifest.ini", &manifest));
        // Manifest lines end in CRLF. Including "\r\n" in the search forces the whole value to
        // match, not just a prefix of a longer one.
        EXPECT_NE(manifest.find("ProductCode=" + p.code + "\r\n"), std::string::npos);
        EXPECT_NE(manifest.find("ProductName=" + p.name + "\r\n"), std::string::npos);
        // Every payload entry that the manifest names is in the archive.
        const auto entries = ZipEntries(Main(p.path));
        std::size_t named = 0;
        for (const auto& entry : entries) {
            // Every entry under "payload/" must appear as the right-hand side of some manifest
            // line, for example "=payload/x.dll\r\n".
            if (entry.rfind("payload/", 0) == 0) {
                EXPECT_NE(manifest.find("=" + entry + "\r\n"), std::string::npos) << entry;
                ++named;
            }
        }
        // Requires at least one payload entry, so an archive with only a manifest cannot pass the
        // loop vacuously.
        EXPECT_GT(named, 0u);
    }
    // The runtime's setup carries the configured product code.
    EXPECT_NE(ReadFile(Main(kCore + "VantorixRuntime_9_3_0_526_ReDist_120825.exe"))
                  .find("{11111111-2222-3333-4444-555555555555}"),
              std::string::npos);
}

// Checks the exact entry count of each module archive, the relative order of a few sample names,
// and that no entry name could escape the extraction folder.
TEST_F(DemoRepositoryTest, ModuleArchivesHoldTheirCompleteFileSets) {
    struct Module {
        bool secondary;
        std::string path;
        std::size_t count;
        std::vector<std::string> samples;  // entries in the order the set lists them
    };
    const std::vector<Module> modules = {
        {false,
         kPy + "OpenCV2.3.1_build_x86_vc10_bin.zip",
         27,
         {"opencv_calib3d231.dll", "opencv_features2d231d.dll", "opencv_ffmpeg.dll",
          "opencv_video231d.dll"}},
        {false,
         "/vantorix/files/InstallerDownloads/_Modules/OpenCV/OpenCV2.4.2_bin.zip",
         35,
         {"opencv_features2d242d.dll", "opencv_ffmpeg242.dll", "opencv_videostab242d.dll"}},
        {false,
         "/vantorix/files/InstallerDownloads/_Modules/IPP/Vantorix_9.3.0.524_IPP.zip",
         87,
         {"ippac-7.0.dll", "ippacg9-7.0.dll", "ippvmw7-7.0.dll", "ippcore-7.0.dll",
          "1033/ippmsg.dll", "1041/ippmsg.dll"}},
        {true,
         "/files/Python/Modules/Advantech Bionic/bionicapi-1.0.0.3.zip",
         4,
         {"bionicapi.py", "pybionic24.pyd", "pybionic25.pyd", "pybionic26.pyd"}},
        {false,
         "/vantorix/CameraDrivers/SMCameraClient/SMCameraClient-1.0.0.5.zip",
         1,
         {"SMCameraClient.dll"}},
        {false,
         "/vantorix/Trellon/Trellon_1.0.0.1(3587).zip",
         10,
         {"gui/AxINTERNETMESSENGERLib.dll", "gui/Trellon.gui.exe",
          "client/Trellon.RemoteInterfaces.dll"}},
    };
    for (const auto& m : modules) {
        SCOPED_TRACE(m.path);
        const auto entries = ZipEntries(m.secondary ? Secondary(m.path) : Main(m.path));
        // The count is exact, so an archive with one file too many or too few fails.
        EXPECT_EQ(entries.size(), m.count);
        // The search for each sample starts at the previous match, so the samples must appear in
        // the listed order. For example, in the module with 87 entries, "ippcore-7.0.dll" must
        // come after "ippvmw7-7.0.dll". After a miss, last is kept, so the later samples are still
        // checked.
        auto last = entries.begin();
        for (const auto& sample : m.samples) {
            const auto it = std::find(last, entries.end(), sample);
            EXPECT_NE(it, entries.end()) << sample << " missing or out of order";
            if (it != entries.end()) {
                last = it;
            }
        }
        // Rejects any entry with a backslash, a ".." or a leading '/'.
        EXPECT_EQ(std::find_if(entries.begin(), entries.end(),
                               [](const std::string& e) {
                                   return e.find('\\') != std::string::npos ||
                                          e.find("..") != std::string::npos || e.front() == '/';
                               }),
                  entries.end());
    }
}

// Requires the tutorials catalog to cover several cases: a section without a Name key, a section
// name without a blank, the category "4 barcode reading", and a PDF stored in a sub-folder.
TEST_F(DemoRepositoryTest, TutorialsCatalogExercisesTheCategoryRules) {
    const auto sections = ReadIni(Main(kSdkRepo + "526Glimroxtutorials.ini.txt"));
    // At least five sections are needed to hold all the cases that are flagged below.
    ASSERT_GE(sections.size(), 5u);
    bool withoutName = false;
    bool withoutBlank = false;
    bool sameCategoryOtherCase = false;
    bool inSubFolder = false;
    for (const auto& s : sections) {
        SCOPED_TRACE(s.name);
        // Each flag is OR-ed across sections, so a single section is enough to satisfy it.
        withoutBlank |= s.name.find(' ') == std::string::npos;
        withoutName |= s.values.count("Name") == 0;
        sameCategoryOtherCase |= s.name == "4 barcode reading";
        // std::map::count is 0 or 1, so these lines demand that the key is present. at() below
        // would throw on a missing Caption or ProfileName.
        ASSERT_EQ(s.values.count("URL"), 1u);
        ASSERT_EQ(s.values.count("PDFName"), 1u);
        EXPECT_FALSE(s.values.at("Caption").empty());
        EXPECT_FALSE(s.values.at("ProfileName").empty());
        // The archive is on the main server and holds its document where
        // "PDFName" says (at the top, or in a sub-folder).
        const std::string archive = OfUrl(s.values.at("URL"));
        ASSERT_FALSE(archive.empty()) << s.values.at("URL");
        std::string entry = s.values.at("PDFName");
        // The catalog may use Windows separators, but zip entries use '/'. For example,
        // "docs\guide.pdf" becomes "docs/guide.pdf" before the lookup.
        std::replace(entry.begin(), entry.end(), '\\', '/');
        inSubFolder |= entry.find('/') != std::string::npos;
        std::string pdf;
        ASSERT_TRUE(ZipEntry(archive, entry, &pdf));
        // Every tutorial document must start with a PDF header.
        EXPECT_EQ(pdf.substr(0, 7), "%PDF-1.");
    }
    EXPECT_TRUE(withoutName);
    EXPECT_TRUE(withoutBlank);
    EXPECT_TRUE(sameCategoryOtherCase);
    EXPECT_TRUE(inSubFolder);
}

// Each resource URL must resolve to a file on the main server. URLs ending in ".pdf" must be PDFs,
// and all other URLs must be HTML pages.
TEST_F(DemoRepositoryTest, ResourcesCatalogLinksDocumentsAndPages) {
    const auto sections = ReadIni(Main(kSoftRepo + "526resorces.ini.txt"));
    ASSERT_GE(sections.size(), 4u);
    int pdfs = 0;
    int pages = 0;
    int right = 0;
    for (const auto& s : sections) {
        SCOPED_TRACE(s.name);
        const std::string url = s.values.at("URL");
        const std::string file = OfUrl(url);
        ASSERT_TRUE(fs::is_regular_file(file)) << url;
        if (url.ends_with(".pdf")) {
            ++pdfs;
            EXPECT_EQ(ReadFile(file).substr(0, 7), "%PDF-1.");
        } else {
            ++pages;
            EXPECT_NE(ReadFile(file).find("<html"), std::string::npos);
        }
        // The bool adds 0 or 1, so the sum counts sections that have Column=2.
        right += s.values.count("Column") && s.values.at("Column") == "2";
    }
    EXPECT_GT(pdfs, 0);
    EXPECT_GT(pages, 0);
    EXPECT_GT(right, 0);
    // Together with the previous check, this requires both columns to be used. For example, 1
    // right-column section out of 4 passes because 0 < 1 < 4.
    EXPECT_LT(right, static_cast<int>(sections.size()));
}

// The help index must contain an element with id="Page=<key>" for each of the eleven pages listed.
TEST_F(DemoRepositoryTest, HelpArchiveHasASectionPerPage) {
    std::string index;
    ASSERT_TRUE(
        ZipEntry(Main(kSoftRepo + "526help.zip"), "_Help/VantorixGlimroxSDK/index.htm", &index));
    for (const char* key :
         {"Welcome", "Readme", "Resources", "Prerequisites", "CoreComponents", "Extensions",
          "Tutorials", "Complete", "Modules", "Utilities", "CameraDrivers"}) {
        EXPECT_NE(index.find(std::string("id=\"Page=") + key + "\""), std::string::npos) << key;
    }
}

// Reads the single upgrade section and checks that it points to release notes and a newer
// installer, both of which exist on the main server.
TEST_F(DemoRepositoryTest, UpgradeInfoAnnouncesANewerInstaller) {
    const auto sections = ReadIni(Main(kSdkRepo + "526UpgradeInfoGlimroxSDK.ini.txt"));
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_EQ(sections[0].name, "Version Upgrade Info");
    const auto& v = sections[0].values;
    // The announced latest version must not carry the current installer's name.
    EXPECT_NE(v.at("LatestVersionName"), "Vantorix Glimrox SDK 9.3.0.526 Installer");
    EXPECT_EQ(v.at("LatestVersionNumber"), "9.3.0.540");
    // Both paths must end in '/' because the file names are appended to them directly below.
    ASSERT_TRUE(v.at("ReleaseNotesFilePath").ends_with("/"));
    ASSERT_TRUE(v.at("InstallerFilePath").ends_with("/"));

    const std::string notes =
        ReadFile(OfUrl(v.at("ReleaseNotesFilePath") + v.at("ReleaseNotesFileName")));
    // The release notes must open with an RTF header.
    EXPECT_EQ(notes.substr(0, 6), "{\\rtf1");

    // The newer installer belongs to the family and reads as 9.3.0.540 (121015).
    const std::string name = v.at("InstallerFileName");
    EXPECT_EQ(name.rfind("VantorixGlimroxSDK", 0), 0u);
    EXPECT_NE(name.find("Installer"), std::string::npos);
    EXPECT_TRUE(name.ends_with(".exe"));
    platform::VersionInfo info;
    // Reads the version resource of the announced installer from the generated tree.
    ASSERT_TRUE(platform::ReadVersionInfo(OfUrl(v.at("InstallerFilePath") + name), &info));
    EXPECT_EQ(platform::FormatFileVersion(info), "9.3.0.540");
    std::string privateBuild;
    ASSERT_TRUE(platform::QueryVersionString(info, "040904b0", "PrivateBuild", &privateBuild));
    EXPECT_EQ(privateBuild, "121015");
    // The private-build flag counts only if fileFlagsMask also marks it as valid.
    EXPECT_NE(info.fileFlags & info.fileFlagsMask & platform::kVsFfPrivateBuild, 0u);
}

// Walks the whole generated tree, collects every .pdf and .rtf file, and checks that each one is
// structurally sound.
TEST_F(DemoRepositoryTest, DocumentsAreWellFormed) {
    std::vector<std::string> pdfs;
    std::vector<std::string> rtfs;
    for (const auto& e : fs::recursive_directory_iterator(dir_->path())) {
        if (e.path().extension() == ".pdf") {
            pdfs.push_back(e.path());
        } else if (e.path().extension() == ".rtf") {
            rtfs.push_back(e.path());
        }
    }
    ASSERT_GE(pdfs.size(), 2u);
    // Exactly two RTF files must exist in the tree.
    ASSERT_EQ(rtfs.size(), 2u);
    for (const auto& path : pdfs) {
        SCOPED_TRACE(path);
        const std::string pdf = ReadFile(path);
        ASSERT_TRUE(pdf.ends_with("%%EOF\n"));
        // startxref names the offset of the cross-reference table.
        const auto at = pdf.rfind("startxref\n");
        ASSERT_NE(at, std::string::npos);
        const std::size_t offset = std::stoul(pdf.substr(at + 10));
        EXPECT_EQ(pdf.compare(offset, 5, "xref\n"), 0);
    }
    for (const auto& path : rtfs) {
        SCOPED_TRACE(path);
        const std::string rtf = ReadFile(path);
        int depth = 0;
        bool balanced = true;
        // Counts RTF braces while skipping the character after each backslash, so "\{" and "\}"
        // are not counted. The depth must never drop below zero and must end at zero.
        for (std::size_t i = 0; i < rtf.size(); ++i) {
            if (rtf[i] == '\\') {
                ++i;  // an escaped character
            } else if (rtf[i] == '{') {
                ++depth;
            } else if (rtf[i] == '}') {
                balanced &= --depth >= 0;
            }
        }
        EXPECT_TRUE(balanced && depth == 0);
        // Both files must use bold text and bullets.
        EXPECT_NE(rtf.find("\\b "), std::string::npos);
        EXPECT_NE(rtf.find("\\bullet"), std::string::npos);
    }
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// Stamps the demo-server binary into a first copy, then restamps that copy into a second one. Both
// must report their own version and private build, keep the first description, and still run.
TEST(VersionStampTest, RestampsAStampedExecutableInPlaceAndKeepsItRunnable) {
    TempDir dir;
    // First a stamped executable like the wizard (9.3.0.526, private build 120825),
    // then the newer copy made from it. The first is not given the installer's
    // own file name, which the start-up tests count among running processes.
    const std::string first = dir / "VantorixGlimroxSDK_9_3_0_526_Stamped_120825.exe";
    const std::string second = dir / "VantorixGlimroxSDK_9_3_0_540_Installer_121015.exe";
    demo::WriteStampedCopy(BinDir() + "/demo-server", first, "9.3.0.526", "120825",
                           "Vantorix Version Manager");
    demo::WriteStampedCopy(first, second, "9.3.0.540", "121015", "ignored for a stamped file");
    // Equal sizes show that the restamp rewrote the values in place without growing the file.
    EXPECT_EQ(fs::file_size(first), fs::file_size(second));

    struct Expect {
        std::string file;
        std::string version;
        std::string privateBuild;
    };
    for (const auto& e :
         std::vector<Expect>{{first, "9.3.0.526", "120825"}, {second, "9.3.0.540", "121015"}}) {
        SCOPED_TRACE(e.file);
        platform::VersionInfo info;
        ASSERT_TRUE(platform::ReadVersionInfo(e.file, &info));
        EXPECT_EQ(platform::FormatFileVersion(info), e.version);
        std::string value;
        ASSERT_TRUE(platform::QueryVersionString(info, "040904b0", "PrivateBuild", &value));
        EXPECT_EQ(value, e.privateBuild);
        ASSERT_TRUE(platform::QueryVersionString(info, "040904b0", "FileDescription", &value));
        // The second copy also reports the first stamp's description, so the description passed to
        // the restamp has no effect.
        EXPECT_EQ(value, "Vantorix Version Manager");
        // A zero exit from "--help" shows that stamping left each binary runnable.
        EXPECT_EQ(platform::SpawnWait(e.file, {"--help"}), 0);
    }
}

}  // namespace
}  // namespace vx::test
