// The profile-file reader: the file is read afresh at every call (catalog
// files are small), bounded in size.
#include "platform/profile.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/paths.h"
#include "platform/posix/text.h"

namespace vx::platform {

namespace {
constexpr std::size_t kMaxProfileSize = 16 * 1024 * 1024;
}  // namespace

// The buffer grows with what the file holds, up to the size limit.
std::string ReadProfileText(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) {
        return {};
    }
    std::string content;
    char chunk[16 * 1024];
    while (content.size() < kMaxProfileSize) {
        const std::size_t wanted = std::min(sizeof chunk, kMaxProfileSize - content.size());
        in.read(chunk, static_cast<std::streamsize>(wanted));
        const auto got = static_cast<std::size_t>(in.gcount());
        content.append(chunk, got);
        if (got < wanted) {
            break;
        }
    }
    return content;
}

namespace {

// Sections in file order; an unreadable file has none.
std::vector<ProfileSection> ReadProfile(const std::string& path) {
    return ParseProfileText(ReadProfileText(path));
}

// "[name]", optionally followed by blanks and a comment. A line such as
// "[Token]path=value" is a key whose name begins with a bracket.
bool IsSectionLine(const std::string& line) {
    if (line[0] != '[') {
        return false;
    }
    const auto close = line.find(']');
    if (close == std::string::npos) {
        return true;
    }
    const std::string rest = posix::Trim(line.substr(close + 1));
    return rest.empty() || rest[0] == ';';
}

// One pair of enclosing quotes is not part of the value.
std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::uint32_t Store(const std::string& text, std::string* value, std::uint32_t bufferSize) {
    if (bufferSize == 0) {
        value->clear();
        return 0;
    }
    *value = text.substr(0, bufferSize - 1);
    return static_cast<std::uint32_t>(value->size());
}

}  // namespace

std::vector<ProfileSection> ParseProfileText(const std::string& text) {
    std::vector<ProfileSection> sections;
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::size_t pos = start;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = posix::Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (IsSectionLine(line)) {
            const auto close = line.find(']');
            const std::string name =
                line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            sections.push_back({posix::Trim(name), {}});
            continue;
        }
        if (sections.empty()) {
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            sections.back().entries.push_back({line, ""});
        } else {
            sections.back().entries.push_back(
                {posix::Trim(line.substr(0, equals)), posix::Trim(line.substr(equals + 1))});
        }
    }
    return sections;
}

std::uint32_t GetPrivateProfileSectionNames(std::string* buffer, std::uint32_t bufferSize,
                                            const std::string& path) {
    buffer->clear();
    if (bufferSize == 0) {
        return 0;
    }
    std::string stored;
    for (const ProfileSection& section : ReadProfile(path)) {
        if (section.name.empty()) {
            continue;
        }
        // The name, its NUL, and room for the list's final NUL.
        if (stored.size() + section.name.size() + 2 > bufferSize) {
            break;  // this name and every later one are lost
        }
        stored += section.name;
        stored += '\0';
    }
    *buffer = stored;
    buffer->push_back('\0');
    return static_cast<std::uint32_t>(stored.size());
}

std::uint32_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                      const std::string& def, std::string* value,
                                      std::uint32_t bufferSize, const std::string& path) {
    const std::string wantedSection = posix::Trim(section);
    const std::string wantedKey = posix::Trim(key);
    for (const ProfileSection& s : ReadProfile(path)) {
        if (!posix::EqualsNoCase(s.name, wantedSection)) {
            continue;
        }
        for (const ProfileEntry& entry : s.entries) {
            if (posix::EqualsNoCase(entry.key, wantedKey)) {
                return Store(Unquote(entry.value), value, bufferSize);
            }
        }
        break;  // the first section of that name answers
    }
    return Store(def, value, bufferSize);
}

}  // namespace vx::platform
