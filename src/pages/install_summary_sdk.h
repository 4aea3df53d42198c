#pragma once
// "Installation Complete": tells the user that the selected components are
// installed and offers links that start the installed tools and open their
// documents. The links are shown only when the SDK is to be installed.
#include <array>
#include <string>

#include "pages/component_page.h"

class QGroupBox;
class QLabel;

namespace vx {

class ovDInstallSummarySDK : public ComponentPage {
    Q_OBJECT

  public:
    explicit ovDInstallSummarySDK(const std::string& title, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool IsPageSkipped() override { return false; }

    // Starts the target of link 0-5 (controls 1052-1057) through the shell;
    // reports a failure with the shell's result code.
    void OpenLink(int link);

    // The SDK's and the runtime's "InstallPath" (ending in a separator).
    std::string m_strSdkFolder;
    std::string m_strRuntimeFolder;

    QLabel* Link(int link) const { return links_[link]; }
    QGroupBox* LinkFrame() const { return frame_; }

    int RefreshControls() override { return 1; }

  private:
    void ReadFolders();

    QLabel* hint_ = nullptr;
    QGroupBox* frame_ = nullptr;
    std::array<QLabel*, 6> links_{};
};

}  // namespace vx
