#pragma once
// Catalog lists: the sectioned profile files that name the online content
// (tutorials, resources), grouped into categories by section name. Read
// through the platform's profile-file reader with its buffer limits.
#include <cstdint>
#include <string>
#include <vector>

namespace vx::content {

inline constexpr std::uint32_t kSectionNamesBuffer = 8192;
inline constexpr std::uint32_t kCatalogValueBuffer = 1024;

// The text from the first blank of the name to its end, that blank
// included; a name without a blank is its own category.
std::string CategoryOfSection(const std::string& section);

// Splits what GetPrivateProfileSectionNames stored (count characters, the
// final NUL not counted) at its NULs, in order. The first name is always
// taken, so an empty list yields the one name "".
std::vector<std::string> SplitSectionNames(const std::string& buffer, std::uint32_t count);

// The section names of the catalog at path (8192-character buffer).
std::vector<std::string> ReadCatalogSections(const std::string& path);

// The categories of the sections in order, each once (compared without
// regard to case), written as at its first occurrence.
std::vector<std::string> CatalogCategories(const std::vector<std::string>& sections);

// The sections whose lower-case name contains the lower-case tab name, in
// file order.
std::vector<std::string> SectionsOfTab(const std::vector<std::string>& sections,
                                       const std::string& tabName);

// One key of one section (1024-character buffer, default empty).
std::string ReadCatalogValue(const std::string& path, const std::string& section,
                             const std::string& key);

// ASCII lower case, as the tab names are compared.
std::string LowerCase(std::string text);

}  // namespace vx::content
