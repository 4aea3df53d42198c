#pragma once
// DTabTutorials: the tutorials of one category, at most eight rows of
// caption, status and the buttons Install, Remove, PDF and Browse.
#include <memory>
#include <string>
#include <vector>

#include "content/tutorial_actions.h"
#include "content/tutorial_catalog.h"
#include "pages/content_tab_dialog.h"

class QLabel;

namespace vx {

class DDynamicButton;

struct TutorialRow {
    QLabel* captionLabel = nullptr;
    QLabel* statusLabel = nullptr;
    DDynamicButton* install = nullptr;
    DDynamicButton* remove = nullptr;
    DDynamicButton* browse = nullptr;
    DDynamicButton* pdf = nullptr;
    content::TutorialItem item;  // the values captured when the row was built
};

class DTabTutorials : public DContentTabDialog {
    Q_OBJECT
  public:
    // First control id of the row buttons; row r uses 45000 + 4r .. 45003 + 4r.
    static constexpr int kFirstButtonId = 45000;

    DTabTutorials(const std::string& appFolder, QWidget* parent = nullptr);
    ~DTabTutorials() override;

    void BuildRows() override;
    void UpdateRows() override;
    int OnContentAction(int row, int action) override;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const TutorialRow& Row(int index) const { return m_rows.at(static_cast<std::size_t>(index)); }
    content::TutorialActions& Actions() { return m_actions; }

  private:
    void DeleteRows();

    std::string m_strAppPath;
    content::TutorialActions m_actions;
    std::vector<TutorialRow> m_rows;
};

}  // namespace vx
