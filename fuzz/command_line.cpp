// Windows command-line splitting.
#include <string>

#include "fuzz_target.h"
#include "platform/process.h"

VX_FUZZ_TARGET(command_line) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    // Fails the run if the split arguments together hold more characters than the input, for
    // example six from five bytes.
    for (const auto& argument : vx::platform::SplitCommandLine(text)) {
        total += argument.size();
    }
    VX_FUZZ_CHECK(total <= text.size());
}
