#pragma once
// Text of the stand-in installers and uninstallers: POSIX shell scripts that
// change the machine through vxmachine ($VXMACHINE, else found on PATH).
#include <string>
#include <vector>

namespace vx::demo {

// 'text' quoted for the shell, safe for any content.
std::string ShellQuote(const std::string& text);

// "#!/bin/sh", comment lines (one per element of about) and the line that
// finds vxmachine.
std::string ScriptPrelude(const std::vector<std::string>& about);

// The lines that PayloadOffsetLine() leaves in a script set $payload_offset
// and $payload_size; AttachPayload fills in the 1-based offset of the
// payload (for "tail -c +N") and its length (for "head -c N": bytes may
// follow the payload).
std::string PayloadOffsetLine();
std::string AttachPayload(std::string script, const std::string& payload);

// Shell lines that set variable 'name' to the Linux path of a machine path
// with a folder token (through "vxmachine path"); the script ends with
// status 1 when vxmachine cannot resolve it.
std::string ResolveMachinePath(const std::string& name, const std::string& machinePath);

// The uninstaller that every script-based stand-in installer writes beside
// its files: "UNINSTALLER [-u LOG]" removes what LOG lists ("File: PATH",
// "Folder: PATH", "Key: REGISTRY KEY"; without -u: "uninstall.log" beside
// it), then the log and itself.
std::string LogUninstallerScript();

}  // namespace vx::demo
