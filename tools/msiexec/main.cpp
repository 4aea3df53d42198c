// msiexec: the stand-in of the Windows Installer program, placed in the
// machine's system folder by `vxmachine init`.
//   msiexec /i PACKAGE [/passive | /quiet | /qn]   apply a stand-in package
//   msiexec /x CODE [/passive | /quiet | /qn]      remove an installed product
// The machine is VANTORIX_MACHINE_ROOT, else the root this program's system
// folder belongs to. The package format: package_manifest.h.
#include <iostream>
#include <string>
#include <vector>

#include "package_installer.h"
#include "platform/machine.h"
#include "platform/msi.h"
#include "platform/posix/text.h"
#include "platform/process.h"

namespace {

using namespace vx;

constexpr int kUnknownProduct = 1605;
constexpr int kInvalidCommandLine = 1639;

bool Option(const std::string& arg, const char* name) {
    return arg.size() > 1 && (arg[0] == '/' || arg[0] == '-') &&
           platform::posix::EqualsNoCase(arg.substr(1), name);
}

std::string Unquote(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

// ROOT/Windows/System32/msiexec(.exe) belongs to the machine ROOT.
void ChooseMachine() {
    if (!platform::MachineRoot().empty()) {
        return;
    }
    const std::string self = platform::GetModuleFileName();
    const std::string suffix = "/Windows/System32/";
    const auto at = self.rfind(suffix);
    if (at != std::string::npos && self.find('/', at + suffix.size()) == std::string::npos) {
        platform::SetMachineRoot(self.substr(0, at));
    }
}

int Usage() {
    std::cerr << "usage: msiexec /i PACKAGE [/passive] | msiexec /x PRODUCTCODE [/passive]\n";
    return kInvalidCommandLine;
}

}  // namespace

int main(int argc, char** argv) {
    std::string install;
    std::string remove;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((Option(arg, "i") || Option(arg, "package")) && i + 1 < argc) {
            install = Unquote(argv[++i]);
        } else if ((Option(arg, "x") || Option(arg, "uninstall")) && i + 1 < argc) {
            remove = Unquote(argv[++i]);
        } else if (Option(arg, "passive") || Option(arg, "quiet") || Option(arg, "qn") ||
                   Option(arg, "qb") || Option(arg, "norestart")) {
            continue;
        } else {
            return Usage();
        }
    }
    if (install.empty() == remove.empty()) {
        return Usage();
    }
    ChooseMachine();
    if (platform::MachineRoot().empty()) {
        std::cerr << "msiexec: no machine (VANTORIX_MACHINE_ROOT is not set)\n";
        return 1603;
    }
    if (!remove.empty()) {
        const unsigned result = platform::MsiConfigureProduct(
            remove, platform::kInstallLevelDefault, platform::kInstallStateAbsent);
        if (result == platform::kMsiUnknownProduct) {
            std::cerr << "msiexec: unknown product " << remove << "\n";
            return kUnknownProduct;
        }
        return result == platform::kMsiSuccess ? 0 : 1603;
    }
    std::string error;
    const int result = msiexec::InstallPackage(install, &error);
    if (result != 0) {
        std::cerr << "msiexec: " << error << "\n";
    }
    return result;
}
