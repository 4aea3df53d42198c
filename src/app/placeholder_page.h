#pragma once
// A wizard page that stands in the page order with its title, key, banner
// text, wizard buttons and Cancel caption until its own class replaces it.
#include <QString>
#include <optional>

#include "app/property_page_base.h"

class QLabel;

namespace vx {

class ovDPlaceholderPage : public ovDPropertyPageBase {
    Q_OBJECT
  public:
    struct Setup {
        std::string title;
        std::string headerText;
        std::string pageKey;
        int wizardButtons = 0;                 // kWizBack / kWizNext of the sheet
        std::optional<QString> cancelCaption;  // unchanged when empty
        QString bodyText;
        QString bottomText;
    };

    explicit ovDPlaceholderPage(Setup setup, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool IsPageSkipped() override { return false; }
    int RefreshControls() override { return 1; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    Setup m_setup;
};

}  // namespace vx
