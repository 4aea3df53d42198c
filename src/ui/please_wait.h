#pragma once
// The please-wait notice shown while a long step runs on the UI thread
// (archive extraction, file moves).
#include "ui/host.h"

namespace vx::ui {

inline constexpr const char* kPleaseWaitCaption = "Please wait...";
inline constexpr const char* kPleaseWaitText = "Finishing the installation.\nPlease wait...";

// Shows the notice for its lifetime.
class PleaseWaitNotice {
  public:
    explicit PleaseWaitNotice(Host& host) : host_(host) { host_.ShowPleaseWait(); }
    ~PleaseWaitNotice() { host_.HidePleaseWait(); }
    PleaseWaitNotice(const PleaseWaitNotice&) = delete;
    PleaseWaitNotice& operator=(const PleaseWaitNotice&) = delete;

  private:
    Host& host_;
};

}  // namespace vx::ui
