// The core components page: the SDK check box, its question, and the
// completion update that turns Cancel into "Finish".
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "app/installer_sheet.h"
#include "components/detection.h"
#include "components/product_codes.h"
#include "machine_states.h"
#include "pages/component_row.h"
#include "pages/install_core_components.h"
#include "sheet_fixture.h"
#include "ui/host.h"

namespace vx::test {
namespace {

constexpr const char* kQuestion =
    "This will un-install the Vantorix Glimrox SDK.\nDo you want to proceed?";

using CoreComponentsPageTest = SheetFixture;

TEST_F(CoreComponentsPageTest, SdkBoxStartsFromTheInstalledSdk) {
    InstallRuntime();
    InstallSdk();
    auto& page = PageAt<ovDInstallCoreComponents>(kCoreComponents);
    Activate(kCoreComponents);
    EXPECT_TRUE(page.m_bSdkChecked);
    EXPECT_TRUE(page.SdkCheckBox()->isChecked());
    EXPECT_TRUE(Sheet().m_bInstallSdk);
    // Both rows installed: complete.
    EXPECT_EQ(Sheet().CancelButton()->text(), "Finish");
    EXPECT_TRUE(Sheet().NextButton()->isEnabled());
}

TEST_F(CoreComponentsPageTest, WithoutSdkTheBoxIsClearAndTheRuntimeDecides) {
    auto& page = PageAt<ovDInstallCoreComponents>(kCoreComponents);
    Activate(kCoreComponents);
    EXPECT_FALSE(page.SdkCheckBox()->isChecked());
    EXPECT_FALSE(page.InstallButton(1)->isEnabled());
    EXPECT_FALSE(page.UninstallButton(1)->isEnabled());
    // Runtime missing: Back only, "Cancel".
    EXPECT_EQ(Sheet().CancelButton()->text(), "Cancel");
    EXPECT_FALSE(Sheet().NextButton()->isEnabled());
    EXPECT_TRUE(Sheet().BackButton()->isEnabled());

    // With the runtime installed and the box clear, the page is complete
    // although the SDK is absent.
    InstallRuntime();
    Activate(kCoreComponents);
    EXPECT_EQ(Sheet().CancelButton()->text(), "Finish");
    EXPECT_TRUE(Sheet().NextButton()->isEnabled());

    // Ticking the box wants the SDK too: no longer complete.
    page.SdkCheckBox()->click();
    EXPECT_TRUE(page.m_bSdkChecked);
    EXPECT_TRUE(Sheet().m_bInstallSdk);
    EXPECT_TRUE(page.InstallButton(1)->isEnabled());
    EXPECT_EQ(Sheet().CancelButton()->text(), "Cancel");
    EXPECT_FALSE(Sheet().NextButton()->isEnabled());
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(CoreComponentsPageTest, ClearingTheBoxWithoutSdkAsksNothing) {
    InstallRuntime();
    auto& page = PageAt<ovDInstallCoreComponents>(kCoreComponents);
    Activate(kCoreComponents);
    page.SdkCheckBox()->click();
    page.SdkCheckBox()->click();
    EXPECT_FALSE(page.m_bSdkChecked);
    EXPECT_FALSE(Sheet().m_bInstallSdk);
    EXPECT_FALSE(page.InstallButton(1)->isEnabled());
    EXPECT_FALSE(page.UninstallButton(1)->isEnabled());
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(CoreComponentsPageTest, ClearingTheBoxAnsweredNoKeepsTheSdk) {
    InstallRuntime();
    InstallSdk();
    AnswerMessage(kQuestion, ui::kIdNo);
    auto& page = PageAt<ovDInstallCoreComponents>(kCoreComponents);
    Activate(kCoreComponents);
    page.SdkCheckBox()->click();
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], kQuestion);
    EXPECT_TRUE(page.m_bSdkChecked);
    EXPECT_TRUE(page.SdkCheckBox()->isChecked());
    EXPECT_TRUE(Sheet().m_bInstallSdk);
    EXPECT_TRUE(IsProductInstalled(MakerCodes().sdk));
    EXPECT_EQ(page.Row(1).progress, "");
}

TEST_F(CoreComponentsPageTest, ClearingTheBoxAnsweredYesUninstallsTheSdk) {
    InstallRuntime();
    InstallSdk();
    AnswerMessage(kQuestion, ui::kIdYes);
    auto& page = PageAt<ovDInstallCoreComponents>(kCoreComponents);
    Activate(kCoreComponents);
    page.SdkCheckBox()->click();
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts()[0], kQuestion);
    EXPECT_FALSE(page.m_bSdkChecked);
    EXPECT_FALSE(Sheet().m_bInstallSdk);
    // The uninstall ran for the SDK row alone.
    EXPECT_EQ(page.Row(1).progress, "Ok");
    EXPECT_EQ(page.Row(1).status, "Not Installed");
    EXPECT_EQ(page.Row(0).progress, "");
    EXPECT_FALSE(IsProductInstalled(MakerCodes().sdk));
    EXPECT_FALSE(page.InstallButton(1)->isEnabled());
    EXPECT_FALSE(page.UninstallButton(1)->isEnabled());
}

TEST_F(CoreComponentsPageTest, TheTwoRowsLineUpAroundTheCheckBox) {
    // Only the SDK row has a check box in front of it; the runtime row keeps
    // the same room, so names, statuses and progress texts stand in columns.
    auto& page = PageAt<ovDInstallCoreComponents>(kCoreComponents);
    Sheet().show();
    Activate(kCoreComponents);
    QCoreApplication::processEvents();
    auto x = [&page](const QLabel* label) { return label->mapTo(&page, QPoint()).x(); };
    EXPECT_EQ(x(page.Row(0).nameLabel), x(page.Row(1).nameLabel));
    EXPECT_EQ(x(page.Row(0).statusLabel), x(page.Row(1).statusLabel));
    EXPECT_EQ(x(page.Row(0).progressLabel), x(page.Row(1).progressLabel));
    EXPECT_LT(page.SdkCheckBox()->mapTo(&page, QPoint()).x(), x(page.Row(1).nameLabel));
}

}  // namespace
}  // namespace vx::test
