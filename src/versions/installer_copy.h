#pragma once
// The installer copy: the chosen components, the tutorials of the tutorials
// catalog and the help archive downloaded into the download cache without
// installing anything.
#include <functional>

#include "versions/category_list.h"

namespace vx {

class hvInstallManagerBase;
class HelpFiles;

inline constexpr const char* kTutorialsCategory = "Tutorials";
inline constexpr const char* kTutorialsCatalogEntry = "Vantorix Glimrox SDK Tutorials";

// The selection dialog: true when the user chose "Select" (the list's
// flags then hold the choice).
using SelectComponents = std::function<bool(DownloadCategoryList&)>;

// 1 when every step ran, 0 when the selection was cancelled, -1 when a
// download step ended the procedure (failure or Quit).
int CreateInstallerCopy(hvInstallManagerBase& manager, DownloadCategoryList& list, HelpFiles& help,
                        const SelectComponents& select);

}  // namespace vx
