/*
 * Tests of ComponentRecord's page strings and of HasInstallError. A record built with string
 * pointers writes its name and clears the progress text through them, and a copy writes through
 * the same pointers, so its changes show in the original and in the caller's strings. A record
 * built with null pointers reads empty and drops writes. HasInstallError is checked against its
 * four error texts and near misses.
 */
#include "components/component_record.h"

#include <gtest/gtest.h>

#include "components/install_texts.h"

namespace vx {
namespace {

TEST(ComponentRecordTest, ConstructionWritesNameAndClearsProgressAndCopiesShareThePageStrings) {
    std::string name = "old", status = "Installed", progress = "Failed";
    ComponentRecord record("Python 2.6.6", "http://h/p/python-2.6.6.msi", "python-2.6.6.msi", "",
                           "/app/_VantorixInstallData\\Extensions\\Python2D", true, false, &name,
                           &status, &progress, "Extensions");
    // Construction overwrites the name and empties the progress, but leaves the status as the
    // caller had it.
    EXPECT_EQ(name, "Python 2.6.6");
    EXPECT_EQ(progress, "");
    EXPECT_EQ(status, "Installed");

    ComponentRecord copy = record;
    copy.SetProgressText(InstallProgress::kInstalling);
    copy.SetStatusText(InstallStatus::kNotInstalled);
    EXPECT_EQ(progress, "Installing...");
    EXPECT_EQ(record.ProgressText(), "Installing...");
    EXPECT_EQ(record.StatusText(), "Not Installed");
    EXPECT_EQ(copy.m_strCategory, "Extensions");
    EXPECT_TRUE(copy.m_bMsiPackage);
}

TEST(ComponentRecordTest, RecordWithoutPageStringsIgnoresWrites) {
    ComponentRecord record("X", "u", "f", " ", "d", false, true, nullptr, nullptr, nullptr, "c");
    record.SetStatusText("Installed");
    EXPECT_EQ(record.StatusText(), "");
    EXPECT_EQ(record.ProgressText(), "");
}

TEST(InstallTextsTest, OnlyTheFourErrorStatusesAreErrors) {
    const struct {
        const char* status;
        bool error;
    } cases[] = {{"Installed", false},        {"Not Installed", false},
                 {"Version Mismatch", true},  {"Reinstall Needed", true},
                 {"Multiple Versions", true}, {"Incomplete Module", true},
                 {"version mismatch", false}, {"", false}};
    // The match is exact: the lowercase "version mismatch" and the empty text are not errors.
    for (const auto& c : cases) {
        EXPECT_EQ(HasInstallError(c.status), c.error) << c.status;
    }
}

}  // namespace
}  // namespace vx
