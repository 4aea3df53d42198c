#include "content/catalog_reader.h"

#include <algorithm>

#include "platform/profile.h"

namespace vx::content {

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

std::string CategoryOfSection(const std::string& section) {
    const auto blank = section.find(' ');
    return blank == std::string::npos ? section : section.substr(blank);
}

std::vector<std::string> SplitSectionNames(const std::string& buffer, std::uint32_t count) {
    std::vector<std::string> names;
    const std::size_t limit = std::min<std::size_t>(count, buffer.size());
    std::size_t pos = 0;
    do {
        std::size_t end = buffer.find('\0', pos);
        if (end == std::string::npos || end > limit) {
            end = limit;
        }
        names.push_back(buffer.substr(pos, end - pos));
        pos = end + 1;
    } while (pos < limit);
    return names;
}

std::vector<std::string> ReadCatalogSections(const std::string& path) {
    std::string buffer;
    const std::uint32_t count =
        platform::GetPrivateProfileSectionNames(&buffer, kSectionNamesBuffer, path);
    return SplitSectionNames(buffer, count);
}

std::vector<std::string> CatalogCategories(const std::vector<std::string>& sections) {
    std::vector<std::string> categories;
    std::vector<std::string> seen;  // lower case
    for (const std::string& section : sections) {
        std::string category = CategoryOfSection(section);
        std::string key = LowerCase(category);
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
            seen.push_back(std::move(key));
            categories.push_back(std::move(category));
        }
    }
    return categories;
}

std::vector<std::string> SectionsOfTab(const std::vector<std::string>& sections,
                                       const std::string& tabName) {
    const std::string wanted = LowerCase(tabName);
    std::vector<std::string> items;
    for (const std::string& section : sections) {
        if (LowerCase(section).find(wanted) != std::string::npos) {
            items.push_back(section);
        }
    }
    return items;
}

std::string ReadCatalogValue(const std::string& path, const std::string& section,
                             const std::string& key) {
    std::string value;
    platform::GetPrivateProfileString(section, key, "", &value, kCatalogValueBuffer, path);
    return value;
}

}  // namespace vx::content
