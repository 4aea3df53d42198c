#pragma once
// The welcome page's link "New Installer Version %s Available": a click
// opens the new-version dialog of the application's upgrade check.
#include <functional>

#include "controls/dynamic_hyperlink.h"

namespace vx {

class UpgradeChecker;

// ShowNewVersionDialog: the message when no newer installer is announced
// (-1), else the dialog, and on "Download" the download of the new
// installer; reactivate is the sheet's request to enter its page again.
int ShowNewVersionDialog(UpgradeChecker& checker, const std::function<void()>& reactivate);

class DDynamicHyperlinkNewVersionAvailable : public DDynamicHyperlink {
    Q_OBJECT
  public:
    explicit DDynamicHyperlinkNewVersionAvailable(QWidget* parent = nullptr);
    void OnClicked() override;
};

}  // namespace vx
