// End to end on the demo world: the demo repository served on loopback, a
// fresh machine, and the wizard clicked through the prerequisites, core
// components and extensions pages, installing everything they offer.
#include <QCheckBox>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>

#include "app/installer_sheet.h"
#include "pages/install_core_components.h"
#include "pages/install_extensions.h"
#include "pages/install_prerequisites.h"
#include "pages/install_prerequisites_status.h"
#include "platform/process.h"
#include "sheet_fixture.h"
#include "support/http_server.h"

namespace vx::test {
namespace {

class WizardEndToEndTest : public SheetFixture {
  protected:
    WizardEndToEndTest() {
        const std::string program = BinDir() + "/demo-repository";
        auto process =
            platform::Process::Start(program, {"--out", tree_.path(), "--main", main_.BaseUrl(),
                                               "--secondary", secondary_.BaseUrl(), "--small"});
        int exitCode = -1;
        if (process == nullptr || !process->Wait(120000, &exitCode) || exitCode != 0) {
            ADD_FAILURE() << program << " failed (exit code " << exitCode << ")";
        }
        main_.ServeFolder("", tree_ / "main");
        secondary_.ServeFolder("", tree_ / "secondary");
        setenv("VANTORIX_MAIN_SERVER", main_.BaseUrl().c_str(), 1);
        setenv("VANTORIX_SECONDARY_SERVER", secondary_.BaseUrl().c_str(), 1);
    }
    ~WizardEndToEndTest() override {
        unsetenv("VANTORIX_MAIN_SERVER");
        unsetenv("VANTORIX_SECONDARY_SERVER");
    }

    template <typename Page>
    void ExpectAllInstalled(Page& page, int first, int last) {
        for (int row = first; row <= last; ++row) {
            EXPECT_EQ(page.Row(row).status, "Installed") << page.Row(row).name;
        }
    }

    TempDir tree_;
    TestHttpServer main_;
    TestHttpServer secondary_;
};

TEST_F(WizardEndToEndTest, InstallsPrerequisitesCoreComponentsAndExtensions) {
    Sheet().show();
    Activate(kResources);

    // Resources -> prerequisites (nothing installed yet, so not passed over).
    Sheet().NextButton()->click();
    ASSERT_EQ(Sheet().GetActiveIndex(), kPrerequisites);
    auto& prerequisites = PageAt<ovDInstallPreRequisites>(kPrerequisites);
    EXPECT_EQ(prerequisites.Row(0).status, "Not Installed");

    // Next installs the four runtimes and shows the status page.
    Sheet().NextButton()->click();
    ASSERT_EQ(Sheet().GetActiveIndex(), kPrerequisitesStatus);
    auto& status = PageAt<ovDInstallPreRequisitesStatus>(kPrerequisitesStatus);
    ExpectAllInstalled(status, 0, 3);
    EXPECT_EQ(status.MessageText(), "Please click on the 'Next' button to proceed");
    ASSERT_TRUE(Sheet().NextButton()->isEnabled());

    // Core components: the runtime, then the SDK once it is wanted.
    Sheet().NextButton()->click();
    ASSERT_EQ(Sheet().GetActiveIndex(), kCoreComponents);
    auto& core = PageAt<ovDInstallCoreComponents>(kCoreComponents);
    EXPECT_FALSE(Sheet().NextButton()->isEnabled());
    core.InstallButton(0)->click();
    EXPECT_EQ(core.Row(0).status, "Installed");
    EXPECT_EQ(core.Row(0).progress, "Ok");
    core.SdkCheckBox()->click();
    ASSERT_TRUE(core.InstallButton(1)->isEnabled());
    core.InstallButton(1)->click();
    ExpectAllInstalled(core, 0, 1);
    EXPECT_TRUE(Sheet().m_bInstallSdk);
    EXPECT_EQ(Sheet().CancelButton()->text(), "Finish");
    ASSERT_TRUE(Sheet().NextButton()->isEnabled());

    // Extensions: the OpenCV group brings Python and every package with it;
    // then one OpenCV 2.X build.
    Sheet().NextButton()->click();
    ASSERT_EQ(Sheet().GetActiveIndex(), kExtensions);
    using E = ovDInstallExtensions;
    auto& extensions = PageAt<E>(kExtensions);
    extensions.InstallButton(E::kOpenCV)->click();
    ExpectAllInstalled(extensions, E::kPython, E::kCtypesOpenCV);
    extensions.InstallButton(E::kOpenCV242Pair)->click();
    EXPECT_EQ(extensions.Row(E::kOpenCV242).status, "Installed");
    EXPECT_EQ(extensions.Row(E::kOpenCV231).status, "Not Installed");
    for (E::ButtonPair pair : {E::kPython2D, E::kPython3D, E::kOpenCV, E::kOpenCV242Pair}) {
        EXPECT_FALSE(extensions.InstallButton(pair)->isEnabled()) << pair;
    }
    // The downloads stayed in the cache beside the wizard.
    EXPECT_TRUE(std::filesystem::exists(
        AppFolder() + "/_VantorixInstallData/Extensions/OpenCV/OpenCV2.4.2_bin.zip"));
    for (const std::string& message : MessageTexts()) {
        ADD_FAILURE() << "unexpected message: " << message;
    }
}

}  // namespace
}  // namespace vx::test
