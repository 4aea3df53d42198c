#pragma once
// "Vantorix Vision Resources": the maker's documents and web pages as
// links, one tab per category, in two columns.
#include "pages/content_page.h"

namespace vx {

class ovDInstallVantorixResourcesDynamic : public ContentPage {
    Q_OBJECT
  public:
    explicit ovDInstallVantorixResourcesDynamic(const std::string& title,
                                                QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnSetActive() override;

  protected:
    DContentTabCtrl* MakeTabCtrl(const std::string& appFolder) override;
};

}  // namespace vx
