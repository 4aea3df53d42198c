#include "shell_script.h"

#include <stdexcept>

namespace vx::demo {

namespace {
// The offset marker is 18 characters wide and the size marker 16, so the numbers written over them
// can have at most 18 and 16 digits.
constexpr const char* kOffsetMarker = "@@PAYLOAD_OFFSET@@";
constexpr const char* kSizeMarker = "@@PAYLOAD_SIZE@@";

// Replaces marker with number padded with blanks to the marker's width, so
// that the script keeps its length.
void PutNumber(std::string* script, const char* marker, std::size_t number) {
    // Only the first occurrence of the marker is replaced.
    const auto at = script->find(marker);
    if (at == std::string::npos) {
        throw std::logic_error("script without payload offset");
    }
    const std::size_t width = std::string(marker).size();
    std::string text = std::to_string(number);
    if (text.size() > width) {
        throw std::logic_error("payload too large");
    }
    // The blanks stay after the number, e.g. "payload_offset=1234" followed by 14 spaces; the
    // shell ignores them after the assignment.
    text.resize(width, ' ');
    script->replace(at, width, text);
}
}  // namespace

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            // Ends the quoted run, adds an escaped quote and opens a new run, so it's becomes
            // 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string ScriptPrelude(const std::vector<std::string>& about) {
    std::string text = "#!/bin/sh\n";
    for (const auto& line : about) {
        text += line.empty() ? "#\n" : "# " + line + "\n";
    }
    // $VXMACHINE wins when set and non-empty; otherwise the bare name is looked up on PATH when
    // the script runs.
    text += "vxm=\"${VXMACHINE:-vxmachine}\"\n";
    return text;
}

std::string PayloadOffsetLine() {
    return std::string("payload_offset=") + kOffsetMarker + "\npayload_size=" + kSizeMarker + "\n";
}

std::string AttachPayload(std::string script, const std::string& payload) {
    // The markers are replaced by text of the same length, so the size taken here is already the
    // final script length; a 500-byte script gives offset 501, the first payload byte for "tail -c
    // +501".
    PutNumber(&script, kOffsetMarker, script.size() + 1);
    PutNumber(&script, kSizeMarker, payload.size());
    return script + payload;
}

std::string ResolveMachinePath(const std::string& name, const std::string& machinePath) {
    // The second line strips one trailing '/', so callers can always append "/name".
    return name + "=\"$(\"$vxm\" path " + ShellQuote(machinePath) + ")\" || exit 1\n" + name +
           "=\"${" + name + "%/}\"\n";
}

std::string LogUninstallerScript() {
    return ScriptPrelude({"Vantorix demo stand-in uninstaller.",
                          "Removes the files, folders and registry keys that the installation",
                          "log lists, then the log and itself. Usage: UNINSTALLER [-u LOG]"}) +
           R"SH(if [ "$1" = "-u" ] && [ -n "$2" ]; then
  log="$2"
else
  log="$(dirname "$0")/uninstall.log"
fi
if [ ! -f "$log" ]; then
  echo "uninstall: the installation log $log is missing" >&2
  exit 1
fi
while IFS= read -r line; do
  case "$line" in
    "File: "*) rm -f -- "${line#File: }" ;;
    "Key: "*) "$vxm" reg delete "${line#Key: }" /f >/dev/null 2>&1 ;;
  esac
done < "$log"
folders="$(sed -n 's/^Folder: //p' "$log")"
rm -f -- "$log" "$0"
printf '%s\n' "$folders" | while IFS= read -r folder; do
  [ -n "$folder" ] && rmdir -- "$folder" 2>/dev/null
done
exit 0
)SH";
}

}  // namespace vx::demo
