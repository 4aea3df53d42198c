#pragma once
// The Trellon controller's program shortcuts and the common folders that
// hold them.
#include <string>

namespace vx {

// "%s\%s.lnk" of folder and "Trellon 1.0.0.1(3587)".
std::string TrellonShortcutPath(const std::string& folder);

// A shortcut in folder to targetFile, without arguments, starting in
// workingFolder. True when it was saved.
bool CreateTrellonShortcut(const std::string& folder, const std::string& targetFile,
                           const std::string& workingFolder);

// Deletes every shortcut of that name in folder (archive attribute first).
void DeleteTrellonShortcuts(const std::string& folder);

// The desktop and the start-menu programs of all users.
bool GetCommonDesktopFolder(std::string* path);
bool GetCommonProgramsFolder(std::string* path);

}  // namespace vx
