/*
 * Turns bracketed folder tokens in a text into folder paths of the machine in use. FolderTokens
 * pairs each token with its known folder, leaves out folders it cannot find, and adds the
 * temporary folder last. ExpandFolderTokens builds that list again on each call and copies the
 * text through, replacing each bracketed name.
 */
#include "platform/folder_tokens.h"

#include "platform/known_folders.h"
#include "platform/posix/text.h"

namespace vx::platform {

std::vector<std::pair<std::string, std::string>> FolderTokens() {
    struct Known {
        const char* token;
        KnownFolder folder;
    };
    const Known known[] = {{"ProgramFilesFolder", KnownFolder::ProgramFiles},
                           {"SystemFolder", KnownFolder::System},
                           {"WindowsFolder", KnownFolder::Windows},
                           {"CommonDesktopFolder", KnownFolder::CommonDesktop},
                           {"CommonProgramsFolder", KnownFolder::CommonPrograms},
                           {"PersonalFolder", KnownFolder::Personal}};
    std::vector<std::pair<std::string, std::string>> tokens;
    for (const Known& k : known) {
        std::string path;
        if (GetKnownFolder(k.folder, &path)) {
            tokens.emplace_back(k.token, path);
        }
    }
    std::string temp;
    if (GetTempPath(&temp)) {
        // GetTempPath ends the path in a separator. Dropping it keeps every entry without one, so
        // "/m/Temp/" becomes "/m/Temp".
        temp.pop_back();  // the trailing separator
        tokens.emplace_back("TempFolder", temp);
    }
    return tokens;
}

bool ExpandFolderTokens(const std::string& text, std::string* expanded, std::string* error) {
    const auto tokens = FolderTokens();
    std::string result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto open = text.find('[', pos);
        if (open == std::string::npos) {
            result += text.substr(pos);
            break;
        }
        const auto close = text.find(']', open);
        // A '[' with no ']' after it is not a token: the rest of the text, bracket included, is
        // copied unchanged.
        if (close == std::string::npos) {
            result += text.substr(pos);
            break;
        }
        result += text.substr(pos, open - pos);
        const std::string name = text.substr(open + 1, close - open - 1);
        bool found = false;
        for (const auto& [token, folder] : tokens) {
            if (posix::EqualsNoCase(token, name)) {
                // The separator is put back here, so "[TempFolder]x" with "/m/Temp" gives
                // "/m/Temp/x".
                result += folder + "/";
                found = true;
                break;
            }
        }
        if (!found) {
            if (error != nullptr) {
                *error = "unknown folder token [" + name + "]";
            }
            // An empty "[]" or any name not in the list fails here; *expanded is written only
            // after the whole text has been expanded.
            return false;
        }
        pos = close + 1;
    }
    *expanded = result;
    return true;
}

}  // namespace vx::platform
