#pragma once
// The demo world's server tree: what both download servers offer, written
// below one folder as "main/<server path>" and "secondary/<server path>".
#include <string>
#include <vector>

#include "components/installer_config.h"

namespace vx::demo {

struct RepositoryOptions {
    std::string outputFolder;
    // Scheme and host of the servers, no trailing '/'.
    std::string mainServer = kDefaultMainServer;
    std::string secondaryServer = kDefaultSecondaryServer;
    // Product codes of the maker's packages.
    std::string runtimeCode = kDefaultProductRuntime;
    std::string sdkCode = kDefaultProductSdk;
    std::string watchdogCode = kDefaultProductWatchdog;
    std::string installer;  // the built wizard; empty: another project executable
    // Filler that gives installers and archives realistic sizes: 1.0 full
    // size, 0 none (quick to write, for tests).
    double paddingScale = 0.0;
};

enum class Server { kMain, kSecondary };

class Repository {
  public:
    explicit Repository(RepositoryOptions options);

    const RepositoryOptions& options() const { return options_; }
    // Local file of a server path ("/vantorix/files/...").
    std::string LocalPath(Server server, const std::string& serverPath) const;
    // Full address of a server path.
    std::string Url(Server server, const std::string& serverPath) const;

    // Writes a file below the server tree, creating its folders.
    void WriteFile(Server server, const std::string& serverPath, const std::string& content,
                   bool executable = false) const;
    // Creates the parent folders of a server path and returns its local file.
    std::string PrepareFile(Server server, const std::string& serverPath) const;
    // The filler of a component's server file at the options' scale.
    std::string Padding(const std::string& component) const;

  private:
    RepositoryOptions options_;
};

// Writes the whole tree; throws std::runtime_error on failure.
void WriteRepository(const Repository& repository);

// Each of these writes one group of server files.
void WritePrerequisites(const Repository& repository);
void WriteCoreComponents(const Repository& repository);
void WriteExtensions(const Repository& repository);
void WriteModuleArchives(const Repository& repository);
void WriteUtilities(const Repository& repository);
void WriteContentCatalogs(const Repository& repository);
void WriteHelpArchive(const Repository& repository);
void WriteUpgradeInfo(const Repository& repository);

}  // namespace vx::demo

namespace vx::demo {
// The page keys that the help archive has a section for.
std::vector<std::string> HelpPageKeys();
}  // namespace vx::demo
