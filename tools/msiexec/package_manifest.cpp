/*
 * Parses manifest.ini text into a PackageManifest. The profile parser splits the text into
 * sections and entries. [Package] entries fill the product fields, [Files] entries become
 * destination and entry pairs, and [Registry] entries are split into hive, key, name, type and
 * data, while sections with other names are ignored. The result is copied to *manifest only after
 * the required fields and the context pass their checks, so a failed parse leaves it untouched.
 */
#include "package_manifest.h"

#include "platform/posix/text.h"
#include "platform/profile.h"

namespace vx::msiexec {

namespace {

using platform::posix::EqualsNoCase;

// An empty or absent Context means machine; all names match without regard to case.
bool ParseContext(const std::string& text, platform::MsiContext* context) {
    if (text.empty() || EqualsNoCase(text, "machine")) {
        *context = platform::MsiContext::Machine;
    } else if (EqualsNoCase(text, "user-managed")) {
        *context = platform::MsiContext::UserManaged;
    } else if (EqualsNoCase(text, "user-unmanaged")) {
        *context = platform::MsiContext::UserUnmanaged;
    } else {
        return false;
    }
    return true;
}

// Only these three types are accepted; whether REG_DWORD data is a number is checked later, when
// the value is written.
bool ParseType(const std::string& text, platform::RegType* type) {
    if (EqualsNoCase(text, "REG_SZ")) {
        *type = platform::RegType::Sz;
    } else if (EqualsNoCase(text, "REG_EXPAND_SZ")) {
        *type = platform::RegType::ExpandSz;
    } else if (EqualsNoCase(text, "REG_DWORD")) {
        *type = platform::RegType::Dword;
    } else {
        return false;
    }
    return true;
}

// Splits at the first three '|' only, so 'K|N|T|a|b' gives the data 'a|b'; a line with fewer than
// three bars fails.
bool ParseValue(const std::string& line, PackageValue* value, std::string* error) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const auto bar = line.find('|', pos);
        if (bar == std::string::npos) {
            *error = "registry line needs KEY|NAME|TYPE|DATA: " + line;
            return false;
        }
        parts.push_back(line.substr(pos, bar - pos));
        pos = bar + 1;
    }
    parts.push_back(line.substr(pos));  // the data may hold '|'
    const std::string& key = parts[0];
    // The hive is the text before the first '\', and at least one character must follow it, so
    // 'HKLM\' alone fails; the stored key drops the hive prefix.
    const auto slash = key.find('\\');
    if (slash == std::string::npos || !platform::ParseHive(key.substr(0, slash), &value->hive) ||
        slash + 1 >= key.size()) {
        *error = "registry line needs HKLM\\... or HKCU\\...: " + line;
        return false;
    }
    value->key = key.substr(slash + 1);
    // An empty name is kept as it stands; the manifest format uses it for the default value.
    value->name = parts[1];
    if (!ParseType(parts[2], &value->type)) {
        *error = "unknown registry type " + parts[2];
        return false;
    }
    value->data = parts[3];
    return true;
}

// A [Package] value may carry a comment after a blank: "machine   ; ...".
std::string WithoutComment(const std::string& value) {
    // Starts at 1 so a value beginning with ';' is kept whole; only a ';' after a space or tab
    // starts a comment, so 'machine ; x' gives 'machine' while 'a;b' stays as it is.
    for (std::size_t i = 1; i < value.size(); ++i) {
        if (value[i] == ';' && (value[i - 1] == ' ' || value[i - 1] == '\t')) {
            return platform::posix::Trim(value.substr(0, i));
        }
    }
    return value;
}

}  // namespace

bool ParseManifest(const std::string& text, PackageManifest* manifest, std::string* error) {
    PackageManifest result;
    std::string context;
    for (const platform::ProfileSection& section : platform::ParseProfileText(text)) {
        for (const platform::ProfileEntry& entry : section.entries) {
            if (EqualsNoCase(section.name, "Package")) {
                // Only [Package] values lose trailing comments; [Files] and [Registry] values are
                // used as written.
                const std::string value = WithoutComment(entry.value);
                if (EqualsNoCase(entry.key, "ProductCode")) {
                    // A repeated [Package] key overwrites the earlier one, while [Files] and
                    // [Registry] entries are appended in order.
                    result.product.code = value;
                } else if (EqualsNoCase(entry.key, "ProductName")) {
                    result.product.name = value;
                } else if (EqualsNoCase(entry.key, "Version")) {
                    result.product.version = value;
                } else if (EqualsNoCase(entry.key, "Context")) {
                    context = value;
                } else if (EqualsNoCase(entry.key, "InstallLocation")) {
                    result.installLocation = value;
                }
            } else if (EqualsNoCase(section.name, "Files")) {
                // The entry key is the destination and the value the archive entry; either one
                // empty fails the whole parse.
                if (entry.key.empty() || entry.value.empty()) {
                    *error = "file line needs DESTINATION=ENTRY: " + entry.key;
                    return false;
                }
                result.files.push_back({entry.key, entry.value});
            } else if (EqualsNoCase(section.name, "Registry")) {
                // The registry entry's own key, such as '1', is ignored; only its value is parsed.
                PackageValue value;
                if (!ParseValue(entry.value, &value, error)) {
                    return false;
                }
                result.values.push_back(value);
            }
        }
    }
    // Version and InstallLocation may be left empty; ProductCode and ProductName may not.
    if (result.product.code.empty() || result.product.name.empty()) {
        *error = "the manifest needs [Package] ProductCode and ProductName";
        return false;
    }
    // Checked after the loop, so the Context line may appear anywhere in [Package].
    if (!ParseContext(context, &result.product.context)) {
        *error = "unknown context " + context;
        return false;
    }
    *manifest = result;
    return true;
}

}  // namespace vx::msiexec
