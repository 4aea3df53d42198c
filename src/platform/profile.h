#pragma once
// Profile ("INI") files with the semantics of the Windows reader.
#include <cstdint>
#include <string>
#include <vector>

namespace vx::platform {

// GetPrivateProfileSectionNamesA: the section names in file order, each
// followed by a NUL, the list ended by a second NUL, into a buffer of
// bufferSize characters. Returns the number of characters stored, the final
// NUL not counted; names that do not fit are lost.
std::uint32_t GetPrivateProfileSectionNames(std::string* buffer, std::uint32_t bufferSize,
                                            const std::string& path);

// GetPrivateProfileStringA: the value of key in section (matched without
// regard to case; blanks around the value dropped), cut to bufferSize - 1
// characters; def when the section or key is missing. Returns the number
// of characters stored.
std::uint32_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                      const std::string& def, std::string* value,
                                      std::uint32_t bufferSize, const std::string& path);

// The parsed content of a profile file, for programs that read whole
// sections (the stand-in installer's manifest). Lines are trimmed; a line
// starting with ';' is a comment; "key=value" splits at the first '=' with
// blanks around both parts dropped; lines before the first section are
// ignored.
struct ProfileEntry {
    std::string key;
    std::string value;
};
struct ProfileSection {
    std::string name;
    std::vector<ProfileEntry> entries;
};
std::vector<ProfileSection> ParseProfileText(const std::string& text);

// The whole file as text (at most 16 MB); empty when it cannot be read.
std::string ReadProfileText(const std::string& path);

}  // namespace vx::platform
