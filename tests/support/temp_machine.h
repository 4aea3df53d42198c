#pragma once
// Test fixtures: a scratch folder, and a fresh machine root made the way
// `vxmachine init` makes one, set as the machine in use.
#include <string>

namespace vx::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + relative
    std::string operator/(const std::string& relative) const;

  private:
    std::string path_;
};

class TempMachine {
  public:
    TempMachine();
    ~TempMachine();
    TempMachine(const TempMachine&) = delete;
    TempMachine& operator=(const TempMachine&) = delete;
    const std::string& root() const { return dir_.path(); }
    std::string operator/(const std::string& relative) const { return dir_ / relative; }

  private:
    TempDir dir_;
};

// The folder of the built programs (VX_BIN_DIR, set by ctest; else the
// folder of the running test, where the build puts every program).
std::string BinDir();

// Writes a file with the given content, creating its parent folders.
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);

}  // namespace vx::test
