#pragma once
// The desktop's opener for tests: while the object lives, documents,
// folders and addresses that the shell opens are written, one a line as
// "FILE|WORKING FOLDER", to a log instead of being shown; or, with
// Unavailable, there is no opener at all (the shell answers 31).
#include <string>
#include <vector>

namespace vx::test {

class ShellOpener {
  public:
    enum Mode { Recording, Unavailable };
    explicit ShellOpener(const std::string& folder, Mode mode = Recording);
    ~ShellOpener();
    ShellOpener(const ShellOpener&) = delete;
    ShellOpener& operator=(const ShellOpener&) = delete;

    // The lines logged so far, after waiting up to 5 s for at least count.
    std::vector<std::string> Opened(std::size_t count) const;

  private:
    std::string log_;
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace vx::test
