/*
 * Builds ZIP archives on disk, sometimes patching a single header field afterwards, and checks
 * what CUnzipper writes into a target folder. It is used two ways. The static ExtractArchive does
 * the whole job in one call, while an instance is driven with Open, then FirstEntry and NextEntry
 * plus ReadEntryInfo or ExtractCurrent for each entry. Each of these steps fails while no archive
 * is open. The cases cover stored and deflated data, folder entries, entry times, overwriting,
 * names or links that would reach outside the target, damaged, encrypted or overlapping entries,
 * and the folder helpers. A failed entry must leave the file already under its name untouched,
 * with no temporary file left behind.
 */
#include "engine/unzipper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "support/temp_machine.h"
#include "support/zip_builder.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::ZipEntryData;

// Every name in the folder tree (relative, sorted), hidden ones included.
std::vector<std::string> NamesIn(const std::string& folder) {
    // Walks the whole tree, so a stray temporary file anywhere under the folder shows up in the
    // list.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class UnzipperTest : public ::testing::Test {
  protected:
    // Writes the zip into the test folder. The entry fields used below are name, data, folder
    // flag, DOS time, deflate flag and external attributes.
    std::string Archive(const std::vector<ZipEntryData>& entries,
                        const std::string& name = "a.zip") {
        const std::string path = dir_ / name;
        test::WriteZip(path, entries);
        return path;
    }
    test::TempDir dir_;
};

TEST_F(UnzipperTest, ExtractsNestedEntriesWithoutFolderEntriesAndFolderEntries) {
    const std::string archive = Archive({{"top.txt", "top"},
                                         {"sub/deeper/file.bin", std::string(300000, 'x')},
                                         {"empty/", "", true},
                                         {"stored/s.txt", "stored data", false, 0, false}});
    // The target is two levels deep and does not exist yet, so extraction has to create it.
    const std::string target = dir_ / "out/level";
    ASSERT_TRUE(CUnzipper::ExtractArchive(archive, target));
    EXPECT_EQ(test::ReadFile(target + "/top.txt"), "top");
    EXPECT_EQ(test::ReadFile(target + "/sub/deeper/file.bin"), std::string(300000, 'x'));
    EXPECT_TRUE(fs::is_directory(target + "/empty"));
    EXPECT_EQ(test::ReadFile(target + "/stored/s.txt"), "stored data");
}

// Names come back with backslash separators, and a folder entry keeps its trailing backslash. The
// default output folder is the archive path without ".zip", so a.zip gives dir/a.
TEST_F(UnzipperTest, EntryNamesAreReportedWithBackslashes) {
    const std::string archive = Archive({{"a/b/c.txt", "c"}, {"d/", "", true}});
    CUnzipper unzipper;
    ASSERT_TRUE(unzipper.Open(archive));
    ZipEntryInfo info;
    ASSERT_TRUE(unzipper.FirstEntry());
    ASSERT_TRUE(unzipper.ReadEntryInfo(&info));
    EXPECT_EQ(info.name, "a\\b\\c.txt");
    EXPECT_FALSE(info.isFolder);
    EXPECT_EQ(info.uncompressedSize, 1u);
    ASSERT_TRUE(unzipper.NextEntry());
    ASSERT_TRUE(unzipper.ReadEntryInfo(&info));
    EXPECT_EQ(info.name, "d\\");
    EXPECT_TRUE(info.isFolder);
    EXPECT_FALSE(unzipper.NextEntry());
    EXPECT_EQ(unzipper.DefaultOutputFolder(), dir_ / "a");
}

// An empty archive must fail, leaving the target either missing or empty.
TEST_F(UnzipperTest, ArchiveWithoutEntriesFailsAndWritesNothing) {
    // The zip layer already refuses to open an archive without entries.
    const std::string archive = Archive({});
    const std::string target = dir_ / "out";
    EXPECT_FALSE(CUnzipper::ExtractArchive(archive, target));
    EXPECT_TRUE(!fs::exists(target) || fs::is_empty(target));
}

TEST_F(UnzipperTest, SecondExtractionOverwritesAndReadOnlyFileFailsAtThatEntry) {
    std::string archive = Archive({{"one.txt", "new one"}, {"two.txt", "new two"}});
    const std::string target = dir_ / "out";
    test::WriteFile(target + "/one.txt", "old one");
    test::WriteFile(target + "/two.txt", "old two");
    ASSERT_TRUE(CUnzipper::ExtractArchive(archive, target));
    EXPECT_EQ(test::ReadFile(target + "/one.txt"), "new one");
    EXPECT_EQ(test::ReadFile(target + "/two.txt"), "new two");

    archive = Archive({{"one.txt", "third one"}, {"two.txt", "third two"}}, "b.zip");
    // Making two.txt read-only makes the second entry fail. one.txt, which comes before it, is
    // already rewritten, and two.txt keeps its earlier content.
    ASSERT_EQ(::chmod((target + "/two.txt").c_str(), 0444), 0);
    EXPECT_FALSE(CUnzipper::ExtractArchive(archive, target));
    EXPECT_EQ(test::ReadFile(target + "/one.txt"), "third one");  // before the failing entry
    EXPECT_EQ(test::ReadFile(target + "/two.txt"), "new two");
}

// The entry's DOS time is read as local time, so mktime with tm_isdst = -1 builds the same value.
// tm_year 109 and tm_mon 2 are 2009 and March. The access time must be at least the moment of
// extraction, less a second, rather than the entry time.
TEST_F(UnzipperTest, FileTakesTheEntryTimeAndKeepsTheAccessTimeOfExtraction) {
    const std::uint32_t when = test::DosDateTime(2009, 3, 4, 5, 6, 8);
    const std::string archive = Archive({{"t.txt", "t", false, when}});
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(CUnzipper::ExtractArchive(archive, dir_ / "out"));
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "out/t.txt").c_str(), &st), 0);
    std::tm local{};
    local.tm_year = 109;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 8;
    local.tm_isdst = -1;
    EXPECT_EQ(st.st_mtime, std::mktime(&local));
    EXPECT_GE(st.st_atime, before - 1);
}

TEST_F(UnzipperTest, TargetThatIsAFileFailsAtOnce) {
    const std::string archive = Archive({{"x.txt", "x"}});
    test::WriteFile(dir_ / "file", "i am a file");
    EXPECT_FALSE(CUnzipper::ExtractArchive(archive, dir_ / "file"));
    // The file standing where the target should be is left as it was.
    EXPECT_EQ(test::ReadFile(dir_ / "file"), "i am a file");
}

TEST_F(UnzipperTest, UnsafeEntryNamesFailAndWriteNothingOutsideTheTarget) {
    const std::vector<std::string> names = {"../escaped.txt",
                                            "/abs/escaped.txt",
                                            "a\\..\\..\\escaped.txt",
                                            "sub/../../escaped.txt",
                                            "C:\\escaped.txt",
                                            "..",
                                            "ok/.."};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        const std::string archive = dir / "bad.zip";
        test::WriteZip(archive, {{name, "evil"}});
        const std::string target = dir / "deep/out";
        EXPECT_FALSE(CUnzipper::ExtractArchive(archive, target));
        EXPECT_FALSE(fs::exists(dir / "deep/escaped.txt"));
        EXPECT_FALSE(fs::exists(dir / "escaped.txt"));
        EXPECT_FALSE(fs::exists("/abs/escaped.txt"));
        EXPECT_TRUE(fs::is_empty(target));
    }
}

// Only the second entry is patched. Its CRC no longer matches, its declared size of 5000 exceeds
// the 4000 stored bytes, or general purpose flag bit 0 marks it encrypted. The first entry must
// still be extracted.
TEST_F(UnzipperTest, BrokenEntriesFail) {
    const struct {
        const char* what;
        test::ZipField field;
        std::uint32_t value;
        bool deflate;
    } cases[] = {
        {"CRC that does not match", test::ZipField::Crc, 0x12345678, true},
        {"declared size larger than the data", test::ZipField::UncompressedSize, 5000, false},
        {"encrypted entry", test::ZipField::Flags, 0x1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string archive = dir / "broken.zip";
        test::WriteZip(archive, {{"good.txt", "fine"},
                                 {"broken.txt", std::string(4000, 'b'), false, 0, c.deflate}});
        test::PatchZipEntry(archive, 1, c.field, c.value);
        EXPECT_FALSE(CUnzipper::ExtractArchive(archive, dir / "out"));
        EXPECT_EQ(test::ReadFile(dir / "out/good.txt"), "fine");
        // Nothing under the broken entry's name, and no temporary file left.
        EXPECT_EQ(NamesIn(dir / "out"), std::vector<std::string>{"good.txt"});
    }
}

// value 0 means "the entry's size plus one". Each damaged entry lands on a path where an earlier
// file exists, and that file must keep its content.
TEST_F(UnzipperTest, FailedEntryLeavesTheFileThatWasThereUntouched) {
    const struct {
        const char* what;
        test::ZipField field;
        std::uint32_t value;  // 0: the entry's size plus one
    } cases[] = {
        {"CRC that does not match", test::ZipField::Crc, 0x12345678},
        {"declared size larger than the data", test::ZipField::UncompressedSize, 0},
        {"declared size smaller than the data", test::ZipField::UncompressedSize, 100},
        {"compressed data cut short", test::ZipField::CompressedSize, 1000},
    };
    // Small entries stream through the zip layer, large ones are inflated whole.
    for (const std::size_t size : {std::size_t{300000}, std::size_t{3} << 20}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(size) + " bytes");
            test::TempDir dir;
            const std::string archive = dir / "broken.zip";
            std::string data(size, 'n');
            // One byte in every 4096 is changed to a letter, so the data is not a single repeated
            // byte.
            for (std::size_t i = 0; i < size; i += 4096) {
                data[i] = static_cast<char>('a' + (i / 4096) % 26);
            }
            test::WriteZip(archive, {{"sub/tool.dll", data}});
            test::PatchZipEntry(archive, 0, c.field,
                                c.value != 0 ? c.value : static_cast<std::uint32_t>(size + 1));
            test::WriteFile(dir / "out/sub/tool.dll", "previous version");
            EXPECT_FALSE(CUnzipper::ExtractArchive(archive, dir / "out"));
            EXPECT_EQ(test::ReadFile(dir / "out/sub/tool.dll"), "previous version");
            // Exactly the folder and the earlier file remain: no partial or temporary file sits
            // beside it.
            EXPECT_EQ(NamesIn(dir / "out"), (std::vector<std::string>{"sub", "sub/tool.dll"}));
        }
    }
}

// A 5 MiB payload is written once deflated and once stored, each under the same DOS time. Both
// must come out byte for byte, with equal modification times.
TEST_F(UnzipperTest, LargeEntriesComeOutWholeWithTheirTime) {
    std::string data(5u << 20, 'L');
    for (std::size_t i = 0; i < data.size(); i += 777) {
        data[i] = static_cast<char>(i % 251);
    }
    const std::uint32_t when = test::DosDateTime(2012, 8, 25, 12, 0, 0);
    const std::string archive = Archive({{"big/large.bin", data, false, when},
                                         {"small.txt", "small"},
                                         {"stored.bin", data, false, when, false}});
    ASSERT_TRUE(CUnzipper::ExtractArchive(archive, dir_ / "out"));
    EXPECT_EQ(test::ReadFile(dir_ / "out/big/large.bin"), data);
    EXPECT_EQ(test::ReadFile(dir_ / "out/stored.bin"), data);
    EXPECT_EQ(test::ReadFile(dir_ / "out/small.txt"), "small");
    struct stat large {
    }, stored{};
    ASSERT_EQ(::stat((dir_ / "out/big/large.bin").c_str(), &large), 0);
    ASSERT_EQ(::stat((dir_ / "out/stored.bin").c_str(), &stored), 0);
    EXPECT_EQ(large.st_mtime, stored.st_mtime);
    EXPECT_EQ(NamesIn(dir_ / "out"),
              (std::vector<std::string>{"big", "big/large.bin", "small.txt", "stored.bin"}));
}

// A symbolic link is placed under the target before extraction, pointing at a folder or file
// outside it. Extraction must replace the link with a real file or folder instead of writing
// through it, and the outside folder must keep only its original file and data.
TEST_F(UnzipperTest, LinksBelowTheTargetAreReplacedNeverWrittenThrough) {
    const struct {
        const char* what;
        const char* link;   // below the target
        bool linkToFolder;  // points at the outside folder, else at its file
        const char* entry;
    } cases[] = {
        {"link where the file goes", "bionicapi.py", false, "bionicapi.py"},
        {"link folder in the middle of the path", "gui", true, "gui/Trellon.gui.exe"},
        {"link folder deeper in the path", "gui/lib", true, "gui/lib/core.so"},
        {"link folder as a folder entry", "empty", true, "empty/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string outside = dir / "outside";
        test::WriteFile(outside + "/victim", "outside data");
        const std::string target = dir / "out";
        const std::string link = target + "/" + c.link;
        fs::create_directories(fs::path(link).parent_path());
        // A folder link stands in the middle of the entry's path. A file link stands exactly where
        // the entry's file goes.
        const std::string pointee = c.linkToFolder ? outside : outside + "/victim";
        ASSERT_EQ(::symlink(pointee.c_str(), link.c_str()), 0);
        const std::string archive = dir / "a.zip";
        const bool folderEntry = std::string(c.entry).back() == '/';
        test::WriteZip(archive, {{c.entry, folderEntry ? "" : "entry data", folderEntry}});

        ASSERT_TRUE(CUnzipper::ExtractArchive(archive, target));
        EXPECT_EQ(NamesIn(outside), std::vector<std::string>{"victim"});
        EXPECT_EQ(test::ReadFile(outside + "/victim"), "outside data");
        EXPECT_FALSE(fs::is_symlink(link));
        if (folderEntry) {
            EXPECT_TRUE(fs::is_directory(link));
        } else {
            EXPECT_EQ(test::ReadFile(target + "/" + c.entry), "entry data");
        }
    }
}

// Setting an entry's local header offset to 0 makes it share the first entry's header and data.
// Open must refuse such an archive, and ExtractArchive must write nothing. The unpatched archive
// with the same three 200000-byte entries still extracts.
TEST_F(UnzipperTest, ArchiveWhoseEntriesOverlapIsRefusedBeforeAnythingIsWritten) {
    // Entries that point at the same local header and data: a few kilobytes
    // that would expand into as many copies as there are entries.
    const std::string data(200000, 'z');
    const struct {
        const char* what;
        std::vector<int> onFirst;  // entries given the first entry's local header
    } cases[] = {
        {"second entry on the first", {1}},
        {"third entry on the first", {2}},
        {"every entry on the first", {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string archive = dir / "bomb.zip";
        test::WriteZip(archive, {{"f0.bin", data}, {"f1.bin", data}, {"f2.bin", data}});
        for (const int entry : c.onFirst) {
            test::PatchZipEntry(archive, entry, test::ZipField::LocalHeaderOffset, 0);
        }
        CUnzipper unzipper;
        EXPECT_FALSE(unzipper.Open(archive));
        EXPECT_FALSE(CUnzipper::ExtractArchive(archive, dir / "out"));
        EXPECT_TRUE(!fs::exists(dir / "out") || fs::is_empty(dir / "out"));
    }
    // The same archive untouched extracts.
    test::TempDir dir;
    test::WriteZip(dir / "fine.zip", {{"f0.bin", data}, {"f1.bin", data}, {"f2.bin", data}});
    ASSERT_TRUE(CUnzipper::ExtractArchive(dir / "fine.zip", dir / "out"));
    EXPECT_EQ(test::ReadFile(dir / "out/f2.bin"), data);
}

TEST_F(UnzipperTest, LinkEntryIsWrittenAsPlainFile) {
    // Unix mode 0120777 (a symbolic link) in the high 16 bits.
    const std::string archive = Archive({{"link", "/etc/passwd", false, 0, false, 0120777u << 16}});
    ASSERT_TRUE(CUnzipper::ExtractArchive(archive, dir_ / "out"));
    EXPECT_FALSE(fs::is_symlink(dir_ / "out/link"));
    EXPECT_EQ(test::ReadFile(dir_ / "out/link"), "/etc/passwd");
}

TEST_F(UnzipperTest, ExtractCurrentWithoutFolderUsesTheDefaultOutputFolder) {
    // Only the last extension is dropped, so pack.v1.zip gives the default folder pack.v1.
    const std::string archive = Archive({{"in/x.txt", "x"}}, "pack.v1.zip");
    CUnzipper unzipper;
    ASSERT_TRUE(unzipper.Open(archive));
    ASSERT_TRUE(unzipper.FirstEntry());
    ASSERT_TRUE(unzipper.ExtractCurrent(nullptr));
    EXPECT_EQ(test::ReadFile(dir_ / "pack.v1/in/x.txt"), "x");
}

// An empty path, a missing file and a file that is not a zip all fail to open. After that, every
// entry operation fails and the default output folder is empty. ExtractArchive on a missing
// archive creates no target.
TEST_F(UnzipperTest, OperationsWithoutAnOpenArchiveFail) {
    CUnzipper unzipper;
    ZipEntryInfo info;
    EXPECT_FALSE(unzipper.Open(""));
    EXPECT_FALSE(unzipper.Open(dir_ / "missing.zip"));
    test::WriteFile(dir_ / "not.zip", "not a zip at all");
    EXPECT_FALSE(unzipper.Open(dir_ / "not.zip"));
    EXPECT_FALSE(unzipper.FirstEntry());
    EXPECT_FALSE(unzipper.NextEntry());
    EXPECT_FALSE(unzipper.ReadEntryInfo(&info));
    EXPECT_FALSE(unzipper.ExtractCurrent(dir_.path().c_str()));
    EXPECT_FALSE(unzipper.ExtractAll(dir_.path().c_str()));
    EXPECT_TRUE(unzipper.DefaultOutputFolder().empty());
    EXPECT_FALSE(CUnzipper::ExtractArchive(dir_ / "missing.zip", dir_ / "out"));
    EXPECT_FALSE(fs::exists(dir_ / "out"));
}

// EnsureFolder treats backslashes as separators and fails on an empty path, on an existing file,
// or on a path below a file. A relative name without a separator returns true but creates nothing.
// EnsureParentFolder creates only the folders before the last part, and fails on a bare file name.
TEST_F(UnzipperTest, EnsureFolderAndParentFolder) {
    EXPECT_FALSE(CUnzipper::EnsureFolder(""));
    EXPECT_TRUE(CUnzipper::EnsureFolder(dir_ / "a\\b\\c"));
    EXPECT_TRUE(fs::is_directory(dir_ / "a/b/c"));
    test::WriteFile(dir_ / "f", "");
    EXPECT_FALSE(CUnzipper::EnsureFolder(dir_ / "f"));
    EXPECT_FALSE(CUnzipper::EnsureFolder(dir_ / "f\\under"));
    EXPECT_TRUE(CUnzipper::EnsureFolder("relative-without-separator"));
    EXPECT_FALSE(fs::exists("relative-without-separator"));
    EXPECT_FALSE(CUnzipper::EnsureParentFolder("nofolder.txt"));
    EXPECT_TRUE(CUnzipper::EnsureParentFolder(dir_ / "p\\q\\file.txt"));
    EXPECT_TRUE(fs::is_directory(dir_ / "p/q"));
    EXPECT_FALSE(fs::exists(dir_ / "p/q/file.txt"));
}

TEST_F(UnzipperTest, ApplyEntryTimeNeedsAnExistingFile) {
    const std::uint32_t when = test::DosDateTime(2001, 1, 2, 3, 4, 6);
    // A missing file is refused rather than created.
    EXPECT_FALSE(CUnzipper::ApplyEntryTime(dir_ / "missing", when));
    test::WriteFile(dir_ / "f", "x");
    ASSERT_TRUE(CUnzipper::ApplyEntryTime(dir_ / "f", when));
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "f").c_str(), &st), 0);
    std::tm* local = std::localtime(&st.st_mtime);
    // localtime gives years since 1900, so 101 is 2001. The hour and the even second 6 must come
    // through unchanged.
    EXPECT_EQ(local->tm_year, 101);
    EXPECT_EQ(local->tm_hour, 3);
    EXPECT_EQ(local->tm_sec, 6);
}

}  // namespace
}  // namespace vx
