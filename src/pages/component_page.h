#pragma once
// What the component pages share on top of the page base: their rows (the
// strings the records reference and the labels showing them), the content
// area beside the side picture and below the banner, the bottom message line
// and the download button in the lower right corner.
#include <memory>
#include <string>
#include <vector>

#include "app/installer_sheet.h"
#include "app/property_page_base.h"
#include "components/install_manager.h"
#include "components/page_records.h"
#include "pages/component_row.h"

class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace vx {

class ComponentGroup;

class ComponentPage : public ovDPropertyPageBase {
    Q_OBJECT

  public:
    ComponentPage(const std::string& title, const std::string& headerText, int rowCount,
                  QWidget* parent = nullptr);
    ~ComponentPage() override;

    ComponentRow& Row(int index) { return rows_[index]; }
    const ComponentRow& Row(int index) const { return rows_[index]; }
    int RowCount() const { return rowCount_; }

    QPushButton* DownloadButton() const { return download_; }
    // The bottom text as shown.
    std::string MessageText() const;

  protected:
    // Strings to the screen: every row and the message line.
    void DoDataExchange(bool saveAndValidate) override;

    // The body, top to bottom: text lines (the introduction, a note) and
    // groups of rows. The bottom text (m_strMessage) stands in the status
    // area below the body.
    QLabel* AddTextLine(const QString& text);
    ComponentGroup* AddGroup(const QString& title);
    void AddWidget(QWidget* widget);
    // The button in the lower right corner, beside the bottom text; it runs
    // the shared download-all handler.
    void AddDownloadButton(const QString& caption);

    // Builds the records of the page from the configuration, one per row in
    // row order, and hands them to the install manager (which keeps copies).
    void SetRecords(RecordPage page);

    // Shows the download button only when the application folder is writable.
    void ShowDownloadButtonWhenWritable();
    // The wizard-button requests of the pages.
    static constexpr int kWizBack = ovDGlimroxSDKInstallerSheet::kWizBack;
    static constexpr int kWizBackNext =
        ovDGlimroxSDKInstallerSheet::kWizBack | ovDGlimroxSDKInstallerSheet::kWizNext;
    // Asks the sheet for its wizard buttons and names its cancel button
    // (null: the caption stays).
    void SetSheetButtons(int wizardButtons, const char* cancelCaption);

    std::string m_strMessage;  // the bottom text

    // The common end of a page's activation: sets the bottom text, refreshes
    // the statuses and the controls, activates the page and shows the status
    // warning for the first row in an error status (one warning at most).
    bool ActivateWithStatusWarning(const char* message);

    // Gives every group of the page the same column widths: the longest name,
    // and the longest status and progress texts there are.
    void showEvent(QShowEvent* event) override;

  private:
    void AlignColumns();

    int rowCount_;
    std::unique_ptr<ComponentRow[]> rows_;
    QVBoxLayout* content_;
    QHBoxLayout* bottom_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* download_ = nullptr;
    std::vector<ComponentGroup*> groups_;
};

}  // namespace vx
