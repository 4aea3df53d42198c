/*
 * Runs the readme, tutorials and resources commands. Each fetches its page's file through the
 * content cache and parses it, then either lists what it found as text or JSON or carries out the
 * one action named on the command line. The two catalog commands share FetchCatalog and read the
 * catalog's category sections into tabs before matching a caption or link name. Results follow the
 * other commands' exit statuses: 0 for success, 1 for failure, and 2 for wrong arguments, which
 * main takes as a cue to try the remaining commands.
 */
#include "content_commands.h"

#include <iostream>

#include "commands.h"
#include "components/component_record.h"
#include "content/cached_fetch.h"
#include "content/catalog_lists.h"
#include "content/catalog_reader.h"
#include "content/open_link.h"
#include "content/readme_notes.h"
#include "content/resource_catalog.h"
#include "content/rtf_reader.h"
#include "content/tutorial_actions.h"
#include "content/tutorial_catalog.h"
#include "startup/app_folder.h"

namespace vx::sysmgr {

namespace {

// The page's catalog handling: forced when asked (and the application folder
// can be written), silent; false (after the not-available text) without a
// list.
bool FetchCatalog(CliHost& host, const RecordSource& source, const content::CatalogList& list,
                  bool force, const char* notAvailable, std::string* path) {
    // The catalog's record is built from the list, the application folder and the main server, and
    // the cached fetch is done through that record.
    ComponentRecord record = content::MakeCatalogRecord(list, source.appFolder, source.mainServer);
    if (!content::FetchCachedFile(host, record, force, false, "")) {
        std::cerr << notAvailable << std::endl;
        return false;
    }
    *path = content::CachedFilePath(record);
    return true;
}

struct TutorialTab {
    std::string name;
    std::vector<content::TutorialItem> rows;
};

// Gives one tab per category in catalog order. The catalog file is read again for each category's
// items.
std::vector<TutorialTab> TutorialTabs(const std::string& path) {
    std::vector<TutorialTab> tabs;
    for (const std::string& name : content::CatalogCategories(content::ReadCatalogSections(path))) {
        tabs.push_back({name, content::ReadTutorialItems(path, name)});
    }
    return tabs;
}

// Returns -1 for any other word, which RunTutorials turns into exit status 2.
int ActionOf(const std::string& word) {
    if (word == "install") {
        return content::kActionInstall;
    }
    if (word == "remove") {
        return content::kActionRemove;
    }
    if (word == "pdf") {
        return content::kActionPdf;
    }
    if (word == "browse") {
        return content::kActionBrowse;
    }
    return -1;
}

}  // namespace

int RunReadme(CliHost& host, const RecordSource& source) {
    ComponentRecord record = BuildPageRecords(RecordPage::Readme, source).at(0);
    std::string bytes;
    // A fresh fetch is asked for only when the application folder can be written.
    const bool force = TestFolderWritable(source.appFolder);
    if (!content::LoadReadme(host, record, force, false, &bytes)) {
        std::cerr << content::kReadmeMissing << std::endl;
        return 1;
    }
    std::cout << content::ReadRtf(bytes).PlainText() << std::flush;
    return 0;
}

int RunTutorials(CliHost& host, const RecordSource& source, const std::vector<std::string>& args,
                 bool json) {
    const int action = args.empty() ? -1 : ActionOf(args[0]);
    // Arguments must be a known action word followed by exactly one caption; anything else gives
    // 2, so main moves on to the version commands.
    if (!args.empty() && (action < 0 || args.size() != 2)) {
        return 2;
    }
    std::string path;
    // Tutorials are forced only when the folder is writable; resources below are never forced.
    if (!FetchCatalog(host, source, content::kTutorialsCatalog,
                      TestFolderWritable(source.appFolder), content::tutorial_texts::kNotAvailable,
                      &path)) {
        return 1;
    }
    const std::vector<TutorialTab> tabs = TutorialTabs(path);
    content::TutorialActions actions(host, source.appFolder);
    if (args.empty()) {
        if (json) {
            std::cout << "[";
            for (std::size_t t = 0; t < tabs.size(); ++t) {
                std::cout << (t ? ", " : "") << "{\"tab\": " << JsonString(tabs[t].name)
                          << ", \"rows\": [";
                for (std::size_t r = 0; r < tabs[t].rows.size(); ++r) {
                    const auto& item = tabs[t].rows[r];
                    std::cout << (r ? ", " : "") << "{\"caption\": " << JsonString(item.caption)
                              << ", \"status\": " << JsonString(actions.StatusText(item)) << "}";
                }
                std::cout << "]}";
            }
            std::cout << "]" << std::endl;
        } else {
            for (const TutorialTab& tab : tabs) {
                std::cout << "[" << tab.name << "]\n";
                for (const auto& item : tab.rows) {
                    std::cout << "  " << item.caption << "\t" << actions.StatusText(item) << "\n";
                }
            }
            std::cout << std::flush;
        }
        return 0;
    }
    for (const TutorialTab& tab : tabs) {
        for (const auto& item : tab.rows) {
            // The caption must match exactly, case included. The first match across the tabs, in
            // order, is acted on, and an action result of 1 counts as success.
            if (item.caption == args[1]) {
                const int result = actions.Run(action, item);
                std::cout << item.caption << "\t" << actions.StatusText(item) << std::endl;
                return result == 1 ? 0 : 1;
            }
        }
    }
    std::cerr << "No tutorial is named \"" << args[1] << "\"." << std::endl;
    return 1;
}

int RunResources(CliHost& host, const RecordSource& source, const std::vector<std::string>& args,
                 bool json) {
    // Only the form "open NAME" is accepted as arguments.
    if (!args.empty() && (args.size() != 2 || args[0] != "open")) {
        return 2;
    }
    std::string path;
    if (!FetchCatalog(host, source, content::kResourcesCatalog, false,
                      content::resource_texts::kNotAvailable, &path)) {
        return 1;
    }
    const auto names = content::CatalogCategories(content::ReadCatalogSections(path));
    std::vector<std::pair<std::string, content::ResourceColumns>> tabs;
    for (const std::string& name : names) {
        tabs.emplace_back(name, content::ReadResourceColumns(path, name));
    }
    if (!args.empty()) {
        for (const auto& [name, columns] : tabs) {
            // Each tab's left column is searched before its right, and the first link whose name
            // matches exactly is clicked.
            for (const auto* column : {&columns.left, &columns.right}) {
                for (const content::ResourceLink& link : *column) {
                    if (link.name == args[1]) {
                        return content::ClickLink(host, source.appFolder, link.url, link.name) == 1
                                   ? 0
                                   : 1;
                    }
                }
            }
        }
        std::cerr << "No resource is named \"" << args[1] << "\"." << std::endl;
        return 1;
    }
    // Turns one column into a JSON array of name and url objects, with an empty column giving
    // "[]".
    auto column = [](const std::vector<content::ResourceLink>& links) {
        std::string out = "[";
        for (std::size_t i = 0; i < links.size(); ++i) {
            out += (i ? ", " : "");
            out += "{\"name\": " + JsonString(links[i].name) +
                   ", \"url\": " + JsonString(links[i].url) + "}";
        }
        return out + "]";
    };
    if (json) {
        std::cout << "[";
        for (std::size_t t = 0; t < tabs.size(); ++t) {
            std::cout << (t ? ", " : "") << "{\"tab\": " << JsonString(tabs[t].first)
                      << ", \"left\": " << column(tabs[t].second.left)
                      << ", \"right\": " << column(tabs[t].second.right) << "}";
        }
        std::cout << "]" << std::endl;
        return 0;
    }
    for (const auto& [name, columns] : tabs) {
        std::cout << "[" << name << "]\n";
        for (const auto& link : columns.left) {
            std::cout << "  => " << link.name << "\t" << link.url << "\n";
        }
        for (const auto& link : columns.right) {
            // Right-column links are marked "(right)" so the two columns can be told apart in the
            // flat text output.
            std::cout << "  (right) => " << link.name << "\t" << link.url << "\n";
        }
    }
    std::cout << std::flush;
    return 0;
}

}  // namespace vx::sysmgr
