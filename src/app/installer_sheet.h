#pragma once
// The wizard: its twelve pages in their fixed order, Back and Next that pass
// over pages with nothing to do, the "Home" and "Extensions" buttons, the
// wizard buttons the pages ask for, the Cancel button that pages rename to
// "Finish", Help (F1 and the Help button), and the wizard-wide choice
// whether the SDK is to be installed.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QStackedWidget;
class QFrame;

namespace vx {

class ovDPropertyPageBase;
class SheetUpgradeThread;

class ovDGlimroxSDKInstallerSheet : public QDialog {
    Q_OBJECT
  public:
    // Wizard-button flags of the pages' requests.
    static constexpr int kWizBack = 0x1;
    static constexpr int kWizNext = 0x2;
    static constexpr int kWizFinish = 0x4;
    static constexpr int kWizDisabledFinish = 0x8;
    // Commands of the two jump buttons.
    static constexpr int kIdHome = 40203;
    static constexpr int kIdExtensions = 40202;
    // Standard button ids.
    static constexpr int kIdBack = 12323;
    static constexpr int kIdNext = 12324;
    static constexpr int kIdCancel = 2;
    static constexpr int kIdHelp = 9;
    // The pages' template area (500 by 300 dialog units) in pixels of the
    // dialog font: 750 by 488 with the designed font.
    static QSize PageSize();

    // Builds the sheet and its pages (page_factory.cpp); page 0 is
    // activated when the sheet is first shown.
    explicit ovDGlimroxSDKInstallerSheet(QWidget* parent = nullptr);
    // The same with other pages (tests).
    using PageAdder = std::function<void(ovDGlimroxSDKInstallerSheet&)>;
    explicit ovDGlimroxSDKInstallerSheet(const PageAdder& addPages, QWidget* parent = nullptr);
    ~ovDGlimroxSDKInstallerSheet() override;

    // Adds page at the end of the page order; the sheet owns it.
    void AddPage(ovDPropertyPageBase* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    ovDPropertyPageBase* GetPage(int index) const;
    int GetActiveIndex() const { return m_nActive; }
    ovDPropertyPageBase* GetActivePage() const { return GetPage(m_nActive); }
    // Makes the page at index the current one: initialises it the first
    // time, shows its title in the caption and runs its OnSetActive.
    bool SetActivePage(int index);

    // Back and Next: the nearest page before / after the active one whose
    // IsPageSkipped is false is activated; its index, or -1 when none.
    int GoToPreviousPage();
    int GoToNextPage();
    // Activates the first page (in order) whose key is exactly key; nothing
    // when none has it.
    void ShowPageByKey(const std::string& key);

    // The pages' requests: which of Back / Next (/ Finish) are enabled, and
    // the caption of the Cancel button ("Cancel" or "Finish").
    void SetWizardButtons(int flags);
    void SetCancelText(const QString& text);

    // The help entry: F1, the Help button and the application's Help
    // command all arrive here; the help window opens at the active page's
    // key (helpRequested carries it).
    void ShowHelp();

    QPushButton* BackButton() const { return m_pBack; }
    QPushButton* NextButton() const { return m_pNext; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QPushButton* HelpButton() const { return m_pHelp; }
    QPushButton* HomeButton() const { return m_pHome; }
    QPushButton* ExtensionsButton() const { return m_pExtensions; }

    // The upgrade-check thread, started once the first page is shown; null
    // when none. StopUpgradeThread ends it (the first step of destruction).
    std::unique_ptr<SheetUpgradeThread> m_hUpgradeThread;
    void StartUpgradeThread();
    void StopUpgradeThread();

    // The SDK is to be installed: set at construction from the installer
    // database, written by the core components page, read by the summary.
    bool m_bInstallSdk = false;

  signals:
    void helpRequested(const QString& pageKey);

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void CreateButtons();
    void LayoutControls();
    void OnBack();
    void OnNext();

    std::vector<ovDPropertyPageBase*> m_pages;
    int m_nActive = -1;
    bool m_bFinishMode = false;
    QStackedWidget* m_pStack = nullptr;
    QFrame* m_pSeparator = nullptr;
    QPushButton* m_pBack = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pHelp = nullptr;
    QPushButton* m_pHome = nullptr;
    QPushButton* m_pExtensions = nullptr;
};

// Adds the twelve pages to the sheet in their order (page_factory.cpp).
void AddWizardPages(ovDGlimroxSDKInstallerSheet& sheet);

// A page title: format with the application title for its first "%s" (and
// second for the welcome page).
std::string FormatPageTitle(const char* format, const char* second = nullptr);

}  // namespace vx
