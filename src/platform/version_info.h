#pragma once
// Version resources (VS_VERSIONINFO) of PE files, and of the project's own
// Linux executables, which carry the same block in the ELF section
// ".vxversion".
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vx::platform {

constexpr std::uint32_t kVsFfPrivateBuild = 0x08;

struct VersionInfo {
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
    std::uint32_t productVersionMS = 0;
    std::uint32_t productVersionLS = 0;
    std::uint32_t fileFlagsMask = 0;
    std::uint32_t fileFlags = 0;
    // "\VarFileInfo\Translation": pairs of language and code page.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
    // "\StringFileInfo\<lang><codepage>\<Name>", keyed "040904b0\PrivateBuild"
    // (the table name in lower case).
    std::map<std::string, std::string> strings;
};

// GetFileVersionInfoA + VerQueryValueA: false when the file has no
// readable version resource.
bool ReadVersionInfo(const std::string& path, VersionInfo* info);

// VerQueryValueA of "\StringFileInfo\<table>\<name>", table and name
// without regard to case (table e.g. "040904b0").
bool QueryVersionString(const VersionInfo& info, const std::string& table, const std::string& name,
                        std::string* value);

// Parses a VS_VERSIONINFO block; false when it is malformed.
bool ParseVersionResource(const std::uint8_t* data, std::size_t size, VersionInfo* info);

// "%d.%d.%d.%d" of the file version.
std::string FormatFileVersion(const VersionInfo& info);

// The VS_VERSIONINFO block (UTF-16 as Windows writes it) for the given
// values; used to give the project's executables and stand-in files their
// version resource. fileVersion is "a.b.c.d" (missing parts are 0); the
// product version is the same. The strings go into the table "040904b0"
// (U.S. English, Unicode), with a "FileVersion" and "ProductVersion" string
// added unless given; the translation table names that one language.
std::vector<std::uint8_t> BuildVersionResource(const std::string& fileVersion,
                                               const std::map<std::string, std::string>& strings,
                                               std::uint32_t fileFlags);

}  // namespace vx::platform
