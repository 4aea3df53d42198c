// A link's click: web addresses go to the shell, documents are downloaded
// into the resources cache once and opened from there, and every failure
// ends with the shell's error text.
#include "content/open_link.h"

#include <gtest/gtest.h>

#include "support/http_server.h"
#include "support/scripted_host.h"
#include "support/shell_opener.h"
#include "support/temp_machine.h"

namespace vx::content {
namespace {

// App is the app folder inside the temporary machine; Cached gives the file's place in its
// resources cache.
class OpenLinkTest : public ::testing::Test {
  protected:
    std::string App() const { return machine_ / "app"; }
    std::string Cached(const std::string& file) const {
        return App() + "/_VantorixInstallData/Resources/" + file;
    }

    test::TempMachine machine_;
    test::TempDir dir_;
    test::TestHttpServer server_;
    test::ScriptedHost host_;
};

// ShellOpener records what the shell was asked to open; each recorded entry starts with the target
// followed by '|'.
TEST_F(OpenLinkTest, WebAddressGoesToTheShellWithoutDownload) {
    test::ShellOpener opener(dir_.path());
    const std::string url = server_.Url("/web/support.htm");
    // ClickLink returns 1 when the shell opened the target and -1 on failure.
    EXPECT_EQ(ClickLink(host_, App(), url, "Support"), 1);
    EXPECT_EQ(opener.Opened(1).at(0).substr(0, url.size() + 1), url + "|");
    // An address goes to the shell unchanged: no request, no dialog, no message.
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(host_.DialogsRun().empty());
    EXPECT_TRUE(host_.MessageTexts().empty());
}

TEST_F(OpenLinkTest, DocumentIsDownloadedOnceThenOpenedFromTheCache) {
    test::ShellOpener opener(dir_.path());
    // The .PDF ending matches regardless of case; the cached file keeps the name from the URL,
    // case included.
    server_.Route("/docs/Guide.PDF", {200, {}, "%PDF-1.4 guide"});
    const std::string url = server_.Url("/docs/Guide.PDF");
    ASSERT_EQ(ClickLink(host_, App(), url, "Guide"), 1);
    EXPECT_EQ(test::ReadFile(Cached("Guide.PDF")), "%PDF-1.4 guide");
    EXPECT_EQ(opener.Opened(1).at(0).substr(0, Cached("Guide.PDF").size() + 1),
              Cached("Guide.PDF") + "|");
    // The second click finds the cached file, so the server still sees only one request and the
    // shell opens the cached copy again.
    ASSERT_EQ(ClickLink(host_, App(), url, "Guide"), 1);
    EXPECT_EQ(server_.RequestCount("/docs/Guide.PDF"), 1);
    const auto opened = opener.Opened(2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].substr(0, Cached("Guide.PDF").size()), Cached("Guide.PDF"));
    EXPECT_TRUE(host_.MessageTexts().empty());
}

// The query part means the target no longer ends in ".pdf", so it goes straight to the shell
// without a download.
TEST_F(OpenLinkTest, DocumentWithQueryPartIsAnAddress) {
    test::ShellOpener opener(dir_.path());
    const std::string url = server_.Url("/docs/Guide.pdf?lang=en");
    EXPECT_EQ(ClickLink(host_, App(), url, "Guide"), 1);
    EXPECT_EQ(opener.Opened(1).size(), 1u);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(OpenLinkTest, FailuresEndWithTheOpenMessage) {
    server_.Route("/docs/gone.pdf", {404, {}, "missing"});
    struct Case {
        const char* name;
        std::string target;
        test::ShellOpener::Mode opener;
        std::vector<std::string> messages;  // in order; the last is the open message
    };
    const std::string prefix = kOpenLinkPrefix;
    // A target the resource name cannot be parsed from ends with code -1, a failed download with
    // -2, and a missing program with the text for code 31.
    const Case cases[] = {
        {"no separator",
         "Guide.pdf",
         test::ShellOpener::Recording,
         {kResourceParseMessage, prefix + "Unknown Error (-1) occurred."}},
        {"download fails",
         server_.Url("/docs/gone.pdf"),
         test::ShellOpener::Recording,
         {prefix + "Unknown Error (-2) occurred."}},
        {"no program for the address",
         "http://127.0.0.1:9/page.htm",
         test::ShellOpener::Unavailable,
         {prefix + "There is no application associated\nwith the given filename extension."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHost host;
        test::ShellOpener opener(dir_.path(), c.opener);
        // Each case gets its own host, so its messages can be compared by themselves.
        EXPECT_EQ(ClickLink(host, App(), c.target, "Doc"), -1);
        const auto all = host.MessageTexts();
        ASSERT_GE(all.size(), c.messages.size());
        // The messages of the click end with the expected ones.
        EXPECT_TRUE(std::equal(c.messages.rbegin(), c.messages.rend(), all.rbegin())) << all.back();
    }
    // The failed download leaves no content in the cache.
    EXPECT_EQ(test::ReadFile(Cached("gone.pdf")), "");
}

// OpenLink also hands back the shell's code; here the document is still downloaded before the open
// fails.
TEST_F(OpenLinkTest, DocumentOpenedWithoutProgramGivesCode31) {
    test::ShellOpener opener(dir_.path(), test::ShellOpener::Unavailable);
    server_.Route("/docs/a.pdf", {200, {}, "%PDF"});
    int code = 0;
    EXPECT_EQ(OpenLink(host_, App(), server_.Url("/docs/a.pdf"), "A", &code), -1);
    EXPECT_EQ(code, 31);
    EXPECT_EQ(test::ReadFile(Cached("a.pdf")), "%PDF");
}

// Known shell codes map to fixed texts; any other code, negative ones included, gives "Unknown
// Error (code) occurred.".
TEST(ShellErrorTexts, Table) {
    const std::pair<int, const char*> table[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30,
         "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
         "being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {-3, "Unknown Error (-3) occurred."},
        {4, "Unknown Error (4) occurred."},
    };
    for (const auto& [code, text] : table) {
        EXPECT_EQ(ShellErrorText(code), text) << code;
    }
}

// A target is a document only when its last four characters are ".pdf", ignoring case; shorter
// strings never are.
TEST(DocumentTargets, LastFourCharactersWithoutCase) {
    EXPECT_TRUE(IsDocumentTarget("http://h/a.pdf"));
    EXPECT_TRUE(IsDocumentTarget("http://h/a.PdF"));
    EXPECT_TRUE(IsDocumentTarget(".pdf"));
    EXPECT_FALSE(IsDocumentTarget("pdf"));
    EXPECT_FALSE(IsDocumentTarget("http://h/a.pdf?x=1"));
    EXPECT_FALSE(IsDocumentTarget("http://h/a.pdfx"));
}

}  // namespace
}  // namespace vx::content
