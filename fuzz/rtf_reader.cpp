// The release-notes reader over any bytes.
#include <string_view>

#include "content/rtf_reader.h"
#include "fuzz_target.h"

VX_FUZZ_TARGET(rtf_reader) {
    using namespace vx::content;
    const RtfDocument document =
        ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& paragraph : document.paragraphs) {
        // Whatever the input asks for, each paragraph's left indent must stay within plus or minus
        // kRtfMaxIndentTwips.
        VX_FUZZ_CHECK(paragraph.leftIndentTwips >= -kRtfMaxIndentTwips &&
                      paragraph.leftIndentTwips <= kRtfMaxIndentTwips);
        for (const auto& run : paragraph.runs) {
            // The same holds for each run's font size, between the minimum and maximum half-point
            // bounds.
            VX_FUZZ_CHECK(run.fontSizeHalfPoints >= kRtfMinFontHalfPoints &&
                          run.fontSizeHalfPoints <= kRtfMaxFontHalfPoints);
        }
    }
    // The text is built only so a crash in it surfaces; the result is dropped.
    document.PlainText();
}
