#pragma once
// One component row of a page: the three strings that the row's record
// writes (name, InstallStatus, InstallProgress) and the three labels that
// show them. The strings are what the record references; Show() moves them
// onto the screen.
#include <string>

class QLabel;

namespace vx {

struct ComponentRow {
    std::string name;
    std::string status;
    std::string progress;

    QLabel* nameLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* progressLabel = nullptr;

    // Strings to labels (labels not yet created are left alone).
    void Show() const;
};

}  // namespace vx
