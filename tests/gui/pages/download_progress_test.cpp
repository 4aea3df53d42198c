// Components installed through the real download-and-install window from a
// loopback server: the progress column moves while the installation runs,
// and the abort question answered No lets it go on, Yes stops it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/installer_sheet.h"
#include "controls/download_install_window.h"
#include "machine_states.h"
#include "pages/install_prerequisites.h"
#include "pages/install_prerequisites_status.h"
#include "sheet_fixture.h"
#include "support/http_server.h"
#include "ui/host.h"

namespace vx::test {
namespace {

// Every route the tests register sits under this folder, and the abort test counts its requests
// against the same prefix.
constexpr const char* kFolder = "/vantorix/files/VantorixPreRequisites/";
// The scripted No or Yes is registered under this exact text, and both abort tests compare the
// first message shown against it.
constexpr const char* kAbortQuestion =
    "Do you want to abort installation of the selected components?";

// Points the wizard's main server at a loopback server for the fixture's whole life, so each
// prerequisite download is answered by the routes a test registers with Offer.
class DownloadProgressTest : public SheetFixture {
  protected:
    DownloadProgressTest() {
        // The overwrite flag 1 replaces a value left in the process environment; the destructor
        // removes it so later fixtures do not reach this server after it is gone.
        setenv("VANTORIX_MAIN_SERVER", server_.BaseUrl().c_str(), 1);
        // .NET 2.0 is there, Windows Installer 3.1 comes with the machine;
        // both runtimes are missing.
        SetMachineDword("SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727", "Install", 1);
    }
    ~DownloadProgressTest() override { unsetenv("VANTORIX_MAIN_SERVER"); }

    std::string Installer(const char* code, const char* name, double seconds) const {
        return StandInInstaller(machine_.root(), code, name, seconds);
    }
    void Offer(const char* file, HttpAnswer answer) {
        server_.Route(std::string(kFolder) + file, std::move(answer));
    }
    // Both runtimes get the same run time, but only the VC++ 2005 answer carries the stall
    // settings, so a stall holds the first download window open while the second download has not
    // started.
    void OfferBothRuntimes(double seconds, std::size_t stallAfter = 0, unsigned stallMs = 0) {
        HttpAnswer vc2005{200,
                          {},
                          Installer("{7299052b-02a4-4627-81f2-1818da5d550d}",
                                    "Microsoft Visual C++ 2005 Redistributable", seconds)};
        vc2005.stallAfter = stallAfter;
        vc2005.stallMs = stallMs;
        Offer("vc2005sp1 - redist_x86.exe", vc2005);
        Offer("vc2008sp1 - redist_x86.exe",
              {200,
               {},
               Installer("{9A25302D-30C0-39D9-BD6F-21E6EC160475}",
                         "Microsoft Visual C++ 2008 Redistributable", seconds)});
    }

    // The texts a label showed, in order, while the wizard worked in its
    // modal windows.
    struct Watch {
        std::vector<std::string> texts;
        void See(const QString& text) {
            // Repeated samples are folded, so polling every 50 ms records each change once:
            // samples Pending, Pending, Installing..., Ok give three entries.
            if (texts.empty() || texts.back() != text.toStdString()) {
                texts.push_back(text.toStdString());
            }
        }
    };

    TestHttpServer server_;
};

// True when want appears in seen in this order (other texts may stand between).
bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& want) {
    // Greedy subsequence match: seen [Pending, Installing..., Ok] with want [Installing..., Ok]
    // moves next to 2 and returns true; an empty want is always true.
    std::size_t next = 0;
    for (const std::string& text : seen) {
        if (next < want.size() && text == want[next]) {
            ++next;
        }
    }
    return next == want.size();
}

// Used only in failure messages, e.g. {"Pending", "Ok"} becomes "[Pending][Ok]".
std::string Join(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) {
        all += "[" + t + "]";
    }
    return all;
}

TEST_F(DownloadProgressTest, ProgressColumnMovesWhileTheRangeInstalls) {
    // At 2.6 s per installer, the 50 ms poll gets dozens of chances to catch "Installing..." on
    // each row.
    OfferBothRuntimes(2.6);
    auto& page = PageAt<ovDInstallPreRequisites>(kPrerequisites);
    Activate(kPrerequisites);
    Watch first, second;
    QTimer poll;
    // The timer fires while click() below has not returned yet, because the wizard's modal windows
    // keep processing events during the installation.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        first.See(page.Row(0).progressLabel->text());
        second.See(page.Row(1).progressLabel->text());
    });
    poll.start(50);
    Sheet().NextButton()->click();
    poll.stop();
    // One last read after the timer stops catches a change made after its final tick.
    first.See(page.Row(0).progressLabel->text());
    second.See(page.Row(1).progressLabel->text());

    EXPECT_TRUE(InOrder(first.texts, {"Installing...", "Ok"})) << Join(first.texts);
    // Row 1 must read Pending first, since the range installs row 0 before it.
    EXPECT_TRUE(InOrder(second.texts, {"Pending", "Installing...", "Ok"})) << Join(second.texts);
    EXPECT_EQ(page.Row(2).progress, "Ok");
    EXPECT_EQ(page.Row(3).progress, "Ok");
    EXPECT_EQ(Sheet().GetActiveIndex(), kPrerequisitesStatus);
    auto& status = PageAt<ovDInstallPreRequisitesStatus>(kPrerequisitesStatus);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(status.Row(row).status, "Installed") << row;
    }
    EXPECT_EQ(status.MessageText(), "Please click on the 'Next' button to proceed");
    EXPECT_TRUE(Sheet().NextButton()->isEnabled());
    // The streamed front() is evaluated only when the expectation fails, that is when the list is
    // not empty.
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
}

// Clicks "Abort" once in the first download window that shows up.
class AbortClicker {
  public:
    // qobject_cast yields null for any other modal window, such as the abort question, so only a
    // download window gets clicked; clicked_ stops a second click when the window stays open after
    // No.
    AbortClicker() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* window = qobject_cast<DDownloadAndInstallComponentWindow*>(
                QApplication::activeModalWidget());
            if (window != nullptr && !clicked_ && window->isVisible()) {
                clicked_ = true;
                window->AbortButton()->click();
            }
        });
        timer_.start(100);
    }
    bool clicked() const { return clicked_; }

  private:
    QTimer timer_;
    bool clicked_ = false;
};

TEST_F(DownloadProgressTest, AbortAnsweredNoLetsTheDownloadGoOn) {
    // The stall keeps the VC++ 2005 download window up well past the clicker's 100 ms tick, while
    // the installers themselves take only 0.1 s.
    OfferBothRuntimes(0.1, 64, 1500);
    AnswerMessage(kAbortQuestion, ui::kIdNo);
    auto& page = PageAt<ovDInstallPreRequisites>(kPrerequisites);
    Activate(kPrerequisites);
    AbortClicker clicker;
    Sheet().NextButton()->click();
    EXPECT_TRUE(clicker.clicked());
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], kAbortQuestion);
    EXPECT_EQ(page.Row(0).progress, "Ok");
    EXPECT_EQ(page.Row(1).progress, "Ok");
    EXPECT_EQ(page.Row(0).status, "Installed");
}

TEST_F(DownloadProgressTest, AbortAnsweredYesStopsTheRange) {
    // With Yes the range must stop at row 0: it ends Failed, row 1 never leaves Pending, and the
    // VC++ 2008 file is never requested.
    OfferBothRuntimes(0.1, 64, 3000);
    AnswerMessage(kAbortQuestion, ui::kIdYes);
    auto& page = PageAt<ovDInstallPreRequisites>(kPrerequisites);
    Activate(kPrerequisites);
    AbortClicker clicker;
    Sheet().NextButton()->click();
    EXPECT_TRUE(clicker.clicked());
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts()[0], kAbortQuestion);
    EXPECT_EQ(page.Row(0).progress, "Failed");
    EXPECT_EQ(page.Row(1).progress, "Pending");
    EXPECT_EQ(page.Row(0).status, "Not Installed");
    // The wizard still goes on to the status page, which refuses Next.
    EXPECT_EQ(Sheet().GetActiveIndex(), kPrerequisitesStatus);
    EXPECT_FALSE(Sheet().NextButton()->isEnabled());
    // Zero requests shows that the abort ended the range before the second download began.
    EXPECT_EQ(server_.RequestCount(std::string(kFolder) + "vc2008sp1 - redist_x86.exe"), 0);
}

}  // namespace
}  // namespace vx::test
