#pragma once
// The button-state rules of the component pages, as plain functions over the
// status texts that the pages show. Every comparison is exact and
// case-sensitive.
//
//   page               button                     enabled when
//   -----------------  -------------------------  -----------------------------------------------
//   prerequisites (x2) "Uninstall" row 1, row 2   that row's status is not "Not Installed"
//   core components    row 1 "Install"            row 1 is not "Installed"
//                      row 1 "Uninstall"          row 1 is not "Not Installed"
//                      row 2 "Install"            SDK box ticked and row 2 is not "Installed"
//                      row 2 "Uninstall"          SDK box ticked and row 2 is not "Not Installed"
//   extensions         group "Install"            some row of the group is not "Installed"
//                      group "Uninstall"          some row of the group is not "Not Installed"
//                      OpenCV 2.X rows            the two rules above, each row for itself
//   modules            "Install" / "Remove"       row not "Installed" / not "Not Installed"
//                      "Change"                   always
//   utilities          "Install" / "Uninstall"    row not "Installed" / not "Not Installed"
//   camera drivers     "Install" / "Remove"       row not "Installed" / not "Not Installed"
#include <initializer_list>
#include <string>

namespace vx {

// "Install" of one row.
bool CanInstall(const std::string& status);
// "Uninstall" or "Remove" of one row.
bool CanUninstall(const std::string& status);

// A group's "Install": at least one of its rows is not "Installed".
bool CanInstallGroup(std::initializer_list<const std::string*> statuses);
// A group's "Uninstall": at least one of its rows is not "Not Installed".
bool CanUninstallGroup(std::initializer_list<const std::string*> statuses);

}  // namespace vx
