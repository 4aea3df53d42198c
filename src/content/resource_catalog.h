#pragma once
// The links of a resources tab, in two columns.
#include <string>
#include <vector>

namespace vx::content {

inline constexpr std::size_t kMaxResourceLinks = 10;  // per column

namespace resource_texts {
inline constexpr const char* kNotAvailable =
    "Error: Unable to get the list of resources from the server.\nPlease try again.";
inline constexpr const char* kFallback = "Using default list of resources.";
}  // namespace resource_texts

struct ResourceLink {
    std::string name;  // "Name": the link's text
    std::string url;   // "URL": its target
};

struct ResourceColumns {
    std::vector<ResourceLink> left;
    std::vector<ResourceLink> right;
};

// The sections of the tab from the catalog at path: "Column" equal to "2"
// (without regard to case) puts a section into the right column, anything
// else into the left; each column keeps file order and its first 10.
ResourceColumns ReadResourceColumns(const std::string& path, const std::string& tabName);

}  // namespace vx::content
