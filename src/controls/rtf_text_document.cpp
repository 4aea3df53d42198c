/*
 * Turns the parsed RTF model into Qt text. Each paragraph becomes one block formatted by
 * BlockFormat, and each run is inserted with CharFormat's character format. Twip measures are
 * converted to pixels at 96 dpi, and run colours are unpacked from 0xRRGGBB.
 * FillTextDocumentFromRtf parses with content::ReadRtf and then fills.
 */
#include "controls/rtf_text_document.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "content/rtf_reader.h"

namespace vx {

namespace {

// Twips (1/1440 inch) to pixels at 96 dots per inch.
qreal TwipsToPixels(int twips) {
    // 1440 twips per inch divided by 96 pixels per inch gives 15 twips per pixel; for example, a
    // 720-twip indent becomes 48 pixels.
    return twips / 15.0;
}

Qt::Alignment ToQt(content::RtfAlignment alignment) {
    switch (alignment) {
        case content::RtfAlignment::Center:
            return Qt::AlignHCenter;
        case content::RtfAlignment::Right:
            return Qt::AlignRight;
        case content::RtfAlignment::Justify:
            return Qt::AlignJustify;
        case content::RtfAlignment::Left:
            break;
    }
    // Left, and any value not listed, falls back to left alignment.
    return Qt::AlignLeft;
}

QTextBlockFormat BlockFormat(const content::RtfParagraph& paragraph) {
    QTextBlockFormat format;
    format.setAlignment(ToQt(paragraph.alignment));
    format.setLeftMargin(TwipsToPixels(paragraph.leftIndentTwips));
    format.setTextIndent(TwipsToPixels(paragraph.firstLineIndentTwips));
    format.setTopMargin(TwipsToPixels(paragraph.spaceBeforeTwips));
    format.setBottomMargin(TwipsToPixels(paragraph.spaceAfterTwips));
    // A negative first-line indent starts the first line left of the margin. For example, left 360
    // with first-line -360 puts the bullet at 0 and a tab stop at 24 pixels, where the wrapped
    // lines start.
    if (paragraph.firstLineIndentTwips < 0) {
        // A hanging indent ("bullet, tab, text"): the tab goes to the indent.
        format.setTabPositions(
            {QTextOption::Tab(TwipsToPixels(paragraph.leftIndentTwips), QTextOption::LeftTab)});
    }
    return format;
}

QTextCharFormat CharFormat(const content::RtfRun& run) {
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    // Sizes are stored in half points, so 24 becomes 12 pt.
    format.setFontPointSize(run.fontSizeHalfPoints / 2.0);
    if (run.hasColour) {
        // The colour is packed with red in bits 16-23, green in 8-15 and blue in 0-7; for example,
        // 0xFF8000 gives (255, 128, 0). Without hasColour the default text colour stays.
        format.setForeground(QColor(static_cast<int>((run.colour >> 16) & 0xFF),
                                    static_cast<int>((run.colour >> 8) & 0xFF),
                                    static_cast<int>(run.colour & 0xFF)));
    }
    return format;
}

}  // namespace

void FillTextDocument(QTextDocument& document, const content::RtfDocument& rtf) {
    // The document is cleared first, so the result replaces its content rather than adding to it.
    document.clear();
    QTextCursor cursor(&document);
    bool first = true;
    for (const content::RtfParagraph& paragraph : rtf.paragraphs) {
        // A cleared document already has one empty block. The first paragraph reuses it; otherwise
        // the text would start with an empty line.
        if (first) {
            cursor.setBlockFormat(BlockFormat(paragraph));
            first = false;
        } else {
            cursor.insertBlock(BlockFormat(paragraph));
        }
        for (const content::RtfRun& run : paragraph.runs) {
            QString text =
                QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
            // A newline in a run would otherwise split the paragraph. A line separator breaks the
            // line but keeps the block and its format.
            text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
            cursor.insertText(text, CharFormat(run));
        }
    }
}

void FillTextDocumentFromRtf(QTextDocument& document, std::string_view bytes) {
    FillTextDocument(document, content::ReadRtf(bytes));
}

}  // namespace vx
