/*
 * Groups entries into named categories of a DownloadCategoryList. Names are matched without regard
 * to case, so the first spelling added names the category. BuildCategoryList adds one entry per
 * manager record in record order, then the help files entry. The Find functions return pointers
 * into the vectors, which a later push_back by AddToCategory may reallocate.
 */
#include "versions/category_list.h"

#include <strings.h>

#include "components/install_manager.h"

namespace vx {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
    // The length check comes first, so strcasecmp only compares names of equal length.
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

void BuildCategoryList(DownloadCategoryList& list, const hvInstallManagerBase& manager) {
    list.categories.clear();
    for (unsigned i = 0; i < manager.Count(); ++i) {
        const ComponentRecord& record = manager.Record(i);
        // Example: record 3 named "X" in category "Modules" becomes {kind 1, recordIndex 3,
        // selected 1, "X", no tree item} in "Modules".
        AddToCategory(list, record.m_strCategory,
                      {1, static_cast<std::int32_t>(i), 1, record.m_strName, -1});
    }
    // The help entry has kind 0 and recordIndex -1, so code reading recordIndex must skip it.
    AddToCategory(list, kHelpFilesName, {0, -1, 1, kHelpFilesName, -1});
}

bool AddToCategory(DownloadCategoryList& list, const std::string& category,
                   const DownloadCategoryItem& item) {
    DownloadCategory* found = FindCategory(list, category);
    if (!found) {
        // With 64 categories already present, a new name is refused and its item dropped.
        // BuildCategoryList does not check this result.
        if (list.categories.size() >= kMaxCategories)
            return false;
        list.categories.push_back({category, {}});
        found = &list.categories.back();
    }
    if (found->items.size() >= kMaxCategoryItems)
        return false;
    found->items.push_back(item);
    return true;
}

DownloadCategory* FindCategory(DownloadCategoryList& list, const std::string& name) {
    for (auto& category : list.categories) {
        if (EqualNoCase(category.name, name))
            return &category;
    }
    return nullptr;
}

const DownloadCategory* FindCategory(const DownloadCategoryList& list, const std::string& name) {
    // The const overload reuses the mutable search and only hands the pointer back as const.
    return FindCategory(const_cast<DownloadCategoryList&>(list), name);
}

DownloadCategoryItem* FindCategoryItem(DownloadCategory& category, const std::string& name) {
    for (auto& item : category.items) {
        if (EqualNoCase(item.name, name))
            return &item;
    }
    return nullptr;
}

const DownloadCategoryItem* FindCategoryItem(const DownloadCategory& category,
                                             const std::string& name) {
    return FindCategoryItem(const_cast<DownloadCategory&>(category), name);
}

}  // namespace vx
