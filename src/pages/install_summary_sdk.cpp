/*
 * Builds the closing page, which confirms the installation and offers six links that start the
 * installed tools or open their documents. Each link is a rich-text label whose activation calls
 * OpenLink with its index, and kLinks gives the folder kind, file, parameters and working folder.
 * The SDK and runtime folders are read from their registry "InstallPath" values at construction
 * and again on each activation. The link frame is shown only when the sheet's m_bInstallSdk is
 * set.
 */
#include "pages/install_summary_sdk.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <cstdio>

#include "app/installer_sheet.h"
#include "components/component_names.h"
#include "pages/page_metrics.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "ui/host.h"

namespace vx {

namespace {

// Selects which "InstallPath" a link's file and working folder are appended to.
enum class Folder { Sdk, Runtime };

struct LinkTarget {
    const char* caption;
    Folder folder;
    const char* file;        // appended to the folder
    const char* parameters;  // empty: none
    const char* workingSub;  // appended to the folder for the working folder
};

// Controls 1052-1057, top to bottom.
constexpr std::array<LinkTarget, 6> kLinks = {{
    {"Framix Test Container", Folder::Sdk, "FramixTestContainer.exe", "", ""},
    {"Readme", Folder::Sdk, "ReadMe.txt", "", ""},
    {"ReDistribution", Folder::Sdk, "_Redistributable\\ReadMe.txt", "", "\\_Redistributable"},
    {"Vantorix Capture", Folder::Runtime, "VantorixCapture.exe", "", ""},
    {"Glimrox - Barcode Demo", Folder::Sdk, "FramixTestContainer.exe", "Demo\\Ludrix\\HLXImage.vpb",
     ""},
    {"Glimrox - Label Demo", Folder::Sdk, "FramixTestContainer.exe", "Demo\\Tagrix\\HLXImage.vpb",
     ""},
}};

// "InstallPath" of "SOFTWARE\HALDRETH AS\<product>" (260 characters of room):
// empty when the key opens but the value cannot be read, left unchanged when
// the key cannot be opened.
void ReadInstallPath(const char* product, std::string* folder) {
    platform::RegKey key;
    if (key.Open(platform::Hive::LocalMachine, std::string("SOFTWARE\\HALDRETH AS\\") + product,
                 platform::RegAccess::Read) != platform::kErrorSuccess) {
        return;
    }
    platform::RegType type = platform::RegType::None;
    std::string value;
    // A value that reads but is neither Sz nor ExpandSz counts as unreadable and gives an empty
    // folder.
    if (key.QueryValue("InstallPath", &type, &value, 260) != platform::kErrorSuccess ||
        (type != platform::RegType::Sz && type != platform::RegType::ExpandSz)) {
        value.clear();
    }
    *folder = value;
}

}  // namespace

ovDInstallSummarySDK::ovDInstallSummarySDK(const std::string& title, QWidget* parent)
    : ComponentPage(title, "Installation Complete", 0, parent) {
    m_strPageKey = "Complete";
    ReadFolders();

    QLabel* heading = AddTextLine(QStringLiteral("Successfully installed the selected components"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    hint_ = AddTextLine(QStringLiteral("Please click on the links to launch the applications"));

    frame_ = new QGroupBox(this);
    auto* grid = new QGridLayout(frame_);
    grid->setContentsMargins(DluToPixelsX(10), DluToPixelsY(7), DluToPixelsX(10), DluToPixelsY(7));
    grid->setHorizontalSpacing(DluToPixelsX(6));
    grid->setVerticalSpacing(DluToPixelsY(6));
    // The href is the control number 1052 + i; for i = 4 the label reads "Glimrox - Barcode Demo"
    // with href "1054". The href is not used: the lambda captures i and passes it to OpenLink.
    for (int i = 0; i < static_cast<int>(kLinks.size()); ++i) {
        auto* arrow = new QLabel(QStringLiteral("=>"), frame_);
        links_[i] = new QLabel(frame_);
        links_[i]->setTextFormat(Qt::RichText);
        links_[i]->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                               .arg(1052 + i)
                               .arg(QString::fromUtf8(kLinks[i].caption).toHtmlEscaped()));
        links_[i]->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);
        links_[i]->setFocusPolicy(Qt::StrongFocus);
        connect(links_[i], &QLabel::linkActivated, this, [this, i] { OpenLink(i); });
        grid->addWidget(arrow, i, 0);
        grid->addWidget(links_[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    AddWidget(frame_);
}

// A product whose key does not open keeps its previous folder string.
void ovDInstallSummarySDK::ReadFolders() {
    ReadInstallPath(names::kSdk, &m_strSdkFolder);
    ReadInstallPath(names::kRuntime, &m_strRuntimeFolder);
}

// The folders are read again here, so values written to the registry after construction are used.
bool ovDInstallSummarySDK::OnSetActive() {
    ReadFolders();
    m_strMessage =
        "Please click on the 'Next' button to install the optional Vantorix Modules.\nOr click "
        "on the 'Finish' button to complete the installation.";
    SetSheetButtons(kWizBackNext, "Finish");
    // Without a sheet the links stay hidden.
    const bool showLinks = GetSheet() != nullptr && GetSheet()->m_bInstallSdk;
    hint_->setVisible(showLinks);
    frame_->setVisible(showLinks);
    return ovDPropertyPageBase::OnSetActive();
}

// The file and working folder are plain concatenations; for link 4 the file is the SDK folder plus
// "FramixTestContainer.exe", with the parameters "Demo\Ludrix\HLXImage.vpb" passed as given and
// the working folder equal to the SDK folder.
void ovDInstallSummarySDK::OpenLink(int link) {
    const LinkTarget& target = kLinks[link];
    const std::string& folder = target.folder == Folder::Sdk ? m_strSdkFolder : m_strRuntimeFolder;
    const std::string file = folder + target.file;
    const std::string working = folder + target.workingSub;
    // Without its product's folder a link names no program: nothing is
    // looked for in the current folder, the link fails as a missing file.
    constexpr int kFileNotFound = 2;
    const int result =
        platform::IsFullPath(folder)
            ? platform::ShellExecute("open", file, target.parameters, working, platform::kSwShow)
            : kFileNotFound;
    // Shell results of 32 or below mean failure, as is usual for ShellExecute; a missing folder
    // shows "Error code - 2". The 64-byte buffer holds the whole message, since snprintf truncates
    // anything longer.
    if (result <= 32) {
        char text[64];
        std::snprintf(text, sizeof text, "Unable to access the link. Error code - %d", result);
        Host().MessageBox(text, ui::kAppTitle, ui::Buttons::Ok, ui::Icon::Error);
    }
}

}  // namespace vx
