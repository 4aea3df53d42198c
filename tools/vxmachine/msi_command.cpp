/*
 * Runs the msi subcommand: add, list and remove on the platform's product table. ParseContext maps
 * context names to MsiContext, and ContextName maps them back. RunMsiCommand checks the argument
 * count for each verb. It returns 2 for wrong use, 1 when the platform call fails and 0 otherwise.
 */
#include "msi_command.h"

#include <iostream>

#include "platform/msi.h"

namespace vx::vxmachine {

namespace {

using platform::MsiContext;

// On an unknown name it returns false and leaves *context untouched.
bool ParseContext(const std::string& text, MsiContext* context) {
    if (text == "machine") {
        *context = MsiContext::Machine;
    } else if (text == "user-managed") {
        *context = MsiContext::UserManaged;
    } else if (text == "user-unmanaged") {
        *context = MsiContext::UserUnmanaged;
    } else {
        return false;
    }
    return true;
}

// Machine, and any value outside the listed cases, falls through to machine.
const char* ContextName(MsiContext context) {
    switch (context) {
        case MsiContext::UserManaged:
            return "user-managed";
        case MsiContext::UserUnmanaged:
            return "user-unmanaged";
        case MsiContext::Machine:
            break;
    }
    return "machine";
}

int Usage() {
    std::cerr << "usage: vxmachine msi add CODE NAME VERSION "
                 "[--context machine|user-managed|user-unmanaged] | msi list | msi remove CODE\n";
    return 2;
}

}  // namespace

int RunMsiCommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        return Usage();
    }
    if (args[0] == "add") {
        // Counting add itself, the valid forms are four arguments, or six with --context in fifth
        // place; five arguments, or another flag in that place, is a usage error.
        if (args.size() != 4 && !(args.size() == 6 && args[4] == "--context")) {
            return Usage();
        }
        // The context is Machine unless --context overrides it.
        platform::MsiProduct product{args[1], args[2], args[3], MsiContext::Machine};
        if (args.size() == 6 && !ParseContext(args[5], &product.context)) {
            std::cerr << "vxmachine: unknown context " << args[5]
                      << " (machine, user-managed or user-unmanaged)\n";
            // An unknown context is a command-line error, so it exits with 2 rather than 1.
            return 2;
        }
        std::string error;
        if (!platform::MsiAddProduct(product, &error)) {
            std::cerr << "vxmachine: " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (args[0] == "list" && args.size() == 1) {
        // One product per line: code, context, version, name, tab-separated.
        for (const platform::MsiProduct& p : platform::MsiListProducts()) {
            // The context is printed by name, so list output uses the same words add accepts.
            std::cout << p.code << "\t" << ContextName(p.context) << "\t" << p.version << "\t"
                      << p.name << "\n";
        }
        return 0;
    }
    if (args[0] == "remove" && args.size() == 2) {
        // A false return from the platform is reported as an unknown product, with exit 1.
        if (!platform::MsiRemoveProduct(args[1])) {
            std::cerr << "vxmachine: unknown product " << args[1] << "\n";
            return 1;
        }
        return 0;
    }
    return Usage();
}

}  // namespace vx::vxmachine
