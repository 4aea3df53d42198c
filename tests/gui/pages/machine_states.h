#pragma once
// Puts components of the test machine into the states that detection reads:
// installer products, uninstall entries, registry values and module files.
#include <string>
#include <vector>

namespace vx::test {

void AddProduct(const std::string& code, const std::string& name,
                const std::string& version = "1.0.0");
void SetMachineString(const std::string& key, const std::string& name, const std::string& value);
void SetMachineDword(const std::string& key, const std::string& name, unsigned value);
// An uninstall entry under HKEY_LOCAL_MACHINE with its "DisplayName" (and
// "DisplayVersion" when given).
void AddUninstallEntry(const std::string& keyName, const std::string& displayName,
                       const std::string& displayVersion = "");
void WriteFileSet(const std::string& folder, const std::vector<std::string>& entries);

// The runtime 9.3.0.526 with its "InstallPath"; returns that folder (it ends
// in a separator).
std::string InstallRuntime();
void InstallSdk();
// All four prerequisites.
void InstallPrerequisites();
// Python 2.6.6 with the given uninstall entries of its packages (key names
// and display names as the packages write them).
void InstallPython();

// Writes the five reference builds of KorvLib.dll below the runtime folder,
// each with its own size, and makes build `active` (0: none) the active one.
void WriteKorvlibBuilds(const std::string& runtimeFolder, int active);

// A stand-in installer (a shell script) that waits, then registers its
// product in the machine at machineRoot.
std::string StandInInstaller(const std::string& machineRoot, const std::string& code,
                             const std::string& name, double seconds);

// A machine with a bit of everything: installed, missing and broken
// components on every page (for the gallery).
void PrepareMixedMachine();

}  // namespace vx::test
