#pragma once
// Small system services: sleeping, the local time, broadcasts and windows of
// other processes.
#include <string>

namespace vx::platform {

void Sleep(unsigned milliseconds);

struct LocalTime {
    int year, month, day, hour, minute, second, milliseconds;
};
LocalTime GetLocalTime();

// SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, "Environment"):
// nothing listens on Linux; kept so the logic reads as it runs on Windows.
void BroadcastEnvironmentChange();

// FindWindowExA by title and a WM_COMMAND with commandId to it. A Linux
// machine has no such windows: always false.
bool SendCommandToWindow(const std::string& title, int commandId);

}  // namespace vx::platform
