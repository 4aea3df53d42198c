// The button-state rules of the component pages, as tables over the status
// texts the rows show.
#include <QCheckBox>
#include <QPushButton>

#include <string>
#include <vector>

#include "pages/install_camera_drivers.h"
#include "pages/install_core_components.h"
#include "pages/install_extensions.h"
#include "pages/install_modules.h"
#include "pages/install_prerequisites.h"
#include "pages/install_utilities.h"
#include "sheet_fixture.h"

namespace vx::test {
namespace {

// The status texts a row can show; the tables below use these short names.
constexpr const char* kI = "Installed";
constexpr const char* kN = "Not Installed";
constexpr const char* kVM = "Version Mismatch";
constexpr const char* kRN = "Reinstall Needed";
constexpr const char* kMV = "Multiple Versions";
constexpr const char* kIM = "Incomplete Module";

using ButtonPageTest = GuiFixture;

// Requires exactly one status per row. An ASSERT failure returns from this helper only, not from
// the test. The texts are written into the rows, then RefreshControls recomputes the buttons from
// them.
template <typename Page>
void SetStatuses(Page& page, const std::vector<const char*>& statuses) {
    ASSERT_EQ(static_cast<int>(statuses.size()), page.RowCount());
    for (int i = 0; i < page.RowCount(); ++i) {
        page.Row(i).status = statuses[static_cast<std::size_t>(i)];
    }
    page.RefreshControls();
}

// Joins the statuses for the trace message: {kI, kN} gives "Installed | Not Installed".
std::string Describe(const std::vector<const char*>& statuses) {
    std::string text;
    for (const char* s : statuses) {
        text += std::string(text.empty() ? "" : " | ") + s;
    }
    return text;
}

// Each row's Uninstall is enabled unless its text is exactly "Not Installed". The compare is
// case-sensitive, so "not installed" enables, and so does an empty text. Rows 2 and 3 never affect
// these two buttons.
TEST_F(ButtonPageTest, PrerequisitesUninstallFollowsRowsOneAndTwo) {
    struct Case {
        std::vector<const char*> statuses;
        bool uninstall1, uninstall2;
    };
    const Case cases[] = {
        {{kN, kN, kN, kN}, false, false},
        {{kI, kN, kI, kI}, true, false},
        {{kN, kI, kN, kN}, false, true},
        // Every text but "Not Installed" enables, a failure or mismatch too.
        {{kVM, kMV, kN, kN}, true, true},
        {{"", "not installed", kI, kI}, true, true},
    };
    ovDInstallPreRequisites page("prerequisites");
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.statuses));
        SetStatuses(page, c.statuses);
        EXPECT_EQ(page.UninstallButton(0)->isEnabled(), c.uninstall1);
        EXPECT_EQ(page.UninstallButton(1)->isEnabled(), c.uninstall2);
    }
}

// Row 0 (runtime) enables Install unless it is "Installed" and Uninstall unless it is "Not
// Installed", whatever the SDK choice. Row 1 (SDK) follows the same rule only while the SDK is
// checked; unchecked, both of its buttons are off.
TEST_F(ButtonPageTest, CoreComponentsFollowStatusesAndSdkChoice) {
    struct Case {
        const char* runtime;
        const char* sdk;
        bool sdkChecked;
        bool install1, uninstall1, install2, uninstall2;
    };
    const Case cases[] = {
        {kI, kI, true, false, true, false, true},   {kN, kN, true, true, false, true, false},
        {kI, kN, false, false, true, false, false}, {kI, kI, false, false, true, false, false},
        {kVM, kVM, true, true, true, true, true},   {kN, kVM, false, true, false, false, false},
    };
    ovDInstallCoreComponents page("core");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.runtime) + " | " + c.sdk + (c.sdkChecked ? " | SDK" : ""));
        // Set before SetStatuses, so the refresh inside it reads the current choice.
        page.m_bSdkChecked = c.sdkChecked;
        SetStatuses(page, {c.runtime, c.sdk});
        EXPECT_EQ(page.InstallButton(0)->isEnabled(), c.install1);
        EXPECT_EQ(page.UninstallButton(0)->isEnabled(), c.uninstall1);
        EXPECT_EQ(page.InstallButton(1)->isEnabled(), c.install2);
        EXPECT_EQ(page.UninstallButton(1)->isEnabled(), c.uninstall2);
    }
}

// With all rows "Installed" only the Uninstall buttons are enabled, and with all "Not Installed"
// only the Install buttons. The mixed cases check that one row's text can decide a whole pair.
TEST_F(ButtonPageTest, ExtensionsGroupsAndOpenCV2RowsFollowTheirRows) {
    using E = ovDInstallExtensions;
    struct Case {
        std::vector<const char*> statuses;  // rows 0-8
        // Install, Uninstall of: 2D, 3D, OpenCV, OpenCV 2.3.1, OpenCV 2.4.2
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {{kI, kI, kI, kI, kI, kI, kI, kI, kI},
         {false, true, false, true, false, true, false, true, false, true}},
        {{kN, kN, kN, kN, kN, kN, kN, kN, kN},
         {true, false, true, false, true, false, true, false, true, false}},
        // One row of a group decides for the whole group.
        {{kI, kN, kI, kVM, kI, kN, kN, kIM, kN},
         {true, true, true, true, true, false, true, true, true, false}},
        {{kN, kN, kRN, kI, kI, kI, kI, kN, kI},
         {true, true, false, true, false, true, true, false, false, true}},
        {{kMV, kI, kI, kN, kN, kI, kN, kN, kN},
         {true, true, true, false, true, true, true, false, true, false}},
    };
    E page("extensions");
    // Listed in the column order of `expected`: entry 2i is the Install of pairs[i] and entry 2i+1
    // its Uninstall.
    const E::ButtonPair pairs[] = {E::kPython2D, E::kPython3D, E::kOpenCV, E::kOpenCV231Pair,
                                   E::kOpenCV242Pair};
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.statuses));
        SetStatuses(page, c.statuses);
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE("button pair " + std::to_string(i));
            EXPECT_EQ(page.InstallButton(pairs[i])->isEnabled(), c.expected[2 * i]);
            EXPECT_EQ(page.UninstallButton(pairs[i])->isEnabled(), c.expected[2 * i + 1]);
        }
    }
}

// Modules, utilities and camera drivers: one "Install" and one "Uninstall"
// or "Remove" per row, each row for itself.
struct RowCase {
    const char* status;
    bool install;
    bool uninstall;
};
// The per-row rule: Install is off only for "Installed", Uninstall or Remove is off only for "Not
// Installed", and every other text enables both.
const RowCase kRowCases[] = {
    {kI, false, true}, {kN, true, false}, {kVM, true, true},
    {kRN, true, true}, {kMV, true, true}, {kIM, true, true},
};

TEST_F(ButtonPageTest, ModulesRowsAndChange) {
    ovDInstallModules page("modules");
    for (const RowCase& ipp : kRowCases) {
        // The second row runs only through "Installed" and "Not Installed", so each of the six
        // first-row texts meets both of them, twelve combinations in all. Change is enabled in
        // every one.
        for (const RowCase& bionic : {kRowCases[0], kRowCases[1]}) {
            SCOPED_TRACE(std::string(ipp.status) + " | " + bionic.status);
            SetStatuses(page, {ipp.status, bionic.status});
            EXPECT_EQ(page.InstallButton(0)->isEnabled(), ipp.install);
            EXPECT_EQ(page.RemoveButton(0)->isEnabled(), ipp.uninstall);
            EXPECT_EQ(page.InstallButton(1)->isEnabled(), bionic.install);
            EXPECT_EQ(page.RemoveButton(1)->isEnabled(), bionic.uninstall);
            EXPECT_TRUE(page.ChangeButton()->isEnabled());
        }
    }
}

TEST_F(ButtonPageTest, UtilitiesRows) {
    // Rows 0 and 1 are checked once with fixed texts. Row 2 then runs through every case while the
    // first two rows stay fixed.
    ovDInstallUtilities page("utilities");
    // TightVNC installed, watchdog missing: the watchdog's Install and
    // TightVNC's Uninstall only.
    SetStatuses(page, {kN, kI, kN});
    EXPECT_TRUE(page.InstallButton(0)->isEnabled());
    EXPECT_FALSE(page.UninstallButton(0)->isEnabled());
    EXPECT_FALSE(page.InstallButton(1)->isEnabled());
    EXPECT_TRUE(page.UninstallButton(1)->isEnabled());
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(c.status);
        SetStatuses(page, {kI, kN, c.status});
        EXPECT_EQ(page.InstallButton(2)->isEnabled(), c.install);
        EXPECT_EQ(page.UninstallButton(2)->isEnabled(), c.uninstall);
    }
}

TEST_F(ButtonPageTest, CameraDriverRow) {
    // A single row, so its buttons are fetched without an index.
    ovDInstallCameraDrivers page("camera drivers");
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(c.status);
        SetStatuses(page, {c.status});
        EXPECT_EQ(page.InstallButton()->isEnabled(), c.install);
        EXPECT_EQ(page.RemoveButton()->isEnabled(), c.uninstall);
    }
}

}  // namespace
}  // namespace vx::test
