#pragma once
// What the two content pages (tutorials, resources) share: the catalog
// record in the page's manager, the instruction lines, the tab control,
// the refresh button in the lower right corner and the bottom text, and
// RefreshCatalog.
#include <QStringList>
#include <string>

#include "app/property_page_base.h"
#include "content/catalog_lists.h"

class QLabel;
class QPushButton;

namespace vx {

class DContentTabCtrl;

class ContentPage : public ovDPropertyPageBase {
    Q_OBJECT
  public:
    struct Kind {
        const content::CatalogList* catalog;
        const char* refreshCaption;
        const char* fallbackMessage;
        QStringList instructions;
    };

    ContentPage(const std::string& title, const std::string& headerText, Kind kind,
                QWidget* parent = nullptr);
    ~ContentPage() override;

    bool IsPageSkipped() override { return false; }
    int RefreshControls() override { return 1; }

    // Fetches the catalog list (forced or not, with or without messages),
    // falls back to the cached copy, and rebuilds the tabs keeping the
    // selected one by name. 1 when a list exists afterwards, else -1 (the
    // not-available tab is shown).
    int RefreshCatalog(bool force, bool showMessages);

    DContentTabCtrl* TabCtrl() const { return m_pTabCtrl; }
    QPushButton* RefreshButton() const { return m_pRefresh; }
    QLabel* BottomText() const { return m_pBottom; }
    std::string m_strMessage;  // the bottom text

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void resizeEvent(QResizeEvent* event) override;
    // Back and Next, and the refresh button only when the application folder
    // can be written.
    void SetButtonsOnActivation();
    virtual DContentTabCtrl* MakeTabCtrl(const std::string& appFolder) = 0;

  private:
    void PlaceControls();

    Kind m_kind;
    // The catalog record's labels; no control shows them.
    std::string m_strName, m_strStatus, m_strProgress;
    std::vector<QLabel*> m_instructions;
    DContentTabCtrl* m_pTabCtrl = nullptr;
    QPushButton* m_pRefresh = nullptr;
    QLabel* m_pBottom = nullptr;
};

}  // namespace vx
