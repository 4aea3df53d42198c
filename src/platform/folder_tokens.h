#pragma once
// Folder tokens of the stand-in packages and the machine tool:
// "[ProgramFilesFolder]Haldreth AS\Trellon" names a path below a known
// folder of the machine in use. Tokens compare without regard to case.
#include <string>
#include <utility>
#include <vector>

namespace vx::platform {

// Each token ("ProgramFilesFolder", ...) with its folder on the machine in
// use, without a trailing separator; tokens whose folder is unknown are left
// out. In this order: ProgramFilesFolder, SystemFolder, WindowsFolder,
// CommonDesktopFolder, CommonProgramsFolder, PersonalFolder, TempFolder.
std::vector<std::pair<std::string, std::string>> FolderTokens();

// Replaces every "[Token]" by its folder followed by "/" (as the installer's
// folder properties end in a separator). False with *error naming an
// unknown token.
bool ExpandFolderTokens(const std::string& text, std::string* expanded, std::string* error);

}  // namespace vx::platform
