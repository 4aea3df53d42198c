#pragma once
// The "Windows machine" that the logic works on. On Linux its whole state
// (registry, installer database, system folders, Program Files, the user's
// documents, the temporary folder) lives below one folder, the machine root.
#include <string>

namespace vx::platform {

// The machine root in use. Set once at start-up (configuration) or by a test
// fixture; every platform call resolves its folders and databases from it.
void SetMachineRoot(const std::string& root);
const std::string& MachineRoot();

// Whether the machine's registry and installer database can be used.
// ReadOnly: every lookup answers, every change fails (a root that cannot
// be written). Unreadable: nothing can be looked up; *error says why. A
// caller that went on would take every component for absent.
enum class MachineStoreState { Writable, ReadOnly, Unreadable };
MachineStoreState CheckMachineStore(std::string* error);

// Creates a fresh machine below root: the folders, Windows/System32/Msi.dll
// with version 3.1.4000.2435, the msiexec stand-in (copied from
// msiexecProgram when not empty), an empty registry and installer database.
// Returns false with a reason in *error.
bool InitMachine(const std::string& root, const std::string& msiexecProgram, std::string* error);

}  // namespace vx::platform
