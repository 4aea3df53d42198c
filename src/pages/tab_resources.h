#pragma once
// DTabResources: the resources of one category as links in two columns of
// at most ten, each behind a "=>" bullet, all in the hot-text colour.
#include <string>
#include <vector>

#include "content/resource_catalog.h"
#include "pages/content_tab_dialog.h"

class QLabel;

namespace vx {

class DDynamicHyperlink;

struct ResourceLinkRow {
    QLabel* bullet = nullptr;
    DDynamicHyperlink* link = nullptr;
    content::ResourceLink values;
};

class DTabResources : public DContentTabDialog {
    Q_OBJECT
  public:
    static constexpr int kFirstLeftId = 44000;
    static constexpr int kFirstRightId = 44500;

    DTabResources(const std::string& appFolder, QWidget* parent = nullptr);
    ~DTabResources() override;

    void BuildRows() override;

    const std::vector<ResourceLinkRow>& LeftLinks() const { return m_left; }
    const std::vector<ResourceLinkRow>& RightLinks() const { return m_right; }

  private:
    void DeleteLinks(std::vector<ResourceLinkRow>& links);
    // Makes the column's links with the bullet at bulletX; returns the
    // right edge of the widest link. A link that would reach past room (when
    // not 0) wraps onto more lines and moves the rows below it down.
    int MakeColumn(const std::vector<content::ResourceLink>& values, int bulletX, int firstId,
                   std::vector<ResourceLinkRow>* rows, int room = 0);

    std::string m_strAppPath;
    std::vector<ResourceLinkRow> m_left;
    std::vector<ResourceLinkRow> m_right;
};

}  // namespace vx
