// A catalog list as the content pages read it: sections, categories, tabs
// and each item's keys; and the split of a section-name buffer.
#include <string>

#include "content/catalog_reader.h"
#include "fuzz_target.h"
#include "scratch_folder.h"

VX_FUZZ_TARGET(catalog_reader) {
    using namespace vx::content;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The buffer as the reader stores it, with any count up to its size.
    const auto names = SplitSectionNames(text, static_cast<std::uint32_t>(text.size()));
    VX_FUZZ_CHECK(!names.empty());
    if (!text.empty()) {
        SplitSectionNames(text, static_cast<unsigned char>(text[0]) % (text.size() + 1));
    }
    const std::string path = vx::fuzz::WriteScratchFile("catalog.ini", data, size);
    const auto sections = ReadCatalogSections(path);
    const auto categories = CatalogCategories(sections);
    for (const auto& category : categories) {
        CategoryOfSection(category);
        for (const auto& section : SectionsOfTab(sections, LowerCase(category))) {
            for (const char* key :
                 {"Caption", "Name", "ProfileName", "ProfileZIP", "URL", "PDFName", "Column"}) {
                VX_FUZZ_CHECK(ReadCatalogValue(path, section, key).size() < kCatalogValueBuffer);
            }
        }
    }
}
