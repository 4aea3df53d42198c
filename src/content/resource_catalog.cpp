/*
 * Reads a resources tab from a catalog file: the tab's sections are split into two columns by
 * their "Column" value, and each section becomes a link from its "Name" and "URL" values.
 */
#include "content/resource_catalog.h"

#include "content/catalog_reader.h"

namespace vx::content {

ResourceColumns ReadResourceColumns(const std::string& path, const std::string& tabName) {
    std::vector<std::string> left;
    std::vector<std::string> right;
    for (const std::string& section : SectionsOfTab(ReadCatalogSections(path), tabName)) {
        (ReadCatalogValue(path, section, "Column") == "2" ? right : left).push_back(section);
    }
    ResourceColumns columns;
    auto take = [&path](const std::vector<std::string>& sections, std::vector<ResourceLink>* out) {
        // Each column is capped at kMaxResourceLinks; for example, 12 right-column sections give
        // 10 links, and Name and URL are never read for the last two.
        for (std::size_t i = 0; i < sections.size() && i < kMaxResourceLinks; ++i) {
            out->push_back({ReadCatalogValue(path, sections[i], "Name"),
                            ReadCatalogValue(path, sections[i], "URL")});
        }
    };
    take(left, &columns.left);
    take(right, &columns.right);
    return columns;
}

}  // namespace vx::content
