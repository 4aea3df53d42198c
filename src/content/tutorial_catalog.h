#pragma once
// The items of the tutorials catalog and the places of a tutorial in the
// user's content folders.
#include <string>
#include <vector>

namespace vx::content {

inline constexpr std::size_t kMaxTutorialRows = 8;

struct TutorialItem {
    std::string caption;      // "Caption"
    std::string folderName;   // "Name"; the caption when empty
    std::string profileName;  // "ProfileName"
    std::string profileZip;   // "ProfileZIP" (kept; no action uses it)
    std::string url;          // "URL"
    std::string pdfName;      // "PDFName"
};

// The items of the tab (at most kMaxTutorialRows, in file order) from the
// catalog at path.
std::vector<TutorialItem> ReadTutorialItems(const std::string& path, const std::string& tabName);

// A folder name taken from the catalog may name one folder directly inside
// a content folder and nothing else: it is not empty, holds no separator,
// no drive colon and no control character, and is not made of dots and
// blanks only (".", "..", or a name that the file system would shorten to
// nothing).
bool IsSafeFolderName(const std::string& name);
// A document name may also lie in a sub-folder: every part between
// separators is a safe folder name.
bool IsSafeDocumentName(const std::string& name);

// The user's content folders, each ending in its separator:
// Documents\"Vantorix 9.3\Profiles\" and Documents\"Vantorix 9.3\Tutorials\".
struct ContentFolders {
    std::string profiles;
    std::string tutorials;
};
// False (and *folders unchanged) when the Documents folder cannot be had.
bool GetContentFolders(ContentFolders* folders);

// The places of a tutorial; empty when its names are not safe.
std::string TutorialFolder(const ContentFolders& folders, const TutorialItem& item);
std::string TutorialDocument(const ContentFolders& folders, const TutorialItem& item);
std::string ProfileFolder(const ContentFolders& folders, const TutorialItem& item);

}  // namespace vx::content
