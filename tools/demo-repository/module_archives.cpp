// Archive modules that the wizard unpacks itself: the two OpenCV 2.X builds,
// the IPP module, the Bionic API files, the shared-memory camera driver and
// the Trellon runtime controller.
#include <algorithm>
#include <map>

#include "components/component_names.h"
#include "components/file_sets.h"
#include "record_paths.h"
#include "repository.h"
#include "zip_writer.h"

namespace vx::demo {

namespace {

// Archive entry names use '/'; the file sets are written with '\\'.
std::vector<std::string> Entries(const std::vector<std::string>& set) {
    std::vector<std::string> entries;
    for (std::string file : set) {
        std::replace(file.begin(), file.end(), '\\', '/');
        entries.push_back(file);
    }
    return entries;
}

std::string LibraryText(const std::string& module, const std::string& file) {
    return module + " - " + file + "\r\nStand-in library of the Vantorix demo repository.\r\n";
}

// Writes the archive with the files in set order; a file named in programs
// gets that content (an executable script) instead of a library text. The
// component's filler goes into its first library, stored uncompressed.
void WriteArchive(const Repository& repo, Server server, const std::string& serverPath,
                  const std::string& component, const std::string& module,
                  const std::vector<std::string>& files,
                  const std::map<std::string, std::string>& programs = {}) {
    ZipWriter zip(repo.PrepareFile(server, serverPath));
    std::string padding = repo.Padding(component);
    for (const auto& file : files) {
        const auto program = programs.find(file);
        if (program == programs.end() && !padding.empty()) {
            zip.AddStored(file, LibraryText(module, file) + padding);
            padding.clear();
        } else if (program == programs.end()) {
            zip.Add(file, LibraryText(module, file));
        } else {
            zip.Add(file, program->second, true);
        }
    }
    zip.Close();
}

}  // namespace

void WriteModuleArchives(const Repository& repo) {
    WriteArchive(repo, Server::kMain, RecordServerPath(RecordPage::Extensions, names::kOpenCV231),
                 names::kOpenCV231, "OpenCV 2.3.1", Entries(OpenCV231FileSet()));
    WriteArchive(repo, Server::kMain, RecordServerPath(RecordPage::Extensions, names::kOpenCV242),
                 names::kOpenCV242, "OpenCV 2.4.2", Entries(OpenCV242FileSet()));
    WriteArchive(repo, Server::kMain, RecordServerPath(RecordPage::Modules, names::kIpp),
                 names::kIpp, "Vantorix 9.3.0.524 IPP", Entries(IppFileSet()));
    WriteArchive(repo, Server::kSecondary, RecordServerPath(RecordPage::Modules, names::kBionicApi),
                 names::kBionicApi, "Bionic API 1.0.0.3", Entries(BionicFileSet()));
    WriteArchive(
        repo, Server::kMain, RecordServerPath(RecordPage::CameraDrivers, names::kSmCameraDriver),
        names::kSmCameraDriver, "Shared Memory Camera Driver 1.0.0.5", {kSmCameraDriverFile});

    // Trellon: the controller's GUI is a program that the start-menu link starts.
    WriteArchive(repo, Server::kMain, RecordServerPath(RecordPage::Utilities, names::kTrellon),
                 names::kTrellon, "Trellon 1.0.0.1(3587)", Entries(TrellonFileSet()),
                 {{"gui/Trellon.gui.exe",
                   "#!/bin/sh\n# Trellon runtime controller (Vantorix demo stand-in)\n"
                   "echo 'Trellon 1.0.0.1(3587): starts, stops and watches the Vantorix vision "
                   "programs of this computer (demo stand-in).'\nexit 0\n"}});
}

}  // namespace vx::demo
