#pragma once
// ovDInstallWelcomeBase: the first page. Greets, announces a newer
// installer, offers the installer versions of the library, and creates or
// deletes an installer copy from the records of all other pages.
#include <QString>
#include <string>
#include <vector>

#include "app/property_page_base.h"
#include "components/component_record.h"
#include "versions/category_list.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vx {

class DDynamicHyperlinkNewVersionAvailable;

class ovDInstallWelcomeBase : public ovDPropertyPageBase {
    Q_OBJECT
  public:
    static constexpr int kNewVersionLinkId = 41001;

    explicit ovDInstallWelcomeBase(const std::string& title, QWidget* parent = nullptr);
    ~ovDInstallWelcomeBase() override;

    // The sheet's hand-over of the other pages' record copies.
    void TakeOverRecords(std::vector<ComponentRecord> records);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool IsPageSkipped() override { return false; }
    int RefreshControls() override { return 1; }

    void OnCreateInstallerCopy();
    void OnDeleteCopy();
    void OnInstallerVersionChanged(int index);

    DownloadCategoryList& CategoryList() { return m_categoryList; }
    const std::string& CurrentInstallerText() const { return m_strCurrentInstaller; }
    QComboBox* InstallerVersions() const { return m_pInstallerVersions; }
    QLabel* InstallerVersionsLabel() const { return m_pVersionsLabel; }
    DDynamicHyperlinkNewVersionAvailable* NewVersionLink() const { return m_pNewVersionLink; }
    QPushButton* DeleteCopyButton() const { return m_pDeleteCopy; }
    QPushButton* CreateCopyButton() const { return m_pCreateCopy; }
    // The running installer whose library the page tidies and lists: the
    // process's own file name in the application folder.
    std::string m_strOwnPath;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FillInstallerVersions();
    void SelectCurrentInstaller();
    void PlaceControls();

    DownloadCategoryList m_categoryList;
    std::string m_strCurrentInstaller;
    std::string m_strHiddenStatus;
    QString m_strGreeting;
    QString m_strBody;
    DDynamicHyperlinkNewVersionAvailable* m_pNewVersionLink = nullptr;
    QComboBox* m_pInstallerVersions = nullptr;
    QLabel* m_pVersionsLabel = nullptr;
    QPushButton* m_pDeleteCopy = nullptr;
    QPushButton* m_pCreateCopy = nullptr;
    bool m_bFilling = false;
};

}  // namespace vx
