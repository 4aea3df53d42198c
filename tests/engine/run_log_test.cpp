// The run log: entries, appending from several threads, the folder of the
// logs and the number kept, and the message boxes of a logged host.
#include "engine/run_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/scripted_host.h"
#include "support/temp_machine.h"
#include "ui/logged_host.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Splits the text at '\n'. Text after the last newline is dropped, and a '\r' before a newline
// stays in the line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Lists only the direct entries of the folder, files and folders alike, sorted by name.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Expects seven lines in all. These are the first run's start line, the three lines of its single
// entry, its end line, the second run's start line, and one further line from that second run.
TEST(RunLogTest, AppendsStampedEntriesAndIndentsFollowingLines) {
    TempDir dir;
    const std::string path = dir / "sub/run.log";
    {
        RunLog log;
        log.Write("before the log is open: dropped");
        ASSERT_TRUE(log.Open(path, "tool"));
        // Both "\n" and "\r\n" start a new line. The stamp goes only on the first line, and each
        // following line is indented by 27 spaces.
        log.Write("first\nsecond line\r\nthird");
        log.Close();
        log.Write("after the log is closed: dropped");
    }
    {
        RunLog again;  // a second run appends
        ASSERT_TRUE(again.Open(path, "tool"));
    }
    const std::string text = ReadFile(path);
    const auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 7u) << text;
    EXPECT_NE(lines[0].find("tool started (process "), std::string::npos);
    // "YYYY-MM-DD HH:MM:SS.mmm  text"
    EXPECT_EQ(lines[1].substr(4, 1) + lines[1].substr(10, 1) + lines[1].substr(19, 1), "- .");
    EXPECT_EQ(lines[1].substr(23), "  first");
    EXPECT_EQ(lines[2], std::string(27, ' ') + "second line");
    EXPECT_EQ(lines[3], std::string(27, ' ') + "third");
    EXPECT_NE(lines[4].find("tool ended"), std::string::npos);
    EXPECT_NE(lines[5].find("tool started"), std::string::npos);
    EXPECT_EQ(text.find("dropped"), std::string::npos);
}

// Four threads each write 200 entries of 300 characters at the same time. With the start and end
// lines the file must hold 802 whole lines and no mixed ones.
TEST(RunLogTest, EntriesFromSeveralThreadsStayWhole) {
    TempDir dir;
    RunLog log;
    ASSERT_TRUE(log.Open(dir / "run.log", "tool"));
    const std::string payload(300, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                log.Write("thread " + std::to_string(t) + " " + payload);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    log.Close();
    const auto lines = Lines(ReadFile(dir / "run.log"));
    ASSERT_EQ(lines.size(), 2u + 4 * 200);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        // Each entry line is the 23-character stamp, two spaces, "thread N " (9 characters) and
        // the 300-character payload, which makes 334 characters.
        ASSERT_EQ(lines[i].size(), 23u + 2 + 9 + payload.size()) << lines[i];
        ASSERT_EQ(lines[i].substr(lines[i].size() - payload.size()), payload);
    }
}

// The log's folder is an existing file, so Open fails and the log stays closed. OpenNew with an
// empty folder fails too, and a later Write must be accepted and go nowhere.
TEST(RunLogTest, AnUnwritableLogFailsToOpen) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    RunLog log;
    EXPECT_FALSE(log.Open(dir / "file/run.log", "tool"));  // its folder is a file
    EXPECT_FALSE(log.IsOpen());
    EXPECT_FALSE(log.OpenNew("", "tool"));
    log.Write("nowhere");
}

// Starts from 25 old logs. Adding the new one makes 26, and keeping kRunLogsKept (20) removes the
// six oldest. Names that do not match the log pattern, and a folder whose name does, are left
// alone.
TEST(RunLogTest, NewLogsKeepTheNewestTwentyAndTouchNothingElse) {
    TempDir dir;
    const std::string folder = dir / "logs";
    fs::create_directories(folder);
    for (int i = 0; i < 25; ++i) {
        char name[64];
        // The names differ only in the day, from 01 to 25, so sorting by name sorts by age. The
        // oldest survivor is day 07.
        std::snprintf(name, sizeof name, "200001%02d-120000-000-1-old.log", i + 1);
        WriteFile(folder + "/" + name, "old");
    }
    WriteFile(folder + "/notes.log", "not a run log");
    WriteFile(folder + "/19990101-000000-keep.txt", "not a log");
    fs::create_directory(folder + "/19990101-000000-000-folder.log");

    RunLog log;
    ASSERT_TRUE(log.OpenNew(folder, "vantorix sysmgr/x"));
    const std::string own = fs::path(log.Path()).filename().string();
    EXPECT_TRUE(IsRunLogName(own)) << own;
    // The blank and the slash in the tool name both become underscores in the file name.
    EXPECT_NE(own.find("vantorix_sysmgr_x.log"), std::string::npos) << own;

    const auto names = FilesIn(folder);
    std::vector<std::string> logs;
    std::copy_if(names.begin(), names.end(), std::back_inserter(logs), [&](const auto& n) {
        // The folder whose name looks like a log is excluded here, so only real log files are
        // counted.
        return IsRunLogName(n) && fs::is_regular_file(folder + "/" + n);
    });
    ASSERT_EQ(logs.size(), kRunLogsKept);
    EXPECT_EQ(logs.front(), "20000107-120000-000-1-old.log");  // the six oldest went
    EXPECT_EQ(logs.back(), own);
    for (const char* kept :
         {"notes.log", "19990101-000000-keep.txt", "19990101-000000-000-folder.log"}) {
        EXPECT_TRUE(fs::exists(folder + "/" + kept)) << kept;
    }
}

TEST(RunLogTest, DefaultFolderFollowsTheStateHome) {
    // The strings returned by getenv may be invalidated by setenv, so they are copied into
    // std::string before the loop changes the variables.
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string state = savedState ? savedState : "";
    const std::string home = savedHome ? savedHome : "";
    struct Case {
        const char* state;  // nullptr: unset
        const char* home;
        std::string expected;
    };
    // A relative or empty XDG_STATE_HOME is treated like an unset one and falls back to
    // HOME/.local/state. Without HOME as well, the folder is empty.
    for (const Case& c : std::vector<Case>{
             {"/st", "/h", "/st/vantorix/logs"},
             {nullptr, "/h", "/h/.local/state/vantorix/logs"},
             {"relative/state", "/h", "/h/.local/state/vantorix/logs"},
             {"", "/h", "/h/.local/state/vantorix/logs"},
             {nullptr, nullptr, ""},
         }) {
        c.state ? setenv("XDG_STATE_HOME", c.state, 1) : unsetenv("XDG_STATE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(DefaultRunLogFolder(), c.expected)
            << (c.state ? c.state : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    savedState ? setenv("XDG_STATE_HOME", state.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST(RunLogTest, LoggedHostWritesEachMessageWithItsAnswer) {
    TempDir dir;
    // ProcessRunLog returns the process-wide log, and that is the one the logged host writes to.
    RunLog& log = ProcessRunLog();
    ASSERT_TRUE(log.Open(dir / "run.log", "test"));
    ui::LoggedHost<ScriptedHost> host;
    // A question containing "abort" is answered No; the OK box takes its default answer.
    host.AnswerMessage("abort", ui::kIdNo);
    EXPECT_EQ(
        host.MessageBox("Do you want to abort installation?", ui::kAppTitle, ui::Buttons::YesNo),
        ui::kIdNo);
    EXPECT_EQ(host.MessageBox("Download completed", ui::kAppTitle, ui::Buttons::Ok), ui::kIdOk);
    ui::Credentials credentials;
    host.QueueCredentials(ui::Credentials{"operator", "secret-word"});
    EXPECT_TRUE(host.PromptCredentials("http://127.0.0.1:1/x", &credentials));
    log.Close();
    const std::string text = ReadFile(dir / "run.log");
    EXPECT_NE(text.find("  Question: Do you want to abort installation?\n" + std::string(27, ' ') +
                        "-> No\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  Message: Download completed\n" + std::string(27, ' ') + "-> OK\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Credentials asked for http://127.0.0.1:1/x: retry as \"operator\""),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("secret-word"), std::string::npos);
    // The host's own record of the messages is unchanged.
    EXPECT_EQ(host.Messages().size(), 2u);
}

}  // namespace
}  // namespace vx::test
