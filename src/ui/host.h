#pragma once
// The one port through which the logic reaches the user. The Qt layer
// implements it with real windows; tests use a scripted host that answers
// from a table and runs the same dialog logic without windows.
#include <functional>
#include <string>

namespace vx::ui {

// The application title: the title of the main window and of every message box.
inline constexpr const char* kAppTitle = "Vantorix Glimrox SDK 9.3.0.526 Installer";

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Warning, Error, Question };

// Modal results and message-box answers, with the Windows values.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

class Host {
public:
    virtual ~Host() = default;

    // A message box; returns kIdOk, kIdCancel, kIdYes, kIdNo or kIdRetry.
    // May be called from a worker thread: the host shows it on the UI thread
    // and blocks the caller until it is answered.
    virtual int MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                           Icon icon = Icon::None) = 0;

    // Runs fn on the UI thread and returns when it has run (a blocking
    // queued call; a direct call when already on the UI thread).
    virtual void InvokeOnUiThread(const std::function<void()>& fn) = 0;
};

}  // namespace vx::ui
