/*
 * Maps server paths onto the local tree and writes the files of both servers. LocalPath and Url
 * join a server path that begins with '/' onto the output folder or the server address.
 * PrepareFile and WriteFile build on LocalPath. WriteRepository empties the two server folders and
 * then calls each group writer in turn with the same repository.
 */
#include "repository.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "padding.h"

namespace vx::demo {

namespace fs = std::filesystem;

Repository::Repository(RepositoryOptions options) : options_(std::move(options)) {}

std::string Repository::LocalPath(Server server, const std::string& serverPath) const {
    // Plain concatenation: "out", "/main" and "/a/b.exe" give "out/main/a/b.exe", so serverPath
    // must begin with '/'.
    const char* side = server == Server::kMain ? "/main" : "/secondary";
    return options_.outputFolder + side + serverPath;
}

std::string Repository::Url(Server server, const std::string& serverPath) const {
    return (server == Server::kMain ? options_.mainServer : options_.secondaryServer) + serverPath;
}

std::string Repository::PrepareFile(Server server, const std::string& serverPath) const {
    const std::string path = LocalPath(server, serverPath);
    std::error_code ec;
    // Passing ec keeps create_directories from throwing; the error is rethrown as runtime_error
    // with the path in its message.
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) {
        throw std::runtime_error("cannot create the folder of " + path + ": " + ec.message());
    }
    return path;
}

std::string Repository::Padding(const std::string& component) const {
    return ComponentPadding(component, options_.paddingScale);
}

void Repository::WriteFile(Server server, const std::string& serverPath, const std::string& content,
                           bool executable) const {
    const std::string path = PrepareFile(server, serverPath);
    {
        // The stream lives in its own block so the file is closed before its permissions change.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + path);
        }
    }
    if (executable) {
        // perm_options::add keeps the existing permission bits and only sets the three execute
        // bits.
        fs::permissions(path,
                        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add);
    }
}

void WriteRepository(const Repository& repository) {
    const fs::path out = repository.options().outputFolder;
    std::error_code ec;
    // Errors while removing old trees are ignored; the create_directories calls below take no
    // error code and throw if the folders cannot be made.
    fs::remove_all(out / "main", ec);
    fs::remove_all(out / "secondary", ec);
    fs::create_directories(out / "main");
    fs::create_directories(out / "secondary");
    WritePrerequisites(repository);
    WriteCoreComponents(repository);
    WriteExtensions(repository);
    WriteModuleArchives(repository);
    WriteUtilities(repository);
    WriteContentCatalogs(repository);
    WriteHelpArchive(repository);
    WriteUpgradeInfo(repository);
}

}  // namespace vx::demo
