#include "startup/app_folder.h"

#include "platform/files.h"
#include "platform/output_file.h"

namespace vx {

namespace {

void RemoveTestFile(const std::string& path) {
    if (platform::PathExists(path)) {
        platform::SetArchiveAttribute(path);
        platform::DeleteFile(path);
    }
}

// CreateFileA with write access: the file was removed just before, so
// creating it anew is what opening it always does.
bool CreateTestFile(const std::string& path) {
    platform::OutputFile file;
    return file.Create(path) && file.Close();
}

}  // namespace

std::string AppFolderFromModulePath(const std::string& modulePath) {
    const std::size_t separator = modulePath.find_last_of("\\/");
    if (separator == std::string::npos) {
        return modulePath;
    }
    return modulePath.substr(0, separator);
}

bool TestFolderWritable(const std::string& folder) {
    const std::string testFile = folder + "\\testFile.txt";
    RemoveTestFile(testFile);
    const bool created = CreateTestFile(testFile);
    RemoveTestFile(testFile);
    return created;
}

}  // namespace vx
