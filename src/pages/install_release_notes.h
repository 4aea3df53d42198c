#pragma once
// "Readme Notes": the release notes of this installer version, fetched
// from the main server at start-up and on request, shown formatted.
#include <string>

#include "app/property_page_base.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace vx {

class ovDInstallReleaseNotes : public ovDPropertyPageBase {
    Q_OBJECT
  public:
    explicit ovDInstallReleaseNotes(const std::string& title, QWidget* parent = nullptr);
    ~ovDInstallReleaseNotes() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool IsPageSkipped() override { return false; }
    int RefreshControls() override { return 1; }

    // Fetches the readme (forced or not, with or without messages) and shows
    // it; without a readme file the error text. True when one was shown.
    bool LoadReadme(bool force, bool showMessages);

    QTextEdit* View() const { return m_pView; }
    QPushButton* RefreshButton() const { return m_pRefresh; }
    QLabel* BottomText() const { return m_pBottom; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void PlaceControls();

    std::string m_strName, m_strStatus, m_strProgress;  // the record's labels, not shown
    QTextEdit* m_pView = nullptr;
    QPushButton* m_pRefresh = nullptr;
    QLabel* m_pBottom = nullptr;
};

}  // namespace vx
