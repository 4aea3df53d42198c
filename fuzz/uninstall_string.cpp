// An uninstall entry's "UninstallString" split into program and arguments.
#include <string>

#include "components/uninstall_command.h"
#include "fuzz_target.h"

VX_FUZZ_TARGET(uninstall_string) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vx::UninstallCommand command;
    if (vx::SplitUninstallCommand(text, &command)) {
        VX_FUZZ_CHECK(!command.program.empty());
    }
}
