#pragma once
// The process's one Qt host; created on first use (on the UI thread, after
// the QApplication).
namespace vx {

class QtHost;
QtHost& GuiHost();

}  // namespace vx
