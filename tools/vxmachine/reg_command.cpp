/*
 * Runs reg add, query and delete on the machine's registry with reg.exe-style arguments.
 * RunRegCommand parses the arguments into a RegArgs with ParseArgs, then hands it to Add, Query or
 * Delete by the lower-cased verb. Each failure prints one message to standard error and returns 1.
 * Query prints values through PrintValue and FormatData, which shows four-byte DWORD data as hex.
 */
#include "reg_command.h"

#include <cstdlib>
#include <iostream>

#include "platform/posix/text.h"
#include "platform/registry.h"

namespace vx::vxmachine {

namespace {

using platform::Hive;
using platform::RegAccess;
using platform::RegKey;
using platform::RegType;

constexpr const char* kNotFound =
    "ERROR: The system was unable to find the specified registry key or value.";

// The parsed command line; the has flags record which options were given, since an empty value
// name or empty data is a valid choice.
struct RegArgs {
    std::string verb;
    Hive hive = Hive::LocalMachine;
    std::string key;       // below the hive
    // For example, HKEY_CURRENT_USER\Software\X, used in messages and in query output.
    std::string fullName;  // as it is printed
    bool hasValue = false;
    std::string value;  // "" with /ve
    bool hasType = false;
    // Stays REG_SZ unless /t names another type.
    RegType type = RegType::Sz;
    bool hasData = false;
    std::string data;
    bool force = false;
};

int Fail(const std::string& message) {
    std::cerr << message << "\n";
    return 1;
}

// Matches without case and with either prefix, so /V, -v and /v are the same option.
bool Option(const std::string& arg, const char* name) {
    return platform::posix::EqualsNoCase(arg, std::string("/") + name) ||
           platform::posix::EqualsNoCase(arg, std::string("-") + name);
}

bool ParseType(const std::string& text, RegType* type) {
    if (platform::posix::EqualsNoCase(text, "REG_SZ")) {
        *type = RegType::Sz;
    } else if (platform::posix::EqualsNoCase(text, "REG_EXPAND_SZ")) {
        *type = RegType::ExpandSz;
    } else if (platform::posix::EqualsNoCase(text, "REG_DWORD")) {
        *type = RegType::Dword;
    } else {
        return false;
    }
    return true;
}

const char* TypeName(RegType type) {
    switch (type) {
        case RegType::Sz:
            return "REG_SZ";
        case RegType::ExpandSz:
            return "REG_EXPAND_SZ";
        case RegType::Dword:
            return "REG_DWORD";
        case RegType::Binary:
            return "REG_BINARY";
        case RegType::None:
            break;
    }
    return "REG_NONE";
}

// Needs at least the verb and the key; the verb itself is checked later by RunRegCommand.
bool ParseArgs(const std::vector<std::string>& args, RegArgs* out, std::string* error) {
    if (args.size() < 2) {
        *error =
            "ERROR: Invalid syntax. Usage: reg add|query|delete KEY [/v Name | /ve] "
            "[/t Type] [/d Data] [/f]";
        return false;
    }
    out->verb = platform::posix::ToLower(args[0]);
    const std::string& key = args[1];
    // The hive is the text before the first backslash; with no backslash, the whole argument is
    // the hive and key stays empty.
    const auto slash = key.find('\\');
    const std::string hiveText = key.substr(0, slash);
    if (!platform::ParseHive(hiveText, &out->hive)) {
        *error = "ERROR: Invalid key name.";
        return false;
    }
    out->key = slash == std::string::npos ? "" : key.substr(slash + 1);
    // Any hive other than LocalMachine is printed as HKEY_CURRENT_USER.
    out->fullName =
        std::string(out->hive == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER") +
        (out->key.empty() ? "" : "\\" + out->key);
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasNext = i + 1 < args.size();
        // Options that take a value only match when another argument follows, so a trailing /v
        // ends in the syntax error below.
        if (Option(arg, "v") && hasNext) {
            out->hasValue = true;
            out->value = args[++i];
        } else if (Option(arg, "ve")) {
            out->hasValue = true;
            out->value.clear();
        } else if (Option(arg, "t") && hasNext) {
            out->hasType = true;
            if (!ParseType(args[++i], &out->type)) {
                *error =
                    "ERROR: Invalid type " + args[i] + " (REG_SZ, REG_EXPAND_SZ or REG_DWORD).";
                return false;
            }
        } else if (Option(arg, "d") && hasNext) {
            out->hasData = true;
            out->data = args[++i];
        } else if (Option(arg, "f")) {
            out->force = true;
        } else {
            *error = "ERROR: Invalid syntax: " + arg;
            return false;
        }
    }
    return true;
}

bool ParseDword(const std::string& text, std::uint32_t* value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hex and octal with a leading zero, so 0x10 and 16 both give 16.
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    // Rejects trailing characters, values above 32 bits and a leading minus sign, which strtoull
    // would otherwise accept by negating.
    if (end == nullptr || *end != '\0' || parsed > 0xFFFFFFFFULL || text[0] == '-') {
        return false;
    }
    *value = static_cast<std::uint32_t>(parsed);
    return true;
}

std::string FormatData(RegType type, const std::string& data) {
    // The bytes are read as little-endian, so bytes 10 00 00 00 print as 0x10; data of any other
    // size prints unchanged.
    if (type == RegType::Dword && data.size() == 4) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            value = (value << 8) | static_cast<unsigned char>(data[static_cast<std::size_t>(i)]);
        }
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", value);
        return text;
    }
    return data;
}

int Add(const RegArgs& a) {
    RegKey key;
    if (key.Create(a.hive, a.key, RegAccess::ReadWrite) != platform::kErrorSuccess) {
        return Fail("ERROR: Cannot create the key " + a.fullName + ".");
    }
    if (!a.hasValue) {
        // Without /v or /ve, add only creates the key, so /t or /d has nothing to apply to.
        if (a.hasData || a.hasType) {
            return Fail("ERROR: /t and /d need /v Name or /ve.");
        }
        std::cout << "The operation completed successfully.\n";
        return 0;
    }
    RegType existing = RegType::None;
    // Without /f, an existing value blocks the write; this query only tests presence and reads no
    // data.
    if (!a.force && key.QueryValue(a.value, &existing, nullptr, 0) == platform::kErrorSuccess) {
        return Fail("ERROR: The value exists; give /f to overwrite it.");
    }
    long result = platform::kErrorSuccess;
    if (a.type == RegType::Dword) {
        std::uint32_t value = 0;
        // A DWORD given without /d is written as 0.
        if (!ParseDword(a.hasData ? a.data : "0", &value)) {
            return Fail("ERROR: Invalid REG_DWORD data: " + a.data);
        }
        result = key.SetDword(a.value, value);
    } else {
        // Other types store the /d text as given, which is empty when /d is missing.
        result = key.SetString(a.value, a.data, a.type);
    }
    if (result != platform::kErrorSuccess) {
        return Fail("ERROR: Cannot write the value (error " + std::to_string(result) + ").");
    }
    std::cout << "The operation completed successfully.\n";
    return 0;
}

void PrintValue(const RegKey& key, const std::string& name) {
    RegType type = RegType::None;
    std::string data;
    std::uint32_t size = 0;
    // The first call learns the data size; the second reads the data, passing one more than that
    // size.
    key.QueryValue(name, &type, nullptr, 0, &size);
    key.QueryValue(name, &type, &data, size + 1);
    std::cout << "    " << (name.empty() ? "(Default)" : name) << "    " << TypeName(type) << "    "
              << FormatData(type, data) << "\n";
}

int Query(const RegArgs& a) {
    RegKey key;
    if (key.Open(a.hive, a.key, RegAccess::Read) != platform::kErrorSuccess) {
        return Fail(kNotFound);
    }
    std::cout << "\n" << a.fullName << "\n";
    if (a.hasValue) {
        RegType type = RegType::None;
        if (key.QueryValue(a.value, &type, nullptr, 0) != platform::kErrorSuccess) {
            return Fail(kNotFound);
        }
        // Printed under the name as it is stored.
        std::string name;
        // Stops at the stored name that matches without case; if none matches, name is left with
        // the last enumerated one, hence the second test below.
        for (std::uint32_t i = 0; key.EnumValue(i, &name) == platform::kErrorSuccess; ++i) {
            if (platform::posix::EqualsNoCase(name, a.value)) {
                break;
            }
        }
        PrintValue(key, platform::posix::EqualsNoCase(name, a.value) ? name : a.value);
        std::cout << "\n";
        return 0;
    }
    std::string name;
    for (std::uint32_t i = 0; key.EnumValue(i, &name) == platform::kErrorSuccess; ++i) {
        PrintValue(key, name);
    }
    std::cout << "\n";
    // Subkeys are listed after the values as full paths under the key.
    for (std::uint32_t i = 0; key.EnumKey(i, &name) == platform::kErrorSuccess; ++i) {
        std::cout << a.fullName << "\\" << name << "\n";
    }
    return 0;
}

int Delete(const RegArgs& a) {
    if (a.hasValue) {
        RegKey key;
        if (key.Open(a.hive, a.key, RegAccess::ReadWrite) != platform::kErrorSuccess ||
            key.DeleteValue(a.value) != platform::kErrorSuccess) {
            return Fail(kNotFound);
        }
    } else {
        // Deleting a whole key needs a path below the hive.
        if (a.key.empty()) {
            return Fail("ERROR: A hive's root key cannot be deleted.");
        }
        // Any failure of the tree delete is reported as not found.
        if (platform::RegDeleteTree(a.hive, a.key) != platform::kErrorSuccess) {
            return Fail(kNotFound);
        }
    }
    std::cout << "The operation completed successfully.\n";
    return 0;
}

}  // namespace

int RunRegCommand(const std::vector<std::string>& args) {
    RegArgs parsed;
    std::string error;
    if (!ParseArgs(args, &parsed, &error)) {
        return Fail(error);
    }
    if (parsed.verb == "add") {
        return Add(parsed);
    }
    if (parsed.verb == "query") {
        return Query(parsed);
    }
    if (parsed.verb == "delete") {
        return Delete(parsed);
    }
    // The message quotes the verb as typed, not in lower case.
    return Fail("ERROR: Unknown operation " + args[0] + " (add, query or delete).");
}

}  // namespace vx::vxmachine
