#pragma once
// DHTMLHelp: the help window, a light browser of the unpacked help pages
// that follows their links; and the sheet's help, which prepares the help
// files on first use and opens the one window at the active page's section.
#include <QDialog>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

class QTextBrowser;

namespace vx {

class HelpFiles;
class ovDGlimroxSDKInstallerSheet;

class DHTMLHelp : public QDialog {
    Q_OBJECT
  public:
    explicit DHTMLHelp(QWidget* parent = nullptr);
    // Opens address: a local file with an optional "#anchor", scrolled to
    // the anchor; read afresh, never from a cache.
    void Navigate(const std::string& address);
    QTextBrowser* Browser() const { return m_pBrowser; }

  private:
    QTextBrowser* m_pBrowser = nullptr;
};

// Listens to the sheet's help requests; a child of the sheet.
class SheetHelp : public QObject {
    Q_OBJECT
  public:
    explicit SheetHelp(ovDGlimroxSDKInstallerSheet* sheet);
    ~SheetHelp() override;

    // ShowHelp of the sheet: prepares the help files, then shows the help
    // window at the page's section.
    void ShowHelp(const QString& pageKey);
    DHTMLHelp* Window() const { return m_pHelpWindow.get(); }
    HelpFiles& Files() { return *m_pFiles; }

  private:
    std::unique_ptr<HelpFiles> m_pFiles;
    std::unique_ptr<DHTMLHelp> m_pHelpWindow;
};

}  // namespace vx
