/*
 * Builds the page of optional Python and computer-vision extensions, nine component rows in four
 * groups, and runs each group's install and uninstall buttons. The constructor lays out the rows,
 * creates a button pair per group (per row for the OpenCV 2.X group), and wires each pair to
 * OnInstall or OnUninstall with its ButtonPair value. RefreshControls enables each button from the
 * status of the rows behind it. The two OpenCV 2.X rows go through InstallOpenCV2, which asks what
 * to do about the other build before installing. Python DLL switching runs on activation (off) and
 * after each Python 2D install or uninstall (on).
 */
#include "pages/install_extensions.h"

#include <QPushButton>

#include "app/installer_sheet.h"
#include "components/page_rules.h"
#include "pages/component_group.h"

namespace vx {

// kRowCount row slots are reserved by the base; the groups below then address them by RowIndex.
ovDInstallExtensions::ovDInstallExtensions(const std::string& title, QWidget* parent)
    : ComponentPage(title, "Recommended Vantorix Extensions", kRowCount, parent) {
    m_strPageKey = "Extensions";
    SetRecords(RecordPage::Extensions);

    AddTextLine(QStringLiteral(
        "Please click on the 'Install' buttons to install the required Vantorix extensions"));

    struct Group {
        const char* title;
        int first;
        int last;
        ButtonPair pair;
    };
    // Each group takes the inclusive row range first..last, so it relies on the RowIndex order:
    // rows 0-2 (kPython..kPyserial), 3-4 (kScipy..kNumpy) and 5-6 (kOpenCV11..kCtypesOpenCV).
    // Reordering the enum changes what each group holds.
    constexpr Group kGroups[] = {
        {"Python 2D Extensions", kPython, kPyserial, kPython2D},
        {"Python 3D Extensions", kScipy, kNumpy, kPython3D},
        {"OpenCV Extensions", kOpenCV11, kCtypesOpenCV, kOpenCV},
    };
    for (const Group& g : kGroups) {
        ComponentGroup* group = AddGroup(QString::fromUtf8(g.title));
        for (int row = g.first; row <= g.last; ++row) {
            group->AddRow(&Row(row));
        }
        // Column 0 holds Install and column 1 Uninstall; one pair covers the whole group.
        install_[g.pair] = group->AddGroupButton(0, QStringLiteral("Install"));
        uninstall_[g.pair] = group->AddGroupButton(1, QStringLiteral("Uninstall"));
    }
    // The two 2.X builds get a button pair per row, since each can be installed or removed on its
    // own.
    ComponentGroup* opencv2 = AddGroup(QStringLiteral("OpenCV 2.X Extensions"));
    for (int row : {kOpenCV231, kOpenCV242}) {
        const int index = opencv2->AddRow(&Row(row));
        // Only kOpenCV231 and kOpenCV242 reach here, so the two-way choice covers every row of
        // this loop.
        const ButtonPair pair = row == kOpenCV231 ? kOpenCV231Pair : kOpenCV242Pair;
        install_[pair] = opencv2->AddRowButton(index, 0, QStringLiteral("Install"));
        uninstall_[pair] = opencv2->AddRowButton(index, 1, QStringLiteral("Uninstall"));
    }
    // The loops above fill 3 group pairs and 2 row pairs, exactly the 5 slots below kPairs, so
    // every slot is set before it is connected. The lambda captures p by value, so each button
    // keeps its own pair.
    for (int pair = 0; pair < kPairs; ++pair) {
        const auto p = static_cast<ButtonPair>(pair);
        connect(install_[p], &QPushButton::clicked, this, [this, p] { OnInstall(p); });
        connect(uninstall_[p], &QPushButton::clicked, this, [this, p] { OnUninstall(p); });
    }

    AddTextLine(QStringLiteral(
        "Note: All the Vantorix Extensions should be installed, for successfully loading and "
        "using the Vantorix demo profiles."));
    AddDownloadButton(QStringLiteral("Download Installables"));
}

// Each entry turns the Python DLL switch off; installs and uninstalls of the Python 2D pair turn
// it on again.
bool ovDInstallExtensions::OnSetActive() {
    SetSheetButtons(kWizBackNext, "Finish");
    ShowDownloadButtonWhenWritable();
    SwitchPythonDll(Host(), false);
    return ActivateWithStatusWarning(
        "Please click on the 'Next' button to install the Vantorix Glimrox SDK tutorials.\nOr "
        "click on the 'Finish' button to complete the installation.");
}

// A pair's buttons depend on all rows it acts on; for example, the Python 2D buttons read rows 0,
// 1 and 2 together.
int ovDInstallExtensions::RefreshControls() {
    auto status = [this](int row) { return Row(row).status; };
    install_[kPython2D]->setEnabled(
        InstallEnabled({status(kPython), status(kPywin32), status(kPyserial)}));
    uninstall_[kPython2D]->setEnabled(
        UninstallEnabled({status(kPython), status(kPywin32), status(kPyserial)}));
    install_[kPython3D]->setEnabled(InstallEnabled({status(kScipy), status(kNumpy)}));
    uninstall_[kPython3D]->setEnabled(UninstallEnabled({status(kScipy), status(kNumpy)}));
    install_[kOpenCV]->setEnabled(InstallEnabled({status(kOpenCV11), status(kCtypesOpenCV)}));
    uninstall_[kOpenCV]->setEnabled(UninstallEnabled({status(kOpenCV11), status(kCtypesOpenCV)}));
    install_[kOpenCV231Pair]->setEnabled(InstallEnabled({Row(kOpenCV231).status}));
    uninstall_[kOpenCV231Pair]->setEnabled(UninstallEnabled({Row(kOpenCV231).status}));
    install_[kOpenCV242Pair]->setEnabled(InstallEnabled({Row(kOpenCV242).status}));
    uninstall_[kOpenCV242Pair]->setEnabled(UninstallEnabled({Row(kOpenCV242).status}));
    return 1;
}

// The install ranges include the dependencies: Python 3D installs rows 0-4 (kPython..kNumpy) and
// OpenCV rows 0-6 (kPython..kCtypesOpenCV), while the uninstall cases below touch only the group's
// own rows.
void ovDInstallExtensions::OnInstall(ButtonPair pair) {
    switch (pair) {
        case kPython2D:
            OnInstallComponents(kPython, kPyserial);
            SwitchPythonDll(Host(), true);
            break;
        case kPython3D:
            OnInstallComponents(kPython, kNumpy);
            break;
        case kOpenCV:
            OnInstallComponents(kPython, kCtypesOpenCV);
            break;
        case kOpenCV231Pair:
            InstallOpenCV2(kOpenCV231);
            break;
        case kOpenCV242Pair:
            InstallOpenCV2(kOpenCV242);
            break;
        // kPairs is only the count; it does nothing and keeps the switch covering every
        // enumerator.
        case kPairs:
            break;
    }
}

// Unlike OnInstall, each case removes only its group's rows, so uninstalling Python 3D keeps
// Python and its packages.
void ovDInstallExtensions::OnUninstall(ButtonPair pair) {
    switch (pair) {
        case kPython2D:
            OnUninstallComponents(kPython, kPyserial);
            SwitchPythonDll(Host(), true);
            break;
        case kPython3D:
            OnUninstallComponents(kScipy, kNumpy);
            break;
        case kOpenCV:
            OnUninstallComponents(kOpenCV11, kCtypesOpenCV);
            break;
        case kOpenCV231Pair:
            OnUninstallComponents(kOpenCV231, kOpenCV231);
            break;
        case kOpenCV242Pair:
            OnUninstallComponents(kOpenCV242, kOpenCV242);
            break;
        case kPairs:
            break;
    }
}

// The decision depends on the other build's status; Abort leaves both builds untouched.
void ovDInstallExtensions::InstallOpenCV2(int row) {
    const int other = OpenCV2OtherRow(row);
    switch (DecideOpenCV2Exclusion(Host(), row, Row(other).status)) {
        case OpenCV2Decision::Abort:
            return;
        case OpenCV2Decision::UninstallOtherThenInstall:
            // The install runs whatever the uninstall's result.
            OnUninstallComponents(other, other);
            break;
        case OpenCV2Decision::Install:
            break;
    }
    // The build together with Python 2.6.6, pywin32, pyserial and numpy.
    OnInstallComponentSet(row == kOpenCV231Row ? kOpenCV231Set : kOpenCV242Set);
}

}  // namespace vx
