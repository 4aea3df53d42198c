#pragma once
// Shared pieces of the engine tests: a machine, a loopback server, a
// scripted host, a download folder, and installer scripts that record how
// they were started.
#include <sys/stat.h>

#include <string>

#include "components/component_record.h"
#include "support/http_server.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"

namespace vx::test {

class EngineFixture {
  protected:
    EngineFixture() { WriteFile(Native(Folder()) + "/.keep", ""); }

    // The download folder as the pages write it: application folder, then
    // backslash-separated cache folders.
    std::string Folder() const { return machine_ / "app/_VantorixInstallData\\Prerequisites"; }
    std::string Native(const std::string& path) const {
        std::string native = path;
        for (char& c : native) {
            if (c == '\\') {
                c = '/';
            }
        }
        return native;
    }
    std::string Target(const std::string& file) const { return Native(Folder() + "/" + file); }

    ComponentRecord Record(const std::string& url, const std::string& file = "setup.exe",
                           const std::string& arguments = " /q:a ", bool msi = false,
                           bool always = false) {
        return ComponentRecord("Test Component", url, file, arguments, Folder(), msi, always,
                               &name_, &status_, &progress_, "Prerequisites");
    }

    // A shell script that writes its arguments, one a line, to marker, then
    // sleeps sleepSeconds.
    static void WriteRecordingScript(const std::string& path, const std::string& marker,
                                     int sleepSeconds = 0) {
        std::string script = "#!/bin/sh\necho $$ > '" + marker +
                             ".pid'\nprintf '%s\\n' \"$@\" > '" + marker + ".tmp'\nmv '" + marker +
                             ".tmp' '" + marker + "'\n";
        if (sleepSeconds > 0) {
            script += "sleep " + std::to_string(sleepSeconds) + "\n";
        }
        WriteFile(path, script);
        ::chmod(path.c_str(), 0755);
    }

    TempMachine machine_;
    TestHttpServer server_;
    ScriptedHost host_;
    std::string name_, status_, progress_;
};

}  // namespace vx::test
