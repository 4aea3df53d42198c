/*
 * Reads the rows of one tab of the tutorials catalog and turns a row's names into paths under the
 * two content folders in the user's Documents folder. A joined path is returned only when its
 * names pass IsSafeFolderName or IsSafeDocumentName; otherwise it is empty. TutorialDocument
 * builds on TutorialFolder, so a refused folder name also empties the document path.
 */
#include "content/tutorial_catalog.h"

#include "content/catalog_reader.h"
#include "platform/known_folders.h"

namespace vx::content {

std::vector<TutorialItem> ReadTutorialItems(const std::string& path, const std::string& tabName) {
    std::vector<TutorialItem> items;
    for (const std::string& section : SectionsOfTab(ReadCatalogSections(path), tabName)) {
        // The cap is checked before a section is read, so at most kMaxTutorialRows items come back
        // and any later sections of the tab are ignored.
        if (items.size() >= kMaxTutorialRows) {
            break;
        }
        TutorialItem item;
        item.caption = ReadCatalogValue(path, section, "Caption");
        item.folderName = ReadCatalogValue(path, section, "Name");
        // An empty or missing Name falls back to the caption, which then has to pass the
        // folder-name check in its place.
        if (item.folderName.empty()) {
            item.folderName = item.caption;
        }
        item.profileName = ReadCatalogValue(path, section, "ProfileName");
        item.profileZip = ReadCatalogValue(path, section, "ProfileZIP");
        item.url = ReadCatalogValue(path, section, "URL");
        item.pdfName = ReadCatalogValue(path, section, "PDFName");
        items.push_back(std::move(item));
    }
    return items;
}

bool IsSafeFolderName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    bool onlyDotsAndBlanks = true;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) {
            return false;
        }
        if (c != '.' && c != ' ') {
            onlyDotsAndBlanks = false;
        }
    }
    // Example: "..", "." and ". ." are refused here, while "a.b" and ".cfg" pass.
    return !onlyDotsAndBlanks;
}

bool IsSafeDocumentName(const std::string& name) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find_first_of("/\\", start);
        // On the last part end is npos, so end - start wraps to a huge count and substr takes the
        // rest of the name. An empty part, as in "a//b" or with a leading or trailing separator,
        // fails the folder check.
        if (!IsSafeFolderName(name.substr(start, end - start))) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

bool GetContentFolders(ContentFolders* folders) {
    std::string documents;
    if (!platform::GetKnownFolder(platform::KnownFolder::Personal, &documents)) {
        return false;
    }
    folders->profiles = documents + "/Vantorix 9.3/Profiles/";
    folders->tutorials = documents + "/Vantorix 9.3/Tutorials/";
    return true;
}

std::string TutorialFolder(const ContentFolders& folders, const TutorialItem& item) {
    if (folders.tutorials.empty() || !IsSafeFolderName(item.folderName)) {
        return {};
    }
    return folders.tutorials + item.folderName;
}

std::string TutorialDocument(const ContentFolders& folders, const TutorialItem& item) {
    const std::string folder = TutorialFolder(folders, item);
    if (folder.empty() || !IsSafeDocumentName(item.pdfName)) {
        return {};
    }
    return folder + "/" + item.pdfName;
}

std::string ProfileFolder(const ContentFolders& folders, const TutorialItem& item) {
    if (folders.profiles.empty() || !IsSafeFolderName(item.profileName)) {
        return {};
    }
    return folders.profiles + item.profileName;
}

}  // namespace vx::content
