#pragma once
// "Vantorix Vision Tutorials": the tutorials of the catalog, one tab per
// category, each to install, open, browse and remove.
#include "pages/content_page.h"

namespace vx {

class ovDInstallTutorials : public ContentPage {
    Q_OBJECT
  public:
    explicit ovDInstallTutorials(const std::string& title, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnSetActive() override;

  protected:
    DContentTabCtrl* MakeTabCtrl(const std::string& appFolder) override;
};

}  // namespace vx
