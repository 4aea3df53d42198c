/*
 * Parses RTF bytes in one pass into an RtfDocument made of paragraphs of uniformly formatted text
 * runs. Reader keeps a stack of group states: '{' copies the top state and '}' drops it, so
 * formatting and destination revert when a group ends. Control words either change the top state
 * or emit characters, and each emitted character is routed by the current destination: shown text
 * becomes runs, the colour table collects entries, and skipped groups drop everything. Braces
 * nested deeper than kRtfMaxDepth are only counted, and bytes are converted to UTF-8 through
 * Cp1252ToUtf8 and CodePointToUtf8.
 */
#include "content/rtf_reader.h"

#include <algorithm>
#include <array>

namespace vx::content {

namespace {

// Text is shown, Skip drops everything, and ColourTable feeds the ';'-separated entries into
// colours_.
enum class Destination { Text, Skip, ColourTable };

struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // 24 half-points, that is 12 points, is also what \fs without a parameter restores.
    int fontSizeHalfPoints = 24;
    int colourIndex = 0;
};

struct ParaFormat {
    RtfAlignment alignment = RtfAlignment::Left;
    int leftIndent = 0;
    int firstLineIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
};

// Copied whole on each '{', so inner groups start from their parent's formatting.
struct GroupState {
    CharFormat chr;
    ParaFormat para;
    int unicodeSkip = 1;
    Destination destination = Destination::Text;
};

// An entry closed by ';' before any \red, \green or \blue stays undefined, and text using that
// index gets no colour.
struct ColourEntry {
    bool defined = false;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Groups whose content is never shown: tables, document information,
// pictures, embedded objects, headers and footers, field instructions.
constexpr std::array<std::string_view, 40> kSkippedDestinations = {
    "annotation", "atnauthor",    "atnid",
    "author",     "bkmkend",      "bkmkstart",
    "buptim",     "comment",      "creatim",
    "datastore",  "doccomm",      "fldinst",
    "filetbl",    "fonttbl",      "footer",
    "footerf",    "footerl",      "footerr",
    "footnote",   "header",       "headerf",
    "headerl",    "headerr",      "info",
    "keywords",   "latentstyles", "listoverridetable",
    "listtable",  "nonshppict",   "object",
    "objdata",    "operator",     "pict",
    "printim",    "revtbl",       "revtim",
    "rsidtbl",    "stylesheet",   "subject",
    "title"};

// Digits stop being added once the value reaches this cap, so a very long digit string stays far
// below the int64 range.
constexpr std::int64_t kParameterCap = 1000000000;
constexpr std::size_t kMaxWordLength = 32;

bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

int HexValue(unsigned char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Clamping happens in 64 bits before narrowing, so a huge parameter such as \li9999999999 ends at
// the high bound instead of wrapping.
int Clamp(std::int64_t value, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

class Reader {
  public:
    // The base state keeps stack_ non-empty, and PopGroup never removes it, so Top() always has a
    // state.
    explicit Reader(std::string_view bytes) : in_(bytes) { stack_.emplace_back(); }

    RtfDocument Read() {
        while (pos_ < in_.size()) {
            const auto c = static_cast<unsigned char>(in_[pos_]);
            if (c == '{') {
                ++pos_;
                skipCount_ = 0;
                PushGroup();
            } else if (c == '}') {
                ++pos_;
                skipCount_ = 0;
                PopGroup();
            } else if (c == '\\') {
                ++pos_;
                ReadControl();
            } else {
                ++pos_;
                if (c == '\r' || c == '\n') {
                    continue;
                }
                if (ConsumeSkip()) {
                    continue;
                }
                EmitByte(c);
            }
        }
        // A dangling high surrogate becomes U+FFFD, and text after the last \par still forms a
        // final paragraph; no empty trailing paragraph is added.
        FlushHighSurrogate();
        if (!runs_.empty()) {
            EndParagraph();
        }
        return std::move(doc_);
    }

  private:
    GroupState& Top() { return stack_.back(); }

    bool Skipping() const {
        return stack_.back().destination == Destination::Skip || overflowSkipLevel_ > 0;
    }

    void PushGroup() {
        // Past the depth limit no state is pushed, so inner groups share the deepest stored state,
        // and their changes stay there after they close.
        if (stack_.size() >= static_cast<std::size_t>(kRtfMaxDepth)) {
            ++overflow_;
            return;
        }
        stack_.push_back(stack_.back());
    }

    void PopGroup() {
        // Overflowed groups close first; when the group that started an overflow skip closes, the
        // skip ends. Example: a \* seen at overflow 2 sets the level to 2, and the next '}' at
        // overflow 2 clears it before the count falls to 1.
        if (overflow_ > 0) {
            if (overflowSkipLevel_ == overflow_) {
                overflowSkipLevel_ = 0;
            }
            --overflow_;
            return;
        }
        if (stack_.size() > 1) {
            stack_.pop_back();
        }
        // An unbalanced closing brace at the outermost level is ignored.
    }

    void SetDestination(Destination destination) {
        if (overflow_ > 0) {
            // Past the depth limit the state is shared with the enclosing
            // groups, so the skip is tracked by level instead.
            if (overflowSkipLevel_ == 0 && Top().destination != Destination::Skip) {
                overflowSkipLevel_ = overflow_;
            }
            return;
        }
        // Once a group is skipped nothing can unskip it, and because children copy the state,
        // every nested group stays skipped too.
        if (Top().destination != Destination::Skip) {
            Top().destination = destination;
        }
    }

    // A character, \'hh or control word that follows \uN stands in for it
    // and is dropped.
    bool ConsumeSkip() {
        if (skipCount_ > 0) {
            --skipCount_;
            return true;
        }
        return false;
    }

    void ReadControl() {
        // A backslash at the very end of the input is ignored.
        if (pos_ >= in_.size()) {
            return;
        }
        const auto c = static_cast<unsigned char>(in_[pos_]);
        if (IsLetter(c)) {
            ReadControlWord();
            return;
        }
        ++pos_;
        switch (c) {
            case '\'': {
                // Two hex digits; a cut escape is dropped with its digit.
                int value = 0;
                int digits = 0;
                while (digits < 2 && pos_ < in_.size()) {
                    const int digit = HexValue(static_cast<unsigned char>(in_[pos_]));
                    if (digit < 0) {
                        break;
                    }
                    value = value * 16 + digit;
                    ++digits;
                    ++pos_;
                }
                if (digits < 2) {
                    value = -1;
                }
                if (ConsumeSkip() || value < 0) {
                    return;
                }
                EmitByte(static_cast<unsigned char>(value));
                return;
            }
            case '*':
                // \* marks the group as an unknown destination that is dropped.
                SetDestination(Destination::Skip);
                return;
            case '\\':
            case '{':
            case '}':
                if (!ConsumeSkip()) {
                    EmitByte(c);
                }
                return;
            case '~':
                if (!ConsumeSkip()) {
                    EmitCodePoint(0x00A0);
                }
                return;
            case '_':
                if (!ConsumeSkip()) {
                    EmitCodePoint(0x2011);
                }
                return;
            case '\r':
            case '\n':
                // A backslash followed by a line break acts like \par.
                if (!ConsumeSkip()) {
                    EndParagraphIfText();
                }
                return;
            default:
                // \- (optional hyphen), \| and \: (index marks) and unknown
                // symbols show nothing.
                ConsumeSkip();
                return;
        }
    }

    void ReadControlWord() {
        // Example: "\fs28 Hello" reads the word fs with parameter 28 and eats the single
        // delimiting blank, so "Hello" is text. A '-' counts only when a digit follows.
        const std::size_t start = pos_;
        while (pos_ < in_.size() && IsLetter(static_cast<unsigned char>(in_[pos_]))) {
            ++pos_;
        }
        std::string_view word = in_.substr(start, pos_ - start);
        if (word.size() > kMaxWordLength) {
            // The digits are still read, so an over-long word is consumed in full and then matches
            // nothing.
            word = {};  // no known word is that long
        }
        bool hasParameter = false;
        bool negative = false;
        std::int64_t parameter = 0;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            IsDigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && IsDigit(static_cast<unsigned char>(in_[pos_]))) {
            hasParameter = true;
            if (parameter < kParameterCap) {
                parameter = parameter * 10 + (in_[pos_] - '0');
            }
            ++pos_;
        }
        if (negative) {
            parameter = -parameter;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_;
        }
        if (word == "bin") {
            // Binary data follows directly; it is never text.
            const std::int64_t length = hasParameter ? std::max<std::int64_t>(parameter, 0) : 0;
            pos_ += static_cast<std::size_t>(
                std::min<std::int64_t>(length, static_cast<std::int64_t>(in_.size() - pos_)));
            return;
        }
        if (ConsumeSkip()) {
            return;
        }
        ApplyWord(word, hasParameter, parameter);
    }

    void ApplyWord(std::string_view word, bool hasParameter, std::int64_t parameter) {
        // Example: \b and \b1 switch bold on, \b0 switches it off.
        const bool on = !hasParameter || parameter != 0;
        GroupState& s = Top();
        // Destination words are checked first, so the text of groups such as fonttbl or info never
        // reaches the document.
        if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
            kSkippedDestinations.end()) {
            SetDestination(Destination::Skip);
        } else if (word == "colortbl") {
            // A new colour table replaces any earlier one; each ';' inside it closes an entry.
            colours_.clear();
            current_ = {};
            SetDestination(Destination::ColourTable);
        } else if (word == "red" || word == "green" || word == "blue") {
            // Component values are kept in current_ whatever the destination and clamped to 0 to
            // 255.
            const int value = Clamp(parameter, 0, 255);
            current_.defined = true;
            (word == "red"     ? current_.red
             : word == "green" ? current_.green
                               : current_.blue) = value;
        } else if (word == "par" || word == "sect" || word == "page" || word == "row") {
            EndParagraphIfText();
        } else if (word == "line") {
            EmitCodePoint('\n');
        } else if (word == "tab" || word == "cell") {
            EmitCodePoint('\t');
        } else if (word == "pard") {
            s.para = ParaFormat{};
        } else if (word == "plain") {
            s.chr = CharFormat{};
        } else if (word == "b") {
            s.chr.bold = on;
        } else if (word == "i") {
            s.chr.italic = on;
        } else if (word == "ul" || word == "ulw" || word == "uld" || word == "uldb" ||
                   word == "ulth" || word == "uldash" || word == "ulwave") {
            s.chr.underline = on;
        } else if (word == "ulnone") {
            s.chr.underline = false;
        } else if (word == "fs") {
            s.chr.fontSizeHalfPoints =
                hasParameter ? Clamp(parameter, kRtfMinFontHalfPoints, kRtfMaxFontHalfPoints) : 24;
        } else if (word == "cf") {
            // Index 0 never colours text, because AppendText looks only at indexes from 1.
            s.chr.colourIndex = Clamp(parameter, 0, kRtfMaxColours);
        } else if (word == "ql") {
            s.para.alignment = RtfAlignment::Left;
        } else if (word == "qc") {
            s.para.alignment = RtfAlignment::Center;
        } else if (word == "qr") {
            s.para.alignment = RtfAlignment::Right;
        } else if (word == "qj") {
            s.para.alignment = RtfAlignment::Justify;
        } else if (word == "li") {
            s.para.leftIndent = Clamp(parameter, 0, kRtfMaxIndentTwips);
        } else if (word == "fi") {
            s.para.firstLineIndent = Clamp(parameter, -kRtfMaxIndentTwips, kRtfMaxIndentTwips);
        } else if (word == "sb") {
            s.para.spaceBefore = Clamp(parameter, 0, kRtfMaxIndentTwips);
        } else if (word == "sa") {
            s.para.spaceAfter = Clamp(parameter, 0, kRtfMaxIndentTwips);
        } else if (word == "uc") {
            s.unicodeSkip = Clamp(parameter, 0, 16);
        } else if (word == "u") {
            if (hasParameter) {
                // A signed 16-bit value; negative values stand for 32768 and up.
                std::int64_t value = parameter;
                if (value < 0) {
                    value += 65536;
                }
                if (value >= 0 && value <= 0xFFFF) {
                    EmitCodePoint(static_cast<std::uint32_t>(value));
                }
                skipCount_ = s.unicodeSkip;
            }
        } else if (word == "bullet") {
            EmitCodePoint(0x2022);
        } else if (word == "endash") {
            EmitCodePoint(0x2013);
        } else if (word == "emdash") {
            EmitCodePoint(0x2014);
        } else if (word == "lquote") {
            EmitCodePoint(0x2018);
        } else if (word == "rquote") {
            EmitCodePoint(0x2019);
        } else if (word == "ldblquote") {
            EmitCodePoint(0x201C);
        } else if (word == "rdblquote") {
            EmitCodePoint(0x201D);
        } else if (word == "enspace" || word == "emspace" || word == "qmspace") {
            EmitCodePoint(' ');
        }
        // Every other word (font selection, page set-up, ...) changes
        // nothing that the document keeps.
    }

    void EmitByte(unsigned char c) {
        if (Skipping()) {
            return;
        }
        // Inside the colour table only ';' matters; other bytes, such as blanks, are ignored, and
        // entries beyond kRtfMaxColours are discarded while current_ is still reset.
        if (Top().destination == Destination::ColourTable) {
            if (c == ';') {
                if (colours_.size() < static_cast<std::size_t>(kRtfMaxColours)) {
                    colours_.push_back(current_);
                }
                current_ = {};
            }
            return;
        }
        if (c < 0x80) {
            EmitCodePoint(c);
        } else {
            AppendText(Cp1252ToUtf8(c));
        }
    }

    void EmitCodePoint(std::uint32_t cp) {
        if (Skipping() || Top().destination != Destination::Text) {
            return;
        }
        // Example: 0xD83D followed by 0xDE00 combines to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // Anything else after a high surrogate first emits U+FFFD and is then handled on its own.
        if (highSurrogate_ != 0) {
            const std::uint32_t high = highSurrogate_;
            highSurrogate_ = 0;
            if (cp >= 0xDC00 && cp <= 0xDFFF) {
                AppendText(CodePointToUtf8(0x10000 + ((high - 0xD800) << 10) + (cp - 0xDC00)));
                return;
            }
            AppendText(CodePointToUtf8(0xFFFD));
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            highSurrogate_ = cp;
            return;
        }
        // Control characters below 0x20 other than newline and tab are dropped; a lone low
        // surrogate is turned into U+FFFD by CodePointToUtf8.
        if (cp == '\n' || cp == '\t' || cp >= 0x20) {
            AppendText(CodePointToUtf8(cp));
        }
    }

    void FlushHighSurrogate() {
        if (highSurrogate_ != 0) {
            highSurrogate_ = 0;
            AppendText(CodePointToUtf8(0xFFFD));
        }
    }

    void AppendText(const std::string& text) {
        if (text.empty()) {
            return;
        }
        const CharFormat& f = Top().chr;
        RtfRun run;
        run.bold = f.bold;
        run.italic = f.italic;
        run.underline = f.underline;
        run.fontSizeHalfPoints = f.fontSizeHalfPoints;
        // The colour is packed as 0xRRGGBB; for example red 255, green 128, blue 0 gives 0xFF8000.
        if (f.colourIndex > 0 && static_cast<std::size_t>(f.colourIndex) < colours_.size() &&
            colours_[static_cast<std::size_t>(f.colourIndex)].defined) {
            const ColourEntry& e = colours_[static_cast<std::size_t>(f.colourIndex)];
            run.hasColour = true;
            run.colour = static_cast<std::uint32_t>((e.red << 16) | (e.green << 8) | e.blue);
        }
        // Text in the same format as the last run is appended to it, so a paragraph holds one run
        // per change of format.
        if (!runs_.empty() && runs_.back().SameFormat(run)) {
            runs_.back().text += text;
            return;
        }
        run.text = text;
        runs_.push_back(std::move(run));
    }

    void EndParagraphIfText() {
        // End marks inside skipped groups or the colour table start no paragraph; otherwise an
        // empty paragraph is still recorded, so blank lines survive.
        if (Skipping() || Top().destination != Destination::Text) {
            return;
        }
        FlushHighSurrogate();
        EndParagraph();
    }

    void EndParagraph() {
        // The paragraph format in force at the end mark applies to the whole paragraph, even when
        // it was set after the text.
        const ParaFormat& p = Top().para;
        RtfParagraph paragraph;
        paragraph.alignment = p.alignment;
        paragraph.leftIndentTwips = p.leftIndent;
        paragraph.firstLineIndentTwips = p.firstLineIndent;
        paragraph.spaceBeforeTwips = p.spaceBefore;
        paragraph.spaceAfterTwips = p.spaceAfter;
        paragraph.runs = std::move(runs_);
        // Leaves the moved-from vector in a known empty state for the next paragraph.
        runs_.clear();
        doc_.paragraphs.push_back(std::move(paragraph));
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    // overflow_ counts the braces opened past the depth limit; overflowSkipLevel_ is the overflow
    // level whose group began skipping, or 0.
    int overflow_ = 0;
    int overflowSkipLevel_ = 0;
    int skipCount_ = 0;
    std::uint32_t highSurrogate_ = 0;
    std::vector<ColourEntry> colours_;
    // current_ is the colour table entry being filled until its ';'.
    ColourEntry current_;
    std::vector<RtfRun> runs_;
    RtfDocument doc_;
};

}  // namespace

// Compares every format field but not the text, deciding whether AppendText may merge.
bool RtfRun::SameFormat(const RtfRun& other) const {
    return bold == other.bold && italic == other.italic && underline == other.underline &&
           fontSizeHalfPoints == other.fontSizeHalfPoints && hasColour == other.hasColour &&
           colour == other.colour;
}

std::string RtfParagraph::Text() const {
    std::string text;
    for (const RtfRun& run : runs) {
        text += run.text;
    }
    return text;
}

// Every paragraph, the last included, is followed by one '\n'.
std::string RtfDocument::PlainText() const {
    std::string text;
    for (const RtfParagraph& paragraph : paragraphs) {
        text += paragraph.Text();
        text += '\n';
    }
    return text;
}

std::string CodePointToUtf8(std::uint32_t cp) {
    // Example: 0x20AC encodes as E2 82 AC; surrogate code points and values above 0x10FFFF become
    // U+FFFD.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        cp = 0xFFFD;
    }
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Cp1252ToUtf8(unsigned char byte) {
    // 0x80..0x9F; 0 marks the unassigned positions.
    static constexpr std::array<std::uint16_t, 32> kHigh = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // Only 0x80 to 0x9F differ from their code points; unassigned positions map to U+FFFD, and all
    // other bytes are taken as U+0000 to U+00FF.
    if (byte >= 0x80 && byte <= 0x9F) {
        const std::uint16_t cp = kHigh[byte - 0x80];
        return CodePointToUtf8(cp == 0 ? 0xFFFD : cp);
    }
    return CodePointToUtf8(byte);
}

RtfDocument ReadRtf(std::string_view bytes) {
    // Each call uses a fresh Reader, so no state carries over between documents.
    return Reader(bytes).Read();
}

}  // namespace vx::content
