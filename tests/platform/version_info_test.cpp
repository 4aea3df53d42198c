#include "platform/version_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/process.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

// Runs a program with its arguments unchanged; false when it cannot start
// or fails.
bool RunTool(const std::string& program, const std::vector<std::string>& args,
             const std::string& folder) {
    auto process = Process::Start(program, args, folder);
    int exitCode = -1;
    return process && process->Wait(60000, &exitCode) && exitCode == 0;
}

constexpr const char* kResourceScript = R"rc(1 VERSIONINFO
FILEVERSION 9,3,0,524
PRODUCTVERSION 9,3,0,0
FILEFLAGSMASK 0x3fL
FILEFLAGS 0x8L
FILEOS 0x40004L
FILETYPE 0x2L
FILESUBTYPE 0x0L
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "FileDescription", "Vantorix Version Manager"
      VALUE "PrivateBuild", "120301"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
)rc";

// A DLL and an EXE linked by the MinGW toolchain from a resource script.
TEST(VersionInfo, ReadsPeImagesBuiltByAWindowsToolchain) {
    test::TempDir dir;
    test::WriteFile(dir / "version.rc", kResourceScript);
    // windres wants a C preprocessor; the script needs none, so "cat" it.
    test::WriteFile(dir / "pp.sh", "#!/bin/sh\nfor last; do :; done\nexec cat \"$last\"\n");
    ASSERT_EQ(chmod((dir / "pp.sh").c_str(), 0755), 0);
    if (!RunTool("i686-w64-mingw32-windres",
                 {"--preprocessor=" + (dir / "pp.sh"), "-i", "version.rc", "-o", "version.o"},
                 dir.path())) {
        GTEST_SKIP() << "i686-w64-mingw32-windres is not available (binutils-mingw-w64-i686)";
    }
    ASSERT_TRUE(RunTool("i686-w64-mingw32-ld",
                        {"--dll", "-e", "0", "-o", "Sample.dll", "version.o"}, dir.path()));
    ASSERT_TRUE(
        RunTool("i686-w64-mingw32-ld", {"-e", "0", "-o", "Sample.exe", "version.o"}, dir.path()));
    for (const char* file : {"Sample.dll", "Sample.exe"}) {
        SCOPED_TRACE(file);
        VersionInfo info;
        ASSERT_TRUE(ReadVersionInfo(dir / file, &info));
        EXPECT_EQ(FormatFileVersion(info), "9.3.0.524");
        EXPECT_EQ(info.productVersionMS, (9u << 16) | 3u);
        EXPECT_EQ(info.fileFlags & info.fileFlagsMask & kVsFfPrivateBuild, kVsFfPrivateBuild);
        ASSERT_EQ(info.translations.size(), 1u);
        EXPECT_EQ(info.translations[0].first, 0x0409);
        EXPECT_EQ(info.translations[0].second, 1200);
        std::string value;
        // The table is written "040904B0"; the query names it in lower case.
        ASSERT_TRUE(QueryVersionString(info, "040904b0", "PrivateBuild", &value));
        EXPECT_EQ(value, "120301");
        ASSERT_TRUE(QueryVersionString(info, "040904B0", "filedescription", &value));
        EXPECT_EQ(value, "Vantorix Version Manager");
        EXPECT_FALSE(QueryVersionString(info, "040904b0", "Comments", &value));
    }
    // The object file alone is no PE image.
    VersionInfo info;
    EXPECT_FALSE(ReadVersionInfo(dir / "version.o", &info));

    // Cut images: unreadable until the version data is complete, readable
    // from then on; damaged headers are rejected or read, never a crash.
    const std::string image = test::ReadFile(dir / "Sample.dll");
    bool readable = false;
    for (std::size_t size = 0; size <= image.size(); size += (size < 1024 ? 1 : 7)) {
        test::WriteFile(dir / "cut.dll", image.substr(0, size));
        const bool ok = ReadVersionInfo(dir / "cut.dll", &info);
        if (readable) {
            EXPECT_TRUE(ok) << size;
        }
        readable = readable || ok;
    }
    EXPECT_TRUE(readable);
    for (std::size_t at = 0; at < 1024 && at < image.size(); ++at) {
        std::string damaged = image;
        damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
        test::WriteFile(dir / "damaged.dll", damaged);
        if (ReadVersionInfo(dir / "damaged.dll", &info)) {
            EXPECT_LE(info.translations.size(), 256u);
        }
    }
}

// The project's programs carry the block in their ELF section.
TEST(VersionInfo, ReadsTheSectionOfTheProjectsExecutables) {
    ASSERT_FALSE(test::BinDir().empty()) << "VX_BIN_DIR is not set";
    VersionInfo info;
    ASSERT_TRUE(ReadVersionInfo(test::BinDir() + "/vxmachine", &info));
    EXPECT_EQ(FormatFileVersion(info), "9.3.0.526");
    std::string value;
    ASSERT_TRUE(QueryVersionString(info, "040904b0", "FileDescription", &value));
    EXPECT_EQ(value, "Vantorix machine tool");
    EXPECT_EQ(info.fileFlags & kVsFfPrivateBuild, 0u);

    ASSERT_TRUE(ReadVersionInfo(test::BinDir() + "/msiexec", &info));
    EXPECT_EQ(FormatFileVersion(info), "3.1.4000.2435");
    // This test program has no version resource.
    EXPECT_FALSE(ReadVersionInfo(GetModuleFileName(), &info));
}

TEST(VersionInfo, BuiltBlockReadsBack) {
    const auto block = BuildVersionResource(
        "9.3.0.526", {{"PrivateBuild", "120825"}, {"FileDescription", "Vantorix Version Manager"}},
        kVsFfPrivateBuild);
    ASSERT_EQ(block.size() % 4, 0u);
    VersionInfo info;
    ASSERT_TRUE(ParseVersionResource(block.data(), block.size(), &info));
    EXPECT_EQ(FormatFileVersion(info), "9.3.0.526");
    EXPECT_EQ(info.fileFlags & info.fileFlagsMask, kVsFfPrivateBuild);
    EXPECT_EQ(info.strings.at("040904b0\\PrivateBuild"), "120825");
    EXPECT_EQ(info.strings.at("040904b0\\FileVersion"), "9.3.0.526");
    ASSERT_EQ(info.translations.size(), 1u);
    EXPECT_EQ(info.translations[0], (std::pair<std::uint16_t, std::uint16_t>(0x0409, 0x04B0)));
}

TEST(VersionInfo, MalformedInputIsRejectedWithoutCrashing) {
    const auto good = BuildVersionResource("1.2.3.4", {{"A", "b"}}, 0);
    VersionInfo info;
    // Every truncation of a good block either parses or is rejected.
    for (std::size_t size = 0; size < good.size(); ++size) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
        ParseVersionResource(cut.data(), cut.size(), &info);
    }
    EXPECT_FALSE(ParseVersionResource(good.data(), 40, &info));
    // A wrong signature of the fixed part.
    auto bad = good;
    bad[40] ^= 0xFF;
    EXPECT_FALSE(ParseVersionResource(bad.data(), bad.size(), &info));
    // Lengths that point past the end.
    auto huge = good;
    huge[0] = 0xFF;
    huge[1] = 0xFF;
    EXPECT_FALSE(ParseVersionResource(huge.data(), huge.size(), &info));
    test::TempDir dir;
    test::WriteFile(dir / "fake.dll", std::string("MZ") + std::string(100, '\xFF'));
    EXPECT_FALSE(ReadVersionInfo(dir / "fake.dll", &info));
    test::WriteFile(dir / "fake.elf", std::string("\x7F"
                                                  "ELF\x02\x01",
                                                  6) +
                                          std::string(100, '\xFF'));
    EXPECT_FALSE(ReadVersionInfo(dir / "fake.elf", &info));
    EXPECT_FALSE(ReadVersionInfo(dir / "missing", &info));
}

}  // namespace
}  // namespace vx::platform
