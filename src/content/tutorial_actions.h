#pragma once
// The four actions of a tutorial row (install, browse, remove, open the
// document) and its state, with their messages. A tutorial counts as
// installed when its document exists in its folder.
#include <string>

#include "content/tutorial_catalog.h"

namespace vx {
namespace ui {
class Host;
}

namespace content {

namespace tutorial_texts {
inline constexpr const char* kInstalled = "Installed";
inline constexpr const char* kNotInstalled = "Not Installed";
inline constexpr const char* kParse =
    "Error: Unable to parse the download path for the selected tutorial. Please try again.";
inline constexpr const char* kLocate =
    "Error: Unable to locate the download path for the selected tutorial. Please try again.";
inline constexpr const char* kUnexpected = "Error: Unexpected operation. Please try again.";
inline constexpr const char* kExtract =
    "Error: Unable to extract the tutorial files. Please try again.";
inline constexpr const char* kBrowse = "Unable to browse the folder. Error code - %d";
inline constexpr const char* kRemove = "Unable to remove the tutorial. Please try again.";
inline constexpr const char* kPdf = "Unable to access the tutorial PDF file. Please try again.";
inline constexpr const char* kNoTutorials = "No demo tutorials are available.";
inline constexpr const char* kNotAvailable =
    "Error: Unable to get the list of tutorials from the server.\nPlease try again.";
inline constexpr const char* kFallback = "Using default list of tutorials.";
}  // namespace tutorial_texts

// The action codes that a row's buttons send.
enum TutorialAction { kActionInstall = 0, kActionBrowse = 1, kActionRemove = 2, kActionPdf = 3 };

class TutorialActions {
  public:
    TutorialActions(ui::Host& host, std::string appFolder);

    // The content folders as last computed (empty until they could be).
    const ContentFolders& Folders() const { return m_folders; }
    // Computes the content folders again; false when the Documents folder
    // cannot be had (the previous values stay).
    bool ComputeFolders();

    bool IsInstalled(const TutorialItem& item);
    const char* StatusText(const TutorialItem& item) {
        return IsInstalled(item) ? tutorial_texts::kInstalled : tutorial_texts::kNotInstalled;
    }

    // Each returns 1 when it did what it should, -1 after its message.
    int Install(const TutorialItem& item);
    int Browse(const TutorialItem& item);
    int Remove(const TutorialItem& item);
    int OpenPdf(const TutorialItem& item);
    // The action of a code; other codes: "Error: Unexpected operation...".
    int Run(int action, const TutorialItem& item);

  private:
    int Fail(const std::string& text);

    ui::Host& m_host;
    std::string m_strAppPath;
    ContentFolders m_folders;
};

}  // namespace content
}  // namespace vx
