// The help archive "526help.zip": "_Help/VantorixGlimroxSDK/index.htm" with
// one section per wizard page, anchored "Page=<page key>".
#include <string>
#include <vector>

#include "components/component_names.h"
#include "record_paths.h"
#include "repository.h"
#include "zip_writer.h"

namespace vx::demo {

namespace {

// key becomes the anchor "Page=<key>" and is exported by HelpPageKeys. title and text are placed
// into the HTML without escaping. key also sits inside double-quoted attributes, so it must hold
// no quote.
struct HelpSection {
    const char* key;
    const char* title;
    const char* text;
};

const std::vector<HelpSection>& Sections() {
    // Built once. Its order sets the order of the contents list, the sections and HelpPageKeys.
    static const std::vector<HelpSection> sections = {
        {"Welcome", "Welcome",
         "The start page. It shows the installer version in use and the versions kept in "
         "_VantorixInstallers, announces a newer installer when the server offers one, and "
         "creates an installer copy: the installer's folder with chosen downloads, to install "
         "on computers without network."},
        {"Readme", "Readme Notes",
         "The release notes of this installer, fetched from the server at every start. "
         "\"Refresh Readme File\" fetches them again; without network the last copy is shown."},
        {"Resources", "Vantorix Vision Resources",
         "Links to documents and web pages, grouped in tabs. A PDF document is downloaded into "
         "the download cache and opened; other links open in the browser."},
        {"Prerequisites", "Prerequisites",
         "The four Microsoft runtimes that everything else needs. Next installs the missing "
         "ones; the status page lets you go on only when all four are installed."},
        {"CoreComponents", "Core Components",
         "The Vantorix runtime, shared by all Vantorix products, and the Glimrox SDK. Tick the "
         "SDK box to install the SDK; clearing it offers to remove the SDK."},
        {"Extensions", "Recommended Vantorix Extensions",
         "Python 2.6.6 with its packages and the OpenCV libraries that the demo profiles use. "
         "Each group's Install button also installs what the group depends on. Only one OpenCV "
         "2.X build can be installed."},
        {"Tutorials", "Vantorix Vision Tutorials",
         "Step-by-step tutorials with a PDF document and sample profiles. Install unpacks a "
         "tutorial into Documents, PDF opens its document, Browse its folder, Remove deletes "
         "it with its profile folder."},
        {"Complete", "Installation Complete",
         "Links that start the installed tools and open their documents. Next goes on to the "
         "optional modules."},
        {"Modules", "Optional Vantorix Modules",
         "The IPP module and the Bionic API files, unpacked into the runtime's folder, and the "
         "Korvlib build in use. Change picks another build; the IPP builds need the IPP "
         "module."},
        {"Utilities", "Optional Utility Software",
         "The Vivacor watchdog, TightVNC for remote control and the Trellon runtime "
         "controller."},
        {"CameraDrivers", "Optional Vantorix Camera Drivers",
         "The shared-memory camera driver, unpacked into the runtime's folder. It needs the "
         "runtime."},
    };
    return sections;
}

// Two passes over the same list. The first writes contents links "#Page=<key>", and the second
// writes each heading with an id and an empty named anchor of the same value. For "Welcome", the
// href "#Page=Welcome" reaches id "Page=Welcome" either way.
std::string IndexPage() {
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
        "<title>Vantorix Glimrox SDK 9.3.0.526 Installer - Help</title>\n"
        "<style>body{font-family:sans-serif;margin:2em;max-width:50em}"
        "h2{border-bottom:1px solid #ccc;margin-top:2em}</style>\n</head><body>\n"
        "<h1>Vantorix Glimrox SDK 9.3.0.526 Installer</h1>\n"
        "<p>Help for every page of the System Management wizard. The wizard opens this page at "
        "the section of the page you are on.</p>\n<ul>\n";
    for (const auto& s : Sections()) {
        html += std::string("<li><a href=\"#Page=") + s.key + "\">" + s.title + "</a></li>\n";
    }
    html += "</ul>\n";
    for (const auto& s : Sections()) {
        html += std::string("<h2 id=\"Page=") + s.key + "\"><a name=\"Page=" + s.key + "\"></a>" +
                s.title + "</h2>\n<p>" + s.text + "</p>\n";
    }
    return html + "</body></html>\n";
}

}  // namespace

// Returns the eleven keys in table order, from "Welcome" to "CameraDrivers", matching the anchors
// IndexPage writes.
std::vector<std::string> HelpPageKeys() {
    std::vector<std::string> keys;
    for (const auto& s : Sections()) {
        keys.push_back(s.key);
    }
    return keys;
}

// The archive holds a single entry, and Close comes after it to finish the prepared file. Unlike
// the installers, no padding is appended.
void WriteHelpArchive(const Repository& repo) {
    ZipWriter zip(
        repo.PrepareFile(Server::kMain, RecordServerPath(RecordPage::Help, "526help.zip")));
    zip.Add("_Help/VantorixGlimroxSDK/index.htm", IndexPage());
    zip.Close();
}

}  // namespace vx::demo
