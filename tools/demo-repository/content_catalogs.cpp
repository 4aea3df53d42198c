// Online content: the readme, the tutorials catalog with its tutorial
// archives, the resources catalog with its documents and web pages.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "components/component_names.h"
#include "pdf_document.h"
#include "record_paths.h"
#include "repository.h"
#include "rtf_document.h"
#include "server_paths.h"
#include "zip_writer.h"

namespace vx::demo {

namespace {

// One section of the tutorials catalog, together with the archive written for it.
struct Tutorial {
    std::string section;  // "<n> <category>"; a name without a blank is its own category
    std::string caption;
    std::string folder;  // "Name"; empty: the caption is the folder
    std::string profile;
    std::vector<std::string> text;
    std::string documentFolder = {};  // where the archive keeps the document ("" = at the top)
};

// Six tutorials. "4 barcode reading" differs from "3 Barcode Reading" only in letter case. "5
// Label Verification" has no folder, so its caption names the folder and its profile names the
// files. "Calibration" has no number and keeps its document under "Docs".
std::vector<Tutorial> Tutorials() {
    return {
        {"1 Getting Started",
         "First Inspection",
         "FirstInspection",
         "FirstInspection",
         {"This tutorial builds a complete inspection in the Framix test container: load an "
          "image, place a search region, find the part and check its size.",
          "1. Start the Framix Test Container from the Installation Complete page.",
          "2. Open the profile FirstInspection.vpb from this tutorial's folder.",
          "3. Press Run: the result table shows the part's position and its width in pixels.",
          "4. Change the tolerance and run again to see a failed inspection."}},
        {"2 Getting Started",
         "Connecting a Camera",
         "CameraSetup",
         "CameraSetup",
         {"How to connect a camera through the shared-memory camera driver and see live images "
          "in Vantorix Capture.",
          "Install the Shared Memory Camera Driver on the Camera Drivers page first.",
          "Then start Vantorix Capture and choose the camera from the device list."}},
        {"3 Barcode Reading",
         "Reading Barcodes with Ludrix",
         "BarcodeBasics",
         "BarcodeBasics",
         {"Ludrix reads 1D and 2D codes. This tutorial reads the codes of the sample label "
          "images and shows how to set the expected symbology and the quality grading."}},
        {"4 barcode reading",
         "Tuning the Barcode Reader",
         "BarcodeTuning",
         "BarcodeTuning",
         {"Faster and more robust reading: restrict the search region, set the module size and "
          "use the timeout so that a missing code does not stop the line."}},
        {"5 Label Verification",
         "Verifying Labels with Tagrix",
         "",
         "LabelVerification",
         {"Tagrix compares a printed label with its master: missing print, smears and wrong "
          "text. This tutorial teaches a master and verifies three sample labels."}},
        {"Calibration",
         "Calibrating a Camera",
         "Calibration",
         "Calibration",
         {"Measurements in millimetres instead of pixels: calibrate the camera with the dot "
          "grid target and save the calibration with the profile."},
         "Docs"},
    };
}

// A category with more tutorials than a tab shows (the ninth is not listed).
std::vector<Tutorial> SampleInspections() {
    // Nine parts become sections 10 to 18, all in the category "Sample Inspections".
    const char* parts[] = {"Bottle Caps", "Connector Pins", "Date Codes",
                           "Gear Teeth",  "Label Position", "Screw Threads",
                           "Seal Width",  "Solder Joints",  "Tablet Count"};
    std::vector<Tutorial> tutorials;
    int n = 10;
    for (const char* part : parts) {
        std::string folder = std::string("Sample") + part;
        // Blanks are dropped: "Bottle Caps" gives the folder and profile "SampleBottleCaps".
        folder.erase(std::remove(folder.begin(), folder.end(), ' '), folder.end());
        tutorials.push_back({std::to_string(n++) + " Sample Inspections",
                             std::string("Sample: ") + part,
                             folder,
                             folder,
                             {std::string("A finished inspection of ") + part +
                              " with its profile and three sample images."}});
    }
    return tutorials;
}

// Appends one CRLF section per tutorial to the catalog and writes that tutorial's archive under
// the main server's tutorials path. The catalog is written last, after every archive.
void WriteTutorials(const Repository& repo) {
    std::string catalog;
    std::vector<Tutorial> tutorials = Tutorials();
    for (auto& t : SampleInspections()) {
        tutorials.push_back(std::move(t));
    }
    for (const auto& t : tutorials) {
        // For Label Verification: folder "Verifying Labels with Tagrix", archive
        // "LabelVerification.zip", document "LabelVerification.pdf".
        const std::string folder = t.folder.empty() ? t.caption : t.folder;
        const std::string archive = (t.folder.empty() ? t.profile : t.folder) + ".zip";
        const std::string document = (t.folder.empty() ? t.profile : t.folder) + ".pdf";
        // "PDFName" names the document inside the tutorial's folder.
        const std::string pdf =
            t.documentFolder.empty() ? document : t.documentFolder + "\\" + document;
        // Inside the archive the same document is stored as "Docs/Calibration.pdf", with a slash.
        const std::string entry =
            t.documentFolder.empty() ? document : t.documentFolder + "/" + document;
        catalog += "[" + t.section + "]\r\n";
        catalog += "Caption=" + t.caption + "\r\n";
        // Name is written only when a folder is given; otherwise the caption serves as the folder.
        if (!t.folder.empty()) {
            catalog += "Name=" + t.folder + "\r\n";
        }
        catalog += "ProfileName=" + t.profile + "\r\n";
        catalog += "ProfileZIP=" + t.profile + "_Profile.zip\r\n";
        // The URL uses the same server path the archive is written to, so each catalog entry
        // resolves to its own archive.
        catalog += "URL=" + repo.Url(Server::kMain, paths::kTutorials + archive) + "\r\n";
        catalog += "PDFName=" + pdf + "\r\n\r\n";

        ZipWriter zip(repo.PrepareFile(Server::kMain, paths::kTutorials + archive));
        zip.Add(entry, PdfDocument(t.caption, t.text));
        // The profile inside the archive refers back to the folder chosen above.
        zip.Add(t.profile + ".vpb",
                "[Profile]\r\nName=" + t.caption + "\r\nTutorial=" + folder + "\r\n");
        // A text file stands in for the sample image.
        zip.Add("Images/sample01.txt", "Sample image of the tutorial \"" + t.caption +
                                           "\" (the demo ships a description, not a picture).\r\n");
        zip.Close();
    }
    // The end-to-end copy test expects this catalog name under the cache's Tutorials folder.
    repo.WriteFile(Server::kMain,
                   std::string(paths::kSdkRepository) + "526Glimroxtutorials.ini.txt", catalog);
}

struct WebPage {
    std::string file;
    std::string title;
    std::vector<std::string> text;
};

// Each paragraph becomes one <p> element, and the title serves as both <title> and heading.
std::string Html(const WebPage& page) {
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + page.title +
                       "</title></head>\n<body>\n<h1>" + page.title + "</h1>\n";
    for (const auto& p : page.text) {
        html += "<p>" + p + "</p>\n";
    }
    return html + "</body></html>\n";
}

// Writes four web pages and two PDF documents to the main server, then a links catalog whose URLs
// point at them.
void WriteResources(const Repository& repo) {
    const std::vector<WebPage> pages = {
        {"support.htm",
         "Vantorix Support",
         {"Questions about the Vantorix runtime or the Glimrox SDK: describe the inspection, "
          "attach the profile and the images, and name the versions shown on the wizard's "
          "Welcome page.",
          "This page is served by the demo download server."}},
        {"releases.htm",
         "Vantorix 9.3 Releases",
         {"9.3.0.526: the runtime, the Glimrox SDK with Ludrix and Tagrix, Korvlib 3.0.17.115.",
          "9.3.0.540: a newer installer of the same release; see its release notes."}},
        {"training.htm",
         "Vantorix Training",
         {"Two-day courses on building inspections with the Glimrox SDK, held on request."}},
        {"forum.htm",
         "Vantorix User Forum",
         {"Users of the Vantorix Vision Software share profiles and answers here."}},
    };
    for (const auto& page : pages) {
        repo.WriteFile(Server::kMain, paths::kWebPages + page.file, Html(page));
    }
    // The quick reference that the first Documentation link opens.
    repo.WriteFile(Server::kMain, std::string(paths::kResources) + "GlimroxSDK_QuickReference.pdf",
                   PdfDocument("Glimrox SDK Quick Reference",
                               {"Ludrix: barcode reading. Tagrix: label verification. Framix: "
                                "the test container that runs a profile on images.",
                                "Profiles (.vpb) hold the tools of an inspection and their "
                                "settings; the runtime loads them from any folder.",
                                "Korvlib: the image library of the runtime, in five builds; "
                                "choose the build on the Modules page."}));
    // The Runtime Modules PDF is linked twice: from "2 Documentation" and from the notes overview.
    repo.WriteFile(Server::kMain, std::string(paths::kResources) + "Runtime_Modules.pdf",
                   PdfDocument("Vantorix Runtime Modules",
                               {"IPP: faster image processing for the IPP builds of Korvlib.",
                                "Bionic API: Python access to the Bionic I/O modules.",
                                "OpenCV 2.X: one of the two builds can be installed."}));

    // An empty column writes no Column key.
    struct Link {
        std::string section, name, url, column;
    };
    const std::string docs = paths::kResources;
    const std::vector<Link> links = {
        {"1 Documentation", "Glimrox SDK Quick Reference (PDF)",
         repo.Url(Server::kMain, docs + "GlimroxSDK_QuickReference.pdf"), "1"},
        {"2 Documentation", "Runtime Modules (PDF)",
         repo.Url(Server::kMain, docs + "Runtime_Modules.pdf"), "2"},
        {"3 Documentation Archive", "Vantorix 9.3 Releases",
         repo.Url(Server::kMain, std::string(paths::kWebPages) + "releases.htm"), "right"},
        {"4 Support", "Vantorix Support",
         repo.Url(Server::kMain, std::string(paths::kWebPages) + "support.htm"), ""},
        {"5 Support", "Vantorix User Forum",
         repo.Url(Server::kMain, std::string(paths::kWebPages) + "forum.htm"), "2"},
        {"Training", "Vantorix Training",
         repo.Url(Server::kMain, std::string(paths::kWebPages) + "training.htm"), "1"},
    };
    // A tab with more links in its left column than a column shows.
    std::vector<Link> notes;
    // Twelve application notes in sections 21 to 32, none with a column. Each also gets its own
    // page, so every URL resolves.
    for (int i = 1; i <= 12; ++i) {
        char file[32];
        // "%02d" gives "appnote01.htm" to "appnote12.htm", which fit easily in the buffer.
        std::snprintf(file, sizeof file, "appnote%02d.htm", i);
        notes.push_back({std::to_string(20 + i) + " Application Notes",
                         "Application Note " + std::to_string(i),
                         repo.Url(Server::kMain, std::string(paths::kWebPages) + file), ""});
        repo.WriteFile(Server::kMain, std::string(paths::kWebPages) + file,
                       Html({file,
                             "Application Note " + std::to_string(i),
                             {"A short note on one inspection task of the Glimrox SDK."}}));
    }
    // A 33rd entry of the same category, placed in column 2, pointing at the Runtime Modules PDF.
    notes.push_back({"33 Application Notes", "Notes Overview (PDF)",
                     repo.Url(Server::kMain, docs + "Runtime_Modules.pdf"), "2"});
    std::string catalog;
    // Catalog order is the fixed links first, then the notes.
    std::vector<Link> all = links;
    all.insert(all.end(), notes.begin(), notes.end());
    // Each link becomes a section with Name and URL, Column only when set, and a blank line after
    // it.
    for (const auto& link : all) {
        catalog += "[" + link.section + "]\r\nName=" + link.name + "\r\nURL=" + link.url + "\r\n";
        if (!link.column.empty()) {
            catalog += "Column=" + link.column + "\r\n";
        }
        catalog += "\r\n";
    }
    repo.WriteFile(Server::kMain, std::string(paths::kSoftwareRepository) + "526resorces.ini.txt",
                   catalog);
}

// Builds the readme as an RTF document through chained calls and writes it to the server path of
// the Readme record named "Readme Notes".
void WriteReadme(const Repository& repo) {
    RtfDocument doc;
    doc.Title("Vantorix Glimrox SDK 9.3.0.526")
        .Paragraph(
            "These notes come with the **System Management** wizard of this release. It "
            "installs, checks, repairs and removes everything that the Vantorix runtime "
            "and the Glimrox SDK need on this computer.")
        .Heading("What the wizard installs")
        .Bullets({"**Prerequisites**: the C++ runtime redistributables 2005 SP1 and 2008 SP1, "
                  ".NET 2.0 and Windows Installer 3.1.",
                  "**Core components**: the Vantorix 9.3.0.526 Runtime and, if you choose it, "
                  "the Glimrox SDK.",
                  "**Extensions**: Python 2.6.6 with pywin32, pyserial, numpy and scipy, OpenCV "
                  "1.1 with ctypes-opencv, and one of the OpenCV 2.X builds.",
                  "**Modules**: IPP and the Bionic API files; the Korvlib build in use.",
                  "**Utilities and camera drivers**: the Vivacor watchdog, TightVNC, the "
                  "Trellon controller and the shared-memory camera driver."})
        .Heading("Before you start")
        .Bullets({"Close the Vantorix Vision Software and Vantorix Capture.",
                  "Install the prerequisites first; the wizard offers them when one is missing.",
                  "Only one OpenCV 2.X build can be installed at a time."})
        .Heading("Known limits")
        .Paragraph(
            "The IPP builds of Korvlib need the IPP module. After removing Python the "
            "runtime's Python DLL takes its standard name again.")
        .Note(
            "Important: the download servers must be reachable over plain HTTP; the wizard "
            "keeps what it downloaded in \u201c_VantorixInstallData\u201d beside itself.")
        .Heading("Contributors")
        .Paragraph(
            "Thanks to the teams in Tr\u00f8ndheim, M\u00fcnchen and S\u00e3o Paulo \u2014 "
            "calibration targets from 0.5\u00a0mm to 25\u00a0mm, temperatures from \u221210 "
            "\u00b0C to 50 \u00b0C, prices in \u20ac.");
    repo.WriteFile(Server::kMain, RecordServerPath(RecordPage::Readme, "Readme Notes"), doc.Text());
}

}  // namespace

// Writes the readme, the tutorials with their catalog, and the resources with theirs; each writer
// uses its own server paths.
void WriteContentCatalogs(const Repository& repo) {
    WriteReadme(repo);
    WriteTutorials(repo);
    WriteResources(repo);
}

}  // namespace vx::demo
