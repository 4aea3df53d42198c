#pragma once
// The common base of every wizard page: its install manager, its caption
// title and banner text, the banner across the top (70 pixels high) and the
// side picture below it (165 pixels wide), the status refresh when the page
// becomes active and every two seconds while a manager operation runs, and
// the frame in which pages run manager operations.
//
// A page class adds its controls (placed in dialog units, controls/
// dialog_units.h, on the page's 500 by 300 template area), fills the manager
// in its constructor, moves its strings into its controls in DoDataExchange
// and sets its buttons in RefreshControls.
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class hvComponentInstallHeader;
class hvInstallManagerBase;
class ovDGlimroxSDKInstallerSheet;
namespace ui {
class Host;
}

class ovDPropertyPageBase : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRefreshTimerId = 983;
    static constexpr int kRefreshPeriodMs = 2000;
    static constexpr int kBannerHeight = 70;
    static constexpr int kSideWidth = 165;

    // title: the caption the sheet shows while the page is active;
    // headerText: the banner's text.
    ovDPropertyPageBase(const std::string& title, const std::string& headerText,
                        QWidget* parent = nullptr);
    ~ovDPropertyPageBase() override;

    // Framework operations, called by the sheet.
    // Once, before the page is first shown: creates both header controls.
    virtual bool OnInitDialog();
    // Each time the page becomes active: UpdateStatus, UpdateData(false),
    // RefreshControls. Pages set the wizard buttons and the Cancel caption
    // first, then call this.
    virtual bool OnSetActive();
    // GoToPreviousPage / GoToNextPage of the sheet: -1 when it activated a
    // page, else 0 (the sheet then moves to the adjacent page).
    virtual int OnWizardBack();
    virtual int OnWizardNext();
    // The sheet's Finish button; 0 lets the wizard finish, -1 keeps it.
    virtual int OnWizardFinish();
    // True: Back and Next pass this page over.
    virtual bool IsPageSkipped() = 0;
    // Brings the controls (enabled states, captions, visibility) in line
    // with the status strings.
    virtual int RefreshControls() = 0;

    // The transfer between the page's strings and its controls:
    // UpdateData(false) moves the strings into the controls.
    bool UpdateData(bool saveAndValidate = true);

    // Runs operation with the two-second refresh timer active; an exception
    // escaping it is reported as "Unexpected Error 101" and gives 0, and the
    // timer is stopped either way. Afterwards the statuses are detected
    // again and the page refreshed.
    int RunManagerOperation(const std::function<int()>& operation);

    // The five shared handlers, each one RunManagerOperation around one
    // operation of the manager.
    int OnInstallComponents(int first, int last);
    int OnInstallComponentSet(const std::array<int, 5>& indexes);
    int OnUninstallComponents(int first, int last);
    int OnDownloadAllComponents(bool& ignoreAll);
    int OnDownloadComponents(const std::vector<int>& indexes, bool& ignoreAll);
    // "Download Installables" (control 1036 / 1106): the download-all
    // handler with a fresh ignore-all flag.
    void OnDownloadInstallables();

    // The sheet this page belongs to (null before it is added).
    ovDGlimroxSDKInstallerSheet* GetSheet() const { return m_pSheet; }
    void SetSheet(ovDGlimroxSDKInstallerSheet* sheet) { m_pSheet = sheet; }
    bool IsInitialized() const { return m_bInitialized; }
    // Whether the refresh timer runs (an operation is under way).
    bool IsRefreshTimerActive() const { return m_refreshTimer.isActive(); }
    // Whether the application folder can be written; buttons that write
    // there are shown only then.
    static bool AppPathWritable();
    // The port through which manager operations reach the user.
    static ui::Host& Host();

    std::unique_ptr<hvInstallManagerBase> m_pManager;
    std::string m_strPageKey;
    hvComponentInstallHeader* m_pTopHeader = nullptr;   // owned through Qt
    hvComponentInstallHeader* m_pSideHeader = nullptr;  // owned through Qt
    std::string m_strTitle;
    std::string m_strHeaderText;

  protected:
    // Moves the page's strings into its controls (saveAndValidate false) or
    // back (true). The base has no controls of its own.
    virtual void DoDataExchange(bool saveAndValidate);
    void resizeEvent(QResizeEvent* event) override;

  private:
    void LayoutHeaders();
    void OnRefreshTimer();

    ovDGlimroxSDKInstallerSheet* m_pSheet = nullptr;
    QTimer m_refreshTimer;
    bool m_bInitialized = false;
    bool m_bActivatedBefore = false;
};

}  // namespace vx
