// Catalog lists: sections into categories (tabs) and items, the buffer
// limits of the profile reader, and the tutorial items with their places.
#include "content/catalog_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/tutorial_catalog.h"
#include "support/temp_machine.h"

namespace vx::content {
namespace {

using Names = std::vector<std::string>;

// One INI section per name, each with a Caption equal to the name, using CRLF line ends.
std::string Sections(const Names& names) {
    std::string text;
    for (const auto& n : names) {
        text += "[" + n + "]\r\nCaption=" + n + "\r\n";
    }
    return text;
}

// name is the test's suffix, text the file content, categories the expected CatalogCategories of
// all sections, tab the category passed to SectionsOfTab and items what it must return.
struct CatalogCase {
    const char* name;
    std::string text;
    Names categories;
    std::string tab;
    Names items;
};

class CatalogCases : public ::testing::TestWithParam<CatalogCase> {};

// Reads section names from a temporary file, then checks both the category list and the sections
// selected for one tab.
TEST_P(CatalogCases, CategoriesAndItems) {
    const CatalogCase& c = GetParam();
    test::TempDir dir;
    const std::string path = dir / "catalog.ini.txt";
    test::WriteFile(path, c.text);
    const Names sections = ReadCatalogSections(path);
    EXPECT_EQ(CatalogCategories(sections), c.categories);
    EXPECT_EQ(SectionsOfTab(sections, c.tab), c.items);
}

// Names of 104 characters each ("100 aaa...").
std::string LongNames(int count, char letter) {
    // Each name is a three-digit number, a blank and 100 letters, so 104 characters, or 105 with
    // its NUL; all of them share one category.
    Names names;
    for (int i = 100; i < 100 + count; ++i) {
        names.push_back(std::to_string(i) + " " + std::string(100, letter));
    }
    return Sections(names);
}

// As the table expects, a section belongs to a tab when its name contains the tab text, ignoring
// case. Categories that differ only in case merge into one, keeping the first spelling.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogCases,
    ::testing::Values(CatalogCase{"no_section", "Caption=orphan\r\n", {""}, "", {""}},
                      CatalogCase{"one_category_contains_another",
                                  Sections({"1 Getting Started", "2 Getting Started Again"}),
                                  {" Getting Started", " Getting Started Again"},
                                  " Getting Started",
                                  {"1 Getting Started", "2 Getting Started Again"}},
                      CatalogCase{"the_longer_category_only_its_own",
                                  Sections({"1 Getting Started", "2 Getting Started Again"}),
                                  {" Getting Started", " Getting Started Again"},
                                  " Getting Started Again",
                                  {"2 Getting Started Again"}},
                      CatalogCase{
                          "categories_differing_in_case_are_one",
                          Sections({"3 Barcode Reading", "4 barcode reading", "5 BARCODE READING"}),
                          {" Barcode Reading"},
                          " Barcode Reading",
                          {"3 Barcode Reading", "4 barcode reading", "5 BARCODE READING"}},
                      CatalogCase{"name_without_blank_is_its_own_category",
                                  Sections({"Calibration", "7 calibration extra", "1 Other"}),
                                  {"Calibration", " calibration extra", " Other"},
                                  "Calibration",
                                  {"Calibration", "7 calibration extra"}},
                      // 8192 characters hold 78 names of 104 characters with their NULs
                      // and the list's final NUL; later names are not seen.
                      CatalogCase{"names_beyond_the_buffer_are_lost",
                                  LongNames(78, 'a') + "[zz last]\r\n",
                                  {" " + std::string(100, 'a')},
                                  "zz",
                                  {}}),
    [](const ::testing::TestParamInfo<CatalogCase>& info) { return std::string(info.param.name); });

// The category is the name from its first blank on, blank included; a name without a blank is its
// own category. "x " gives " ".
TEST(CatalogReader, CategoryOfSection) {
    EXPECT_EQ(CategoryOfSection("1 Getting Started"), " Getting Started");
    EXPECT_EQ(CategoryOfSection("Calibration"), "Calibration");
    EXPECT_EQ(CategoryOfSection("x "), " ");
    EXPECT_EQ(CategoryOfSection(""), "");
}

// The buffer holds NUL-ended names plus one closing NUL, and the count is the number of characters
// filled. With 9, "a\0bb\0ccc" yields three names; with 4, "a\0bb" yields two. A count of 0 yields
// one empty name.
TEST(CatalogReader, SplitStopsAtTheReportedCount) {
    const std::string buffer("a\0bb\0ccc\0\0", 10);
    EXPECT_EQ(SplitSectionNames(buffer, 9), (Names{"a", "bb", "ccc"}));
    EXPECT_EQ(SplitSectionNames(buffer, 4), (Names{"a", "bb"}));
    EXPECT_EQ(SplitSectionNames(std::string(1, '\0'), 0), (Names{""}));
    // A count beyond the buffer is bounded by the buffer.
    EXPECT_EQ(SplitSectionNames("xy", 100), (Names{"xy"}));
}

// Section and key names match regardless of case, blanks around keys and values are trimmed,
// values are cut to 1023 characters, and a missing key or file gives "".
TEST(CatalogReader, ValuesAreTrimmedMatchedWithoutCaseAndCut) {
    test::TempDir dir;
    const std::string path = dir / "c.ini";
    test::WriteFile(
        path, "[1 Tab]\r\n  url =  http://h/a.zip  \r\nLong=" + std::string(1500, 'x') + "\r\n");
    EXPECT_EQ(ReadCatalogValue(path, "1 TAB", "URL"), "http://h/a.zip");
    EXPECT_EQ(ReadCatalogValue(path, "1 Tab", "Long"), std::string(1023, 'x'));
    EXPECT_EQ(ReadCatalogValue(path, "1 Tab", "Missing"), "");
    EXPECT_EQ(ReadCatalogValue(dir / "absent.ini", "1 Tab", "URL"), "");
}

// Nine sections of one tab: only the first kMaxTutorialRows come back, in file order. Section 2
// has no Name key, so its caption serves as its folder name.
TEST(TutorialCatalog, ItemsOfATabAtMostEightWithCaptionAsFolder) {
    test::TempDir dir;
    const std::string path = dir / "t.ini";
    std::string text;
    for (int i = 1; i <= 9; ++i) {
        text += "[" + std::to_string(i) + " Many]\r\nCaption=Tutorial " + std::to_string(i) +
                "\r\nProfileName=P" + std::to_string(i) + "\r\nProfileZIP=P.zip\r\nURL=http://h/T" +
                std::to_string(i) + ".zip\r\nPDFName=T.pdf\r\n";
        if (i != 2) {
            text += "Name=T" + std::to_string(i) + "\r\n";
        }
    }
    test::WriteFile(path, text);
    // " many" matches the " Many" sections regardless of case.
    const auto items = ReadTutorialItems(path, " many");
    ASSERT_EQ(items.size(), kMaxTutorialRows);
    EXPECT_EQ(items[0].caption, "Tutorial 1");
    EXPECT_EQ(items[0].folderName, "T1");
    EXPECT_EQ(items[1].folderName, "Tutorial 2");  // no "Name": the caption
    EXPECT_EQ(items[7].caption, "Tutorial 8");
    EXPECT_EQ(items[7].profileName, "P8");
    EXPECT_EQ(items[7].profileZip, "P.zip");
    EXPECT_EQ(items[7].url, "http://h/T8.zip");
    EXPECT_EQ(items[7].pdfName, "T.pdf");
    EXPECT_TRUE(ReadTutorialItems(dir / "absent.ini", " many").empty());
}

TEST(TutorialCatalog, FolderNamesThatWouldLeaveTheirFolderAreRefused) {
    struct Name {
        std::string name;
        bool folder;
        bool document;
    };
    const std::vector<Name> names = {{"FirstInspection", true, true},
                                     {"Reading Barcodes", true, true},
                                     {"v1.2", true, true},
                                     {"..a", true, true},
                                     {"", false, false},
                                     {".", false, false},
                                     {"..", false, false},
                                     {" . ", false, false},
                                     {"...", false, false},
                                     {"a/b", false, true},
                                     {"a\\b", false, true},
                                     {"/etc", false, false},
                                     {"C:", false, false},
                                     {"C:x", false, false},
                                     {"a/../b", false, false},
                                     {"a\\..\\..\\b", false, false},
                                     {"a//b", false, false},
                                     {"a\nb", false, false},
                                     {"Docs\\Guide.pdf", false, true}};
    for (const auto& n : names) {
        EXPECT_EQ(IsSafeFolderName(n.name), n.folder) << n.name;
        EXPECT_EQ(IsSafeDocumentName(n.name), n.document) << n.name;
    }
}

// Places join a base folder with a name, and the document name is kept as given, backslash
// included. An unsafe name or an empty base folder gives "", not a path.
TEST(TutorialCatalog, PlacesAreEmptyForUnsafeNames) {
    const ContentFolders folders{"/D/Vantorix 9.3/Profiles/", "/D/Vantorix 9.3/Tutorials/"};
    TutorialItem item{"Cap", "Folder", "Prof", "", "http://h/a.zip", "Docs\\a.pdf"};
    EXPECT_EQ(TutorialFolder(folders, item), "/D/Vantorix 9.3/Tutorials/Folder");
    EXPECT_EQ(TutorialDocument(folders, item), "/D/Vantorix 9.3/Tutorials/Folder/Docs\\a.pdf");
    EXPECT_EQ(ProfileFolder(folders, item), "/D/Vantorix 9.3/Profiles/Prof");
    item.profileName = "";
    EXPECT_EQ(ProfileFolder(folders, item), "");
    item.profileName = "..";
    EXPECT_EQ(ProfileFolder(folders, item), "");
    item.folderName = "../Profiles";
    EXPECT_EQ(TutorialFolder(folders, item), "");
    EXPECT_EQ(TutorialDocument(folders, item), "");
    item.folderName = "Folder";
    item.pdfName = "../../x.pdf";
    EXPECT_EQ(TutorialDocument(folders, item), "");
    EXPECT_EQ(TutorialFolder(ContentFolders{}, item), "");
}

}  // namespace
}  // namespace vx::content
