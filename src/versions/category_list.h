#pragma once
// The categories of an installer copy: the records of the welcome page's
// manager grouped by their category, and the help files entry last.
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

class hvInstallManagerBase;

inline constexpr std::size_t kMaxCategories = 64;
inline constexpr std::size_t kMaxCategoryItems = 64;
inline constexpr const char* kHelpFilesName = "Help Files";

struct DownloadCategoryItem {
    std::int32_t kind = 1;         // 1 a component record, 0 the help files
    std::int32_t recordIndex = 0;  // in the manager; -1 for the help files
    std::int32_t selected = 1;
    std::string name = "Download component";
    int treeItem = -1;  // the entry's item in the selection tree
};

struct DownloadCategory {
    std::string name = "Download category";
    std::vector<DownloadCategoryItem> items;  // at most kMaxCategoryItems
};

struct DownloadCategoryList {
    std::vector<DownloadCategory> categories;  // at most kMaxCategories
};

// Empties the list, adds one selected entry per record of the manager to
// the category of its m_strCategory, then "Help Files" in "Help Files".
void BuildCategoryList(DownloadCategoryList& list, const hvInstallManagerBase& manager);

// Appends a copy of item to the category of that name (compared without
// regard to case), made when missing; false when a limit drops it.
bool AddToCategory(DownloadCategoryList& list, const std::string& category,
                   const DownloadCategoryItem& item);

DownloadCategory* FindCategory(DownloadCategoryList& list, const std::string& name);
const DownloadCategory* FindCategory(const DownloadCategoryList& list, const std::string& name);
DownloadCategoryItem* FindCategoryItem(DownloadCategory& category, const std::string& name);
const DownloadCategoryItem* FindCategoryItem(const DownloadCategory& category,
                                             const std::string& name);

}  // namespace vx
