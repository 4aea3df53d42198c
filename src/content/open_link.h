#pragma once
// What a click on a link does: a document (a target ending in ".pdf") is
// downloaded into the resources cache, reusing a cached copy, and opened;
// any other target is handed to the shell.
#include <string>

namespace vx {
namespace ui {
class Host;
}

namespace content {

inline constexpr const char* kOpenLinkPrefix = "Unable to open hyperlink:\n\n";
inline constexpr const char* kResourceParseMessage =
    "Error: Unable to parse the download path for the selected resource. Please try again.";
inline constexpr const char* kResourceMissingMessage =
    "Error: Unable to locate the selected resource. Please try again.";
// The cache folder of documents, below the application folder.
inline constexpr const char* kResourceDocumentsFolder = "_VantorixInstallData/Resources";

// The link's own failure codes.
inline constexpr int kLinkUnparsable = -1;
inline constexpr int kLinkDownloadFailed = -2;
inline constexpr int kLinkDocumentMissing = -3;

// Whether the target's last four characters are ".pdf" without regard to case.
bool IsDocumentTarget(const std::string& target);

// Opens target; text is the link's text (the document's name in the
// download dialog). 1 on success; -1 with *code the shell's result or the
// link's own code (after the messages of that case).
int OpenLink(ui::Host& host, const std::string& appFolder, const std::string& target,
             const std::string& text, int* code);

// The text after kOpenLinkPrefix for a failure code.
std::string ShellErrorText(int code);

// The whole click: OpenLink, then on failure the "Unable to open
// hyperlink" message. Returns OpenLink's result.
int ClickLink(ui::Host& host, const std::string& appFolder, const std::string& target,
              const std::string& text);

}  // namespace content
}  // namespace vx
