#pragma once
// The demo world's server tree: what both download servers offer, written
// below one folder as "main/<server path>" and "secondary/<server path>".
#include <string>
#include <vector>

namespace vx::demo {

// Product codes of the maker's packages when the configuration names none
// (the wizard's own defaults).
inline constexpr const char* kDefaultRuntimeCode = "{3F6A9C2E-5B1D-4E8A-9C07-52D1A4E0B926}";
inline constexpr const char* kDefaultSdkCode = "{8C1E4B7A-2D95-4F30-A6E8-0B7D3C9F5A41}";
inline constexpr const char* kDefaultWatchdogCode = "{D2A75E19-6C4B-4B8F-8E31-F04A9B6C2D05}";

struct RepositoryOptions {
    std::string outputFolder;
    std::string mainServer = "http://127.0.0.1:8701";  // scheme and host, no trailing '/'
    std::string secondaryServer = "http://127.0.0.1:8702";
    std::string runtimeCode;  // product codes of the maker's packages
    std::string sdkCode;
    std::string watchdogCode;
    std::string installer;  // the built wizard; empty: another project executable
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
