#pragma once
/*
 * The stand-in installer package (".msi"): a zip archive holding
 * "manifest.ini" and the payload files. The manifest:
 *
 *   [Package]
 *   ProductCode={6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}
 *   ProductName=Python 2.6.6
 *   Version=2.6.6150
 *   Context=machine          ; machine | user-managed | user-unmanaged (default machine)
 *   InstallLocation=[ProgramFilesFolder]Python26\   ; optional, the product's property
 *   [Files]
 *   ; destination=archive entry. A destination starts with a folder token:
 *   ; [ProgramFilesFolder] [SystemFolder] [WindowsFolder] [CommonDesktopFolder]
 *   ; [CommonProgramsFolder] [PersonalFolder] [TempFolder]; '\' or '/' separate.
 *   [ProgramFilesFolder]Python26\python.exe=payload/python.exe
 *   [Registry]
 *   ; one value per line, any unique key: Hive\Key path|value name (empty: the
 *   ; default value)|REG_SZ, REG_EXPAND_SZ or REG_DWORD|data. Folder tokens in
 *   ; the data are expanded (to the folder and a '/'). REG_DWORD data is
 *   ; decimal or 0x-hexadecimal. Hives: HKLM, HKCU (or their long names).
 *   1=HKLM\SOFTWARE\Python\PythonCore\2.6\InstallPath||REG_SZ|[ProgramFilesFolder]Python26\
 *
 * Lines starting with ';' are comments; names of sections and keys compare
 * without regard to case. `msiexec /i PACKAGE /passive` extracts the files
 * (creating missing folders), writes the values (creating missing keys),
 * adds the product and records everything it created or wrote;
 * `msiexec /x CODE /passive` (and MsiConfigureProductA with
 * INSTALLSTATE_ABSENT) deletes the recorded files and values, then the
 * recorded folders and keys that are left empty, and drops the product.
 * Exit codes: 0 success, 1603 failure, 1605 unknown product (/x), 1619 the
 * package cannot be opened, 1639 a wrong command line. A Linux exit status
 * keeps only the low 8 bits of these: 67, 69, 83 and 103.
 */
#include <string>
#include <vector>

#include "platform/msi.h"
#include "platform/registry.h"

namespace vx::msiexec {

struct PackageFile {
    std::string destination;  // with its folder token, as written
    std::string entry;        // archive entry name
};

struct PackageValue {
    platform::Hive hive = platform::Hive::LocalMachine;
    std::string key;
    std::string name;
    platform::RegType type = platform::RegType::Sz;
    std::string data;  // as written, tokens not yet expanded
};

struct PackageManifest {
    platform::MsiProduct product;
    std::string installLocation;
    std::vector<PackageFile> files;
    std::vector<PackageValue> values;
};

// False with *error saying what is wrong.
bool ParseManifest(const std::string& text, PackageManifest* manifest, std::string* error);

}  // namespace vx::msiexec
