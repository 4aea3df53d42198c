#pragma once
// The tab control of a content page: one tab per category of the catalog
// list (or a single blank tab when the list cannot be had), and over its
// display area the dialog of the selected tab, made anew at every change.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "pages/content_tab_dialog.h"

class QFrame;
class QTabBar;

namespace vx {

class DContentTabCtrl : public QWidget {
    Q_OBJECT
  public:
    // A tab text holds at most this many characters (a longer category
    // name is shown cut).
    static constexpr int kTabTextLimit = 255;

    DContentTabCtrl(std::string appFolder, const char* notAvailableText, QWidget* parent);
    ~DContentTabCtrl() override;

    // Replaces the tabs with names (none: the not-available tab) and selects
    // the tab named previous (compared without regard to case), else the
    // first. Returns 1.
    int FillTabs(const std::vector<std::string>& names, const std::string& previous);
    // Shows the dialog of the selected tab.
    void createTabContents();

    // The selected tab's name; empty when none is selected or the
    // not-available tab is shown.
    std::string SelectedName() const;
    bool NotAvailable() const { return m_bNotAvailable; }
    const std::vector<std::string>& Names() const { return m_names; }
    QTabBar* TabBar() const { return m_pTabBar; }
    // The shown dialog (the items or the not-available one); null before
    // the first FillTabs.
    DContentTabDialog* ShownDialog() const;
    // The display area in the control's coordinates.
    QRect DisplayRect() const;

  protected:
    virtual std::unique_ptr<DContentTabDialog> MakeItemsDialog(const std::string& appFolder,
                                                               QWidget* parent) = 0;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The tabs across the top, the display area below them.
    void PlaceParts();

    std::string m_strAppPath;
    const char* m_pNotAvailableText;
    QTabBar* m_pTabBar;
    QFrame* m_pPane;
    std::vector<std::string> m_names;
    bool m_bNotAvailable = true;
    bool m_bFilling = false;
    std::unique_ptr<DContentTabDialog> m_pItems;
    std::unique_ptr<DContentTabDialog> m_pNotAvailableDlg;
};

class DTutorialsTabCtrl : public DContentTabCtrl {
    Q_OBJECT
  public:
    DTutorialsTabCtrl(const std::string& appFolder, QWidget* parent);

  protected:
    std::unique_ptr<DContentTabDialog> MakeItemsDialog(const std::string& appFolder,
                                                       QWidget* parent) override;
};

class DResorcesTabCtrl : public DContentTabCtrl {
    Q_OBJECT
  public:
    DResorcesTabCtrl(const std::string& appFolder, QWidget* parent);

  protected:
    std::unique_ptr<DContentTabDialog> MakeItemsDialog(const std::string& appFolder,
                                                       QWidget* parent) override;
};

}  // namespace vx
