// Building and parsing the VS_VERSIONINFO block. A block is a tree of nodes:
// wLength, wValueLength, wType, a UTF-16 key with its zero, padding to 32
// bits, the value, padding, then the child nodes, each 32-bit aligned.
#include <cstdio>
#include <cstring>

#include "platform/posix/text.h"
#include "platform/version_info.h"

namespace vx::platform {

namespace {

// Checked by the parser at the start of the root node's value.
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
// Thirteen 32-bit fields of the fixed part, matching the fixed array written by
// BuildVersionResource.
constexpr std::size_t kFixedInfoSize = 52;
// With the code page, forms the table key "040904b0" and the single translation pair.
constexpr std::uint16_t kLanguageUsEnglish = 0x0409;
constexpr std::uint16_t kCodePageUnicode = 0x04B0;
constexpr int kMaxNodeDepth = 8;

// Appends little-endian fields to one growing vector; Begin and End calls nest, so a node's length
// is filled in only after all its children are written.
class BlockWriter {
  public:
    std::vector<std::uint8_t>& bytes() { return bytes_; }

    // Low byte first, so 0x04B0 becomes B0 04.
    void Put16(std::uint16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void Put32(std::uint32_t value) {
        Put16(static_cast<std::uint16_t>(value & 0xFFFF));
        Put16(static_cast<std::uint16_t>(value >> 16));
    }
    // The text is written as UTF-16 units plus a zero unit, so "ab" takes 6 bytes.
    void PutText(const std::string& text) {
        for (char16_t c : posix::Utf8ToUtf16(text)) {
            Put16(static_cast<std::uint16_t>(c));
        }
        Put16(0);
    }
    void Align() {
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
    }
    // Starts a node; returns its offset for End().
    std::size_t Begin(const std::string& key, std::uint16_t valueLength, std::uint16_t type) {
        // Aligning before taking the offset makes every node start on a 4-byte boundary, which the
        // parser's Align4 relies on.
        Align();
        const std::size_t start = bytes_.size();
        // Placeholder for wLength, patched by End.
        Put16(0);
        Put16(valueLength);
        Put16(type);
        PutText(key);
        Align();
        return start;
    }
    // The length counts from the node's start to the current end, so it covers every child written
    // since Begin.
    void End(std::size_t start) {
        const std::size_t length = bytes_.size() - start;
        bytes_[start] = static_cast<std::uint8_t>(length & 0xFF);
        bytes_[start + 1] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

// sscanf fills only the parts that match and the rest stay 0; each part is cut to 16 bits, so
// "1.2.3" gives ms 0x00010002 and ls 0x00030000.
void ParseVersion(const std::string& text, std::uint32_t* ms, std::uint32_t* ls) {
    unsigned parts[4] = {0, 0, 0, 0};
    std::sscanf(text.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    *ms = ((parts[0] & 0xFFFF) << 16) | (parts[1] & 0xFFFF);
    *ls = ((parts[2] & 0xFFFF) << 16) | (parts[3] & 0xFFFF);
}

// Reading side: bounds-checked views of the block.
struct Reader {
    // U16 and U32 do no bounds checks of their own; callers keep offsets inside the node ends they
    // pass.
    const std::uint8_t* data;
    std::size_t size;

    std::uint16_t U16(std::size_t offset) const {
        return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
    }
    std::uint32_t U32(std::size_t offset) const {
        return static_cast<std::uint32_t>(U16(offset)) |
               (static_cast<std::uint32_t>(U16(offset + 2)) << 16);
    }
    // UTF-16 text from offset up to a zero or end; *next is after the zero.
    std::string Text(std::size_t offset, std::size_t end, std::size_t* next) const {
        std::u16string text;
        std::size_t pos = offset;
        // Both bytes of a unit must lie before end; a key without a zero stops there, and *next
        // then points at the end.
        while (pos + 1 < end) {
            const std::uint16_t c = U16(pos);
            pos += 2;
            if (c == 0) {
                break;
            }
            text.push_back(static_cast<char16_t>(c));
        }
        if (next != nullptr) {
            *next = pos;
        }
        return posix::Utf16ToUtf8(text);
    }
};

// Rounds up to a multiple of 4: 13 becomes 16, 16 stays 16.
std::size_t Align4(std::size_t offset) {
    return (offset + 3) & ~static_cast<std::size_t>(3);
}

// start and end bound the node within the block; valueStart is the aligned offset after the key;
// valueLength is the raw wValueLength field.
struct Node {
    std::string key;
    std::size_t start = 0;
    std::size_t end = 0;
    std::uint16_t valueLength = 0;
    std::size_t valueStart = 0;
};

bool ReadNode(const Reader& reader, std::size_t offset, std::size_t limit, Node* node) {
    // The header needs 6 bytes: wLength, wValueLength and wType (wType is not read).
    if (offset + 6 > limit) {
        return false;
    }
    const std::uint16_t length = reader.U16(offset);
    // A length under 6 cannot hold its own header, and one past limit would leave the parent, so
    // each child stays inside its parent.
    if (length < 6 || offset + length > limit) {
        return false;
    }
    node->start = offset;
    node->end = offset + length;
    node->valueLength = reader.U16(offset + 2);
    std::size_t afterKey = 0;
    node->key = reader.Text(offset + 6, node->end, &afterKey);
    node->valueStart = Align4(afterKey);
    return true;
}

// Calls visit for each child of the node whose children start at first.
template <typename Visit>
bool ForEachChild(const Reader& reader, const Node& node, std::size_t first, Visit visit) {
    std::size_t pos = Align4(first);
    while (pos + 6 <= node.end) {
        // A zero wLength marks trailing padding; without this check ReadNode would reject it and
        // fail the whole walk.
        if (reader.U16(pos) == 0) {
            break;  // padding at the end
        }
        Node child;
        // A malformed child or a visitor returning false ends the walk with false.
        if (!ReadNode(reader, pos, node.end, &child) || !visit(child)) {
            return false;
        }
        // The next sibling starts at this child's end, rounded up to 4.
        pos = Align4(child.end);
    }
    return true;
}

// Keys are the lower-cased table key, a backslash and the entry name as written, e.g. "040904B0"
// and "FileVersion" give "040904b0\FileVersion"; emplace keeps the first of duplicate names.
bool ReadStringTable(const Reader& reader, const Node& table, VersionInfo* info) {
    const std::string tableKey = posix::ToLower(table.key);
    return ForEachChild(reader, table, table.valueStart, [&](const Node& entry) {
        // The text is read up to the entry's end, not by valueLength.
        const std::string value = reader.Text(entry.valueStart, entry.end, nullptr);
        info->strings.emplace(tableKey + "\\" + entry.key, value);
        return true;
    });
}

bool ReadChild(const Reader& reader, const Node& child, VersionInfo* info, int depth) {
    if (depth > kMaxNodeDepth) {
        return false;
    }
    if (posix::EqualsNoCase(child.key, "StringFileInfo")) {
        return ForEachChild(reader, child, child.valueStart, [&](const Node& table) {
            return ReadStringTable(reader, table, info);
        });
    }
    if (posix::EqualsNoCase(child.key, "VarFileInfo")) {
        return ForEachChild(reader, child, child.valueStart, [&](const Node& var) {
            if (posix::EqualsNoCase(var.key, "Translation")) {
                // The value holds pairs of 16-bit units, limited by both the node end and
                // valueLength bytes: valueLength 4 yields one pair, such as (0x0409, 0x04B0).
                const std::size_t end = std::min(var.end, var.valueStart + var.valueLength);
                for (std::size_t pos = var.valueStart; pos + 4 <= end; pos += 4) {
                    info->translations.emplace_back(reader.U16(pos), reader.U16(pos + 2));
                }
            }
            return true;
        });
    }
    return true;  // unknown children are skipped
}

}  // namespace

// Lays out the root with the fixed part as its value, then StringFileInfo with one table of
// entries, then VarFileInfo with Translation.
std::vector<std::uint8_t> BuildVersionResource(const std::string& fileVersion,
                                               const std::map<std::string, std::string>& strings,
                                               std::uint32_t fileFlags) {
    std::uint32_t ms = 0;
    std::uint32_t ls = 0;
    ParseVersion(fileVersion, &ms, &ls);
    // emplace does not replace caller-given FileVersion or ProductVersion; the map writes entries
    // in byte-wise key order.
    std::map<std::string, std::string> all = strings;
    all.emplace("FileVersion", fileVersion);
    all.emplace("ProductVersion", fileVersion);

    BlockWriter out;
    const std::size_t root = out.Begin("VS_VERSION_INFO", kFixedInfoSize, 0);
    // In order: signature, structure version, file version MS and LS, product version MS and LS
    // (the same), flags mask, flags, OS, type, subtype and the two date halves; the parser reads
    // them at offsets 8 to 28.
    const std::uint32_t fixed[13] = {kFixedSignature,  0x00010000, ms, ls, ms, ls, 0x3F,
                                     fileFlags & 0x3F, 0x00040004, 1,  0,  0,  0};
    for (std::uint32_t value : fixed) {
        out.Put32(value);
    }
    const std::size_t stringInfo = out.Begin("StringFileInfo", 0, 1);
    char tableKey[16];
    // Lower-case hex, "040904b0", the same form the parser uses for stored keys.
    std::snprintf(tableKey, sizeof tableKey, "%04x%04x", kLanguageUsEnglish, kCodePageUnicode);
    const std::size_t table = out.Begin(tableKey, 0, 1);
    for (const auto& [name, value] : all) {
        // Counts UTF-16 units including the zero, so "1.0" gives 4.
        const auto length = static_cast<std::uint16_t>(posix::Utf8ToUtf16(value).size() + 1);
        const std::size_t entry = out.Begin(name, length, 1);
        out.PutText(value);
        out.End(entry);
    }
    out.End(table);
    out.End(stringInfo);
    const std::size_t varInfo = out.Begin("VarFileInfo", 0, 1);
    const std::size_t translation = out.Begin("Translation", 4, 0);
    out.Put16(kLanguageUsEnglish);
    out.Put16(kCodePageUnicode);
    out.End(translation);
    out.End(varInfo);
    // Closed last, so the root's length covers the whole block.
    out.End(root);
    return std::move(out.bytes());
}

bool ParseVersionResource(const std::uint8_t* data, std::size_t size, VersionInfo* info) {
    if (data == nullptr) {
        return false;
    }
    const Reader reader{data, size};
    Node root;
    // The root key must match exactly, the value must hold the whole 52-byte fixed part inside the
    // root, and the signature must match.
    if (!ReadNode(reader, 0, size, &root) || root.key != "VS_VERSION_INFO" ||
        root.valueLength < kFixedInfoSize || root.valueStart + kFixedInfoSize > root.end ||
        reader.U32(root.valueStart) != kFixedSignature) {
        return false;
    }
    // Filled apart from *info, which is replaced whole at the end, so nothing already in *info
    // mixes into the result.
    VersionInfo result;
    const std::size_t fixed = root.valueStart;
    result.fileVersionMS = reader.U32(fixed + 8);
    result.fileVersionLS = reader.U32(fixed + 12);
    result.productVersionMS = reader.U32(fixed + 16);
    result.productVersionLS = reader.U32(fixed + 20);
    result.fileFlagsMask = reader.U32(fixed + 24);
    result.fileFlags = reader.U32(fixed + 28);
    // Children start after the fixed value; ForEachChild rounds that offset up to 4.
    const bool childrenOk =
        ForEachChild(reader, root, fixed + root.valueLength,
                     [&](const Node& child) { return ReadChild(reader, child, &result, 1); });
    if (!childrenOk) {
        // The fixed part is what counts; malformed children are dropped.
        result.translations.clear();
        result.strings.clear();
    }
    *info = std::move(result);
    return true;
}

bool QueryVersionString(const VersionInfo& info, const std::string& table, const std::string& name,
                        std::string* value) {
    // Stored names keep their case and only the table part is lower-cased, so each key is
    // lower-cased here: "040904B0" with "privatebuild" finds "040904b0\PrivateBuild".
    const std::string wanted = posix::ToLower(table) + "\\" + posix::ToLower(name);
    for (const auto& [key, text] : info.strings) {
        if (posix::ToLower(key) == wanted) {
            *value = text;
            return true;
        }
    }
    return false;
}

std::string FormatFileVersion(const VersionInfo& info) {
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", info.fileVersionMS >> 16,
                  info.fileVersionMS & 0xFFFF, info.fileVersionLS >> 16,
                  info.fileVersionLS & 0xFFFF);
    return text;
}

}  // namespace vx::platform
