/*
 * Tests for reading INI-style text: the list of section names, lookups of single values, the size
 * of the buffers a lookup allocates, and parsing into sections and entries. The names list comes
 * back in one NUL-separated buffer and its count leaves out the list's final NUL. A name that does
 * not fit together with that final NUL is dropped whole. Lookups match sections and keys without
 * case and trim spaces. They return the value cut to the buffer, or the default when nothing is
 * found.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "largest_allocation.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

// The names of a section-names buffer, split at the NULs up to the count.
std::vector<std::string> Names(const std::string& buffer, std::uint32_t count) {
    // Characters after the last NUL within the count are dropped, so "abc\0de" with count 6 yields
    // only "abc".
    std::vector<std::string> names;
    std::string name;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (buffer[i] == '\0') {
            names.push_back(name);
            name.clear();
        } else {
            name += buffer[i];
        }
    }
    return names;
}

class ProfileTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& content) {
        // Every Write uses the same file name, so each call replaces the previous content.
        const std::string path = dir_ / "catalog.ini.txt";
        test::WriteFile(path, content);
        return path;
    }
    test::TempDir dir_;
};

TEST_F(ProfileTest, SectionNamesInFileOrder) {
    const std::string path = Write(
        "; a catalog\r\n"
        "ignored=before any section\r\n"
        "[1 Getting Started]\r\n"
        "Caption=First\r\n"
        "  [ 2 Getting Started Again ]  \r\n"
        "[Zeta]\n"
        "[]\n");
    std::string buffer;
    const std::uint32_t count = GetPrivateProfileSectionNames(&buffer, 8192, path);
    // Each name is counted with its NUL: 17+1, 23+1 and 4+1. The empty "[]" is skipped, and spaces
    // inside the brackets are trimmed.
    EXPECT_EQ(count, 18u + 24u + 5u);
    EXPECT_EQ(buffer.size(), count + 1u);  // the list's final NUL
    EXPECT_EQ(buffer.back(), '\0');
    EXPECT_EQ(Names(buffer, count),
              (std::vector<std::string>{"1 Getting Started", "2 Getting Started Again", "Zeta"}));
}

TEST_F(ProfileTest, NamesThatDoNotFitTheBufferAreLost) {
    const std::string path = Write("[abc]\n[defgh]\n[ij]\n");
    struct Case {
        std::uint32_t buffer;
        std::vector<std::string> names;
    };
    // The names need 4, 6 and 3 bytes with their NULs plus one final NUL, so 14 holds all three;
    // 13 loses "ij", 10 has no room for the final NUL after "defgh", and 4 has none after "abc".
    const Case cases[] = {
        {100, {"abc", "defgh", "ij"}},
        {14, {"abc", "defgh", "ij"}},  // 4 + 6 + 3 and the final NUL
        {13, {"abc", "defgh"}},
        {11, {"abc", "defgh"}},
        {10, {"abc"}},
        {5, {"abc"}},
        {4, {}},
        {1, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer);
        std::string buffer;
        const std::uint32_t count = GetPrivateProfileSectionNames(&buffer, c.buffer, path);
        // The returned buffer is never longer than the size given.
        EXPECT_LE(buffer.size(), c.buffer);
        EXPECT_EQ(Names(buffer, count), c.names);
    }
}

TEST_F(ProfileTest, MissingFileOrNoSectionsGiveAnEmptyList) {
    for (const std::string& path : {dir_ / "missing.ini", Write("key=value\n")}) {
        std::string buffer;
        EXPECT_EQ(GetPrivateProfileSectionNames(&buffer, 8192, path), 0u);
        // An empty list is a single NUL and a count of 0.
        EXPECT_EQ(buffer, std::string(1, '\0'));
    }
}

TEST_F(ProfileTest, ValuesMatchedWithoutCaseTrimmedAndCut) {
    const std::string longValue(1500, 'x');
    const std::string path = Write(
        "[Tutorial]\n"
        "  Caption  =   First Inspection   \n"
        "URL=http://127.0.0.1/a=b.zip\n"
        "Quoted=\"  spaced  \"\n"
        "Empty=\n"
        "Long=" +
        longValue +
        "\n"
        "[tutorial]\n"
        "Other=second section of the same name\n"
        "[Next]\n"
        "Caption=Second\n");
    struct Case {
        std::string section;
        std::string key;
        std::string expected;
    };
    // The line splits at its first '=', surrounding quotes are stripped with their inner spaces
    // kept, a 1024 buffer cuts the 1500 x's to 1023, and only the first section of a repeated name
    // is searched.
    const Case cases[] = {
        {"Tutorial", "Caption", "First Inspection"},
        {"TUTORIAL", "caption", "First Inspection"},
        {" Tutorial ", " Caption ", "First Inspection"},
        {"Tutorial", "URL", "http://127.0.0.1/a=b.zip"},
        {"Tutorial", "Quoted", "  spaced  "},
        {"Tutorial", "Empty", ""},
        {"Tutorial", "Long", std::string(1023, 'x')},
        {"Tutorial", "Missing", "default"},
        {"Tutorial", "Other", "default"},  // the first section of the name answers
        {"Missing", "Caption", "default"},
        {"next", "CAPTION", "Second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section + "/" + c.key);
        // Seeded with "previous" so each case shows the output is replaced, not appended to.
        std::string value = "previous";
        const std::uint32_t count =
            GetPrivateProfileString(c.section, c.key, "default", &value, 1024, path);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(count, c.expected.size());
    }
    std::string value;
    // A buffer of 6 keeps 5 characters plus the zero.
    EXPECT_EQ(GetPrivateProfileString("Tutorial", "Caption", "", &value, 6, path), 5u);
    EXPECT_EQ(value, "First");
    // A missing file gives the default, here empty, with a count of 0.
    EXPECT_EQ(GetPrivateProfileString("Tutorial", "Caption", "", &value, 1024, dir_ / "none"), 0u);
    EXPECT_EQ(value, "");
}

// A lookup holds what the file holds, not the largest file it could read:
// a small file takes small buffers; a larger one is read whole.
TEST_F(ProfileTest, BuffersAreSizedToTheFile) {
    struct Case {
        const char* label;
        std::size_t padding;  // comment bytes ahead of the section
        std::size_t largestAllowed;
    };
    // 100000 comment bytes put the section beyond a small read, so the larger file must be read
    // whole, yet still use less than 512 KiB in one allocation.
    for (const Case& c :
         {Case{"small file", 0, 64 * 1024}, Case{"100 KB file", 100000, 512 * 1024}}) {
        SCOPED_TRACE(c.label);
        const std::string path =
            Write(std::string(c.padding, ';') + "\n[Servers]\nMain=http://h\n");
        std::string value;
        // Tracking brackets only the lookup, so the allocations for writing the file are not
        // counted.
        test::StartTrackingAllocations();
        const auto count = GetPrivateProfileString("Servers", "Main", "", &value, 1024, path);
        const std::size_t largest = test::StopTrackingAllocations();
        EXPECT_EQ(value, "http://h");
        EXPECT_EQ(count, 8u);
        EXPECT_LT(largest, c.largestAllowed);
    }
}

TEST(ProfileText, KeyLinesMayBeginWithABracket) {
    // A line whose ']' is followed only by a ';' comment is a section header; text after the ']'
    // makes it a key line. Everything after the first '=', including further '=' and '|', is the
    // value.
    const auto sections = ParseProfileText(
        "[Files] ; the files\n"
        "[ProgramFilesFolder]Python26\\python.exe=payload/python.exe\n"
        "[Registry]\n"
        "1=HKLM\\SOFTWARE\\X||REG_SZ|a=b\n");
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].name, "Files");
    ASSERT_EQ(sections[0].entries.size(), 1u);
    EXPECT_EQ(sections[0].entries[0].key, "[ProgramFilesFolder]Python26\\python.exe");
    EXPECT_EQ(sections[0].entries[0].value, "payload/python.exe");
    EXPECT_EQ(sections[1].entries[0].value, "HKLM\\SOFTWARE\\X||REG_SZ|a=b");
}

}  // namespace
}  // namespace vx::platform
