/*
 * Builds the common frame of the component pages: a content column, a sunken separator and a
 * bottom bar with a wrapping message label and, once AddDownloadButton runs, a corner button.
 * Derived pages fill the content column through AddTextLine, AddGroup and AddWidget. Each time the
 * page is shown, AlignColumns gives every group the same name, status and progress widths.
 * SetRecords turns the rows' strings into component records for the manager, and DoDataExchange
 * copies the rows and m_strMessage into the widgets.
 */
#include "pages/component_page.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "app/page_layout.h"
#include "components/install_manager.h"
#include "components/install_texts.h"
#include "components/installer_config.h"
#include "components/page_rules.h"
#include "pages/component_group.h"
#include "pages/page_metrics.h"
#include "ui/host.h"

namespace vx {

// rowCount is both the size of rows_ and the loop bound in DoDataExchange and SetRecords.
ComponentPage::ComponentPage(const std::string& title, const std::string& headerText, int rowCount,
                             QWidget* parent)
    : ovDPropertyPageBase(title, headerText, parent),
      rowCount_(rowCount),
      rows_(std::make_unique<ComponentRow[]>(static_cast<std::size_t>(rowCount))),
      content_(new QVBoxLayout) {
    // The template's arrangement at its default size: the body right of the
    // side picture and below the banner, a separator line, and the status
    // area with the bottom text and the corner button. The body keeps its
    // place when the page grows; the status area stays at the bottom.
    const QRect separator = PageSeparatorRect();
    const QRect text = PageBottomTextRect();
    const QRect corner = PageCornerButtonRect();
    auto* outer = new QVBoxLayout(this);
    // Left is the separator's left edge and top sits below the banner. Right and bottom are what
    // remains past the inclusive right or bottom coordinates, e.g. a page 500 wide with the
    // separator's right at 489 gives 10.
    outer->setContentsMargins(
        separator.left(), kBannerHeight + PageMarginY(),
        ovDGlimroxSDKInstallerSheet::PageSize().width() - 1 - separator.right(),
        ovDGlimroxSDKInstallerSheet::PageSize().height() - 1 - text.bottom());
    outer->setSpacing(0);
    content_->setSpacing(DluToPixelsY(2));
    outer->addLayout(content_);
    // The stretch takes up any growth, so the content stays at the top and the status area at the
    // bottom.
    outer->addStretch(1);
    outer->addSpacing(DluToPixelsY(3));

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("bottomSeparator"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(separator.height());
    outer->addWidget(line);
    // The gap between the separator and the bottom text in the template; QRect::bottom is
    // inclusive, hence the minus one.
    outer->addSpacing(text.top() - separator.bottom() - 1);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("control1007"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_->setMinimumHeight(text.height());
    bottom_ = new QHBoxLayout;
    // Indents the text relative to the separator, and the spacing equals the template's gap
    // between the text and the corner button.
    bottom_->setContentsMargins(text.left() - separator.left(), 0, 0, 0);
    bottom_->setSpacing(corner.left() - text.right() - 1);
    bottom_->addWidget(message_, 1);
    outer->addLayout(bottom_);
}

ComponentPage::~ComponentPage() = default;

std::string ComponentPage::MessageText() const {
    return message_ != nullptr ? message_->text().toStdString() : std::string();
}

void ComponentPage::DoDataExchange(bool saveAndValidate) {
    if (saveAndValidate) {
        return;  // the page shows its strings; nothing is read back
    }
    for (int i = 0; i < rowCount_; ++i) {
        rows_[i].Show();
    }
    if (message_ != nullptr) {
        // The label is refreshed on each load, so a message set before UpdateData(false) appears.
        message_->setText(QString::fromStdString(m_strMessage));
    }
}

QLabel* ComponentPage::AddTextLine(const QString& text) {
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    content_->addWidget(label);
    return label;
}

ComponentGroup* ComponentPage::AddGroup(const QString& title) {
    auto* group = new ComponentGroup(title, this);
    content_->addWidget(group);
    groups_.push_back(group);
    return group;
}

void ComponentPage::showEvent(QShowEvent* event) {
    // Runs before the base handler on every show, so the widths are set before the page paints.
    AlignColumns();
    ovDPropertyPageBase::showEvent(event);
}

void ComponentPage::AlignColumns() {
    if (groups_.empty()) {
        return;
    }
    // The first group's font measures every column. Status and progress widths come from the full
    // fixed lists of texts, so a later status change never widens a column.
    const QFontMetrics metrics = groups_.front()->fontMetrics();
    auto widest = [&metrics](std::initializer_list<const char*> texts) {
        int width = 0;
        for (const char* text : texts) {
            width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(text)));
        }
        // Two dialog units of padding beyond the widest text.
        return width + DluToPixelsX(2);
    };
    namespace status = InstallStatus;
    namespace progress = InstallProgress;
    const int statusWidth =
        widest({status::kInstalled, status::kNotInstalled, status::kVersionMismatch,
                status::kReinstallNeeded, status::kMultipleVersions, status::kIncompleteModule});
    const int progressWidth =
        widest({progress::kPending, progress::kInstalling, progress::kUninstalling,
                progress::kDownloading, progress::kOk, progress::kFailed, progress::kUninstallError,
                progress::kDownloaded, progress::kDownloadError});
    int nameWidth = 0;
    for (const ComponentGroup* group : groups_) {
        nameWidth = std::max(nameWidth, group->NameColumnHint() + DluToPixelsX(6));
    }
    for (ComponentGroup* group : groups_) {
        group->SetColumnWidths(nameWidth, statusWidth, progressWidth);
    }
    // Names too long for the page's width wrap in a narrower column, the
    // same in every group.
    const int room = PageSeparatorRect().width();
    int fitted = nameWidth;
    for (const ComponentGroup* group : groups_) {
        // The smallest room of any group decides, e.g. a name width of 220 with rooms of 240 and
        // 180 gives 180, and every group wraps at 180 so the columns stay aligned.
        fitted = std::min(fitted, group->NameColumnRoom(room));
    }
    if (fitted < nameWidth) {
        for (ComponentGroup* group : groups_) {
            // WrapNames replaces the name minimum that SetColumnWidths set just above.
            group->WrapNames(fitted);
        }
    }
}

void ComponentPage::AddWidget(QWidget* widget) {
    content_->addWidget(widget);
}

void ComponentPage::AddDownloadButton(const QString& caption) {
    download_ = new QPushButton(caption, this);
    download_->setAutoDefault(false);
    // The designed corner rectangle, wider when the caption needs it (the
    // bottom text beside it wraps in what is left).
    const QSize corner = PageCornerButtonRect().size();
    download_->setFixedSize(std::max(corner.width(), download_->sizeHint().width()),
                            corner.height());
    bottom_->addWidget(download_, 0, Qt::AlignRight | Qt::AlignTop);
    // A click calls OnDownloadInstallables on this page.
    connect(download_, &QPushButton::clicked, this, [this] { OnDownloadInstallables(); });
}

void ComponentPage::SetRecords(RecordPage page) {
    std::vector<RowStrings> strings;
    for (int i = 0; i < rowCount_; ++i) {
        // The pointers address elements of rows_, a fixed array that stays in place for the page's
        // life.
        strings.push_back({&rows_[i].name, &rows_[i].status, &rows_[i].progress});
    }
    const std::string& folder = m_pManager->AppFolder();
    const std::vector<ComponentRecord> records =
        BuildPageRecords(page, MakeRecordSource(folder, LoadInstallerConfig(folder)), strings);
    // Existing components are cleared first, so the manager holds only this page's records.
    m_pManager->RemoveAllComponents();
    m_pManager->SetComponents(records);
}

bool ComponentPage::ActivateWithStatusWarning(const char* message) {
    // The message is stored before UpdateData(false) copies it into the label. The warning comes
    // after the base activation, whose result is returned.
    m_strMessage = message;
    m_pManager->UpdateStatus();
    UpdateData(false);
    RefreshControls();
    const bool result = ovDPropertyPageBase::OnSetActive();
    ShowStatusWarning(Host(), *m_pManager);
    return result;
}

void ComponentPage::ShowDownloadButtonWhenWritable() {
    if (download_ != nullptr) {
        // The button is shown or hidden on each call; without a button this does nothing.
        download_->setVisible(AppPathWritable());
    }
}

void ComponentPage::SetSheetButtons(int wizardButtons, const char* cancelCaption) {
    ovDGlimroxSDKInstallerSheet* sheet = GetSheet();
    if (sheet == nullptr) {
        // Without a sheet neither the buttons nor the cancel caption change.
        return;
    }
    sheet->SetWizardButtons(wizardButtons);
    if (cancelCaption != nullptr) {
        // A null caption keeps the sheet's current cancel text.
        sheet->SetCancelText(QString::fromUtf8(cancelCaption));
    }
}

}  // namespace vx
