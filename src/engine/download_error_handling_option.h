#pragma once
// DDownloadErrorHandlingOption: asks what to do after the download of one
// component of a batch failed: Retry, Ignore, Ignore All or Quit.
#include <string>

#include "ui/dialog_window.h"

namespace vx {
namespace ui {
class Host;
}

class DDownloadErrorHandlingOption : public ui::ModalDialog {
  public:
    static constexpr int kChoiceQuit = 0;
    static constexpr int kChoiceRetry = 1;
    static constexpr int kChoiceIgnore = 2;
    static constexpr int kChoiceIgnoreAll = 3;

    explicit DDownloadErrorHandlingOption(ui::Host& host);

    // 1 (kIdOk) after Retry, Ignore or Ignore All; 2 (kIdCancel) after Quit,
    // Esc or the close box.
    int DoModal();

    const std::string& Caption() const;

    void OnInitDialog() override;
    void OnRetry();
    void OnIgnore();
    void OnIgnoreAll();
    void OnQuit();
    // Esc, close box: ends with Cancel, m_nChoice unchanged.
    void OnCancel() override;

    int m_nChoice = kChoiceQuit;
    std::string m_strMessage;  // the message line, set by the caller

  private:
    ui::Host& m_host;
};

namespace error_option_texts {
inline constexpr const char* kCaption = "Unabe to Download Component";
inline constexpr const char* kRetry = "Retry";
inline constexpr const char* kIgnore = "Ignore";
inline constexpr const char* kIgnoreAll = "Ignore All";
inline constexpr const char* kQuit = "Quit";
}  // namespace error_option_texts

}  // namespace vx
