#pragma once
// The per-component rules after, and instead of, an installation: post-install
// configuration, repair of a broken component (its removal, so that it can
// be installed afresh) and the uninstallation proper.
#include "components/component_record.h"

namespace vx::ui {
class Host;
}

namespace vx {

// Python search paths for pywin32, "Path" entries for the OpenCV builds;
// true for every other component. False only makes the caller warn.
bool RunCustomActions(ui::Host& host, const ComponentRecord& record);

// Writes pywin32's Python path keys from Python 2.6's install path.
bool RegisterPywin32Paths(ui::Host& host);

// Appends OpenCV 1.1's "bin" folder to the machine "Path".
bool AddOpenCV11BinToPath();

// 1 done or nothing to do (the status is not an error status), -1 failed.
int RepairComponent(const ComponentRecord& record);

// True when the removal was done.
bool RemoveComponent(const ComponentRecord& record);

}  // namespace vx
