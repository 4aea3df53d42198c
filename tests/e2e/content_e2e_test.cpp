// End to end: the online content of the demo repository through
// vantorix-sysmgr: the readme as text, the tutorials installed and removed
// in the machine's documents folder, the resources in their columns, and
// the cached copies once the servers are gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <regex>

#include "demo_world.h"
#include "repository.h"

namespace vx::test {
namespace {

class ContentEndToEndTest : public ::testing::Test {
  protected:
    // The server starts before the repository is written because the options carry its URLs. repo_
    // is declared before server_, so its path exists here.
    ContentEndToEndTest() : server_(std::make_unique<DemoServer>(repo_.path())) {
        demo::RepositoryOptions o;
        o.outputFolder = repo_.path();
        o.mainServer = server_->mainUrl();
        o.secondaryServer = server_->secondaryUrl();
        o.installer = BinDir() + "/demo-server";
        demo::WriteRepository(demo::Repository(o));
        // VANTORIX_SHELL_OPEN is set to /bin/true, which exits 0 and opens nothing.
        SetDemoWorldEnvironment(machine_.root(), *server_, {{"VANTORIX_SHELL_OPEN", "/bin/true"}});
    }
    // The variables are cleared so later tests in the process do not inherit them.
    ~ContentEndToEndTest() override { ClearDemoWorldEnvironment(); }

    // Runs vantorix-sysmgr; its exit code, with standard output and error.
    int Sysmgr(std::vector<std::string> args, std::string* output) {
        // Every call uses the same app folder, so the cache written by earlier calls is there
        // after the servers are gone.
        args.insert(args.begin(), {"--app-folder", app_.path()});
        const std::string out = scratch_ / "sysmgr.out";
        const int rc = RunCapturing(BinDir() + "/vantorix-sysmgr", args, out);
        *output = ReadFile(out);
        return rc;
    }

    // caption -> status from "tutorials --json", and the row count per tab.
    void Tutorials(std::map<std::string, std::string>* status, std::map<std::string, int>* rows) {
        std::string json;
        ASSERT_EQ(Sysmgr({"tutorials", "--json"}, &json), 0) << json;
        // The patterns expect the exact key order and spacing of the output. A rows array is cut
        // at its first ']'.
        const std::regex tab(R"re(\{"tab": "([^"]*)", "rows": \[([^\]]*)\]\})re");
        const std::regex row(R"re(\{"caption": "([^"]*)", "status": "([^"]*)"\})re");
        for (auto t = std::sregex_iterator(json.begin(), json.end(), tab);
             t != std::sregex_iterator(); ++t) {
            const std::string body = (*t)[2];
            int count = 0;
            for (auto r = std::sregex_iterator(body.begin(), body.end(), row);
                 r != std::sregex_iterator(); ++r, ++count) {
                (*status)[(*r)[1]] = (*r)[2];
            }
            (*rows)[(*t)[1]] = count;
        }
    }

    TempDir repo_;
    TempDir app_;
    TempDir scratch_;
    TempMachine machine_;
    std::unique_ptr<DemoServer> server_;
};

TEST_F(ContentEndToEndTest, ReadmeTutorialsAndResources) {
    std::string text;
    ASSERT_EQ(Sysmgr({"readme"}, &text), 0) << text;
    EXPECT_NE(text.find("\nWhat the wizard installs\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\xE2\x80\xA2\tPrerequisites: the C++ runtime"), std::string::npos);
    EXPECT_NE(text.find("M\xC3\xBCnchen"), std::string::npos);
    EXPECT_EQ(text.find("\\"), std::string::npos);  // no RTF left in the text

    std::map<std::string, std::string> status;
    std::map<std::string, int> rows;
    Tutorials(&status, &rows);
    // Tab names keep the leading space they have in the output.
    EXPECT_EQ(rows[" Getting Started"], 2);
    // The catalog has nine entries, but only eight are shown; the next line checks that "Sample:
    // Tablet Count" is the one missing.
    EXPECT_EQ(rows[" Sample Inspections"], 8);  // nine in the catalog
    EXPECT_EQ(status.count("Sample: Tablet Count"), 0u);
    EXPECT_EQ(status["Calibrating a Camera"], "Not Installed");

    // The document of this tutorial lies in a sub-folder of its archive.
    ASSERT_EQ(Sysmgr({"tutorials", "install", "Calibrating a Camera"}, &text), 0) << text;
    const std::string tutorials = machine_ / "Users/User/Documents/Vantorix 9.3/Tutorials/";
    EXPECT_FALSE(ReadFile(tutorials + "Calibration/Docs/Calibration.pdf").empty());
    // Without "Name" the caption is the folder.
    ASSERT_EQ(Sysmgr({"tutorials", "install", "Verifying Labels with Tagrix"}, &text), 0) << text;
    EXPECT_FALSE(
        ReadFile(tutorials + "Verifying Labels with Tagrix/LabelVerification.pdf").empty());
    // Succeeds because the opener is /bin/true.
    ASSERT_EQ(Sysmgr({"tutorials", "pdf", "Calibrating a Camera"}, &text), 0) << text;
    status.clear();
    Tutorials(&status, &rows);
    EXPECT_EQ(status["Calibrating a Camera"], "Installed");
    EXPECT_EQ(status["Verifying Labels with Tagrix"], "Installed");
    ASSERT_EQ(Sysmgr({"tutorials", "remove", "Calibrating a Camera"}, &text), 0) << text;
    // After remove the document reads back empty.
    EXPECT_TRUE(ReadFile(tutorials + "Calibration/Docs/Calibration.pdf").empty());
    // An unknown caption makes sysmgr exit with a non-zero code.
    EXPECT_NE(Sysmgr({"tutorials", "install", "No Such Tutorial"}, &text), 0);

    ASSERT_EQ(Sysmgr({"resources", "--json"}, &text), 0) << text;
    const std::regex notes(
        R"re(\{"tab": " Application Notes", "left": \[([^\]]*)\], "right": \[([^\]]*)\]\})re");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, notes)) << text;
    const std::string left = match[1];
    const std::regex name("\"name\"");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(left.begin(), left.end(), name), std::sregex_iterator()),
        10);
    EXPECT_NE(std::string(match[2]).find("Notes Overview (PDF)"), std::string::npos);
    ASSERT_EQ(Sysmgr({"resources", "open", "Runtime Modules (PDF)"}, &text), 0) << text;
    // Opening a resource first downloads it into the app folder's resources cache.
    EXPECT_FALSE(ReadFile(app_ / "_VantorixInstallData/Resources/Runtime_Modules.pdf").empty());

    // The servers gone: the cached copies are used.
    server_.reset();
    ASSERT_EQ(Sysmgr({"readme"}, &text), 0) << text;
    EXPECT_NE(text.find("\nWhat the wizard installs\n"), std::string::npos);
    ASSERT_EQ(Sysmgr({"tutorials"}, &text), 0) << text;
    EXPECT_NE(text.find("[ Sample Inspections]"), std::string::npos);
}

TEST_F(ContentEndToEndTest, WithoutServerAndCacheTheListsAreNotAvailable) {
    // app_ is new for each test, so there is no cache to fall back on.
    server_.reset();
    std::string text;
    EXPECT_EQ(Sysmgr({"tutorials"}, &text), 1);
    EXPECT_NE(text.find("Error: Unable to get the list of tutorials from the server.\nPlease try "
                        "again."),
              std::string::npos)
        << text;
    EXPECT_EQ(Sysmgr({"resources"}, &text), 1);
    EXPECT_NE(text.find("Error: Unable to get the list of resources from the server."),
              std::string::npos);
    EXPECT_EQ(Sysmgr({"readme"}, &text), 1);
    EXPECT_NE(text.find("Error: Unable to get the 'Readme Notes' from the server."),
              std::string::npos);
}

}  // namespace
}  // namespace vx::test
