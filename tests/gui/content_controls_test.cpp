// The hyperlink control (look, sizing to its text, click) and the rich-text
// view's document.
#include <QFontMetrics>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

#include "content/open_link.h"
#include "controls/dynamic_hyperlink.h"
#include "controls/rtf_text_document.h"
#include "gui_fixture.h"
#include "support/shell_opener.h"

namespace vx {
namespace {

using Hyperlink = test::GuiFixture;

// CreateLink takes the font by reference, and the link's own font ends up underlined too. The link
// stores the target and control id, is placed under the widget it is given, uses HotTextColour for
// both its text colour and its palette, and shows the pointing-hand cursor.
TEST_F(Hyperlink, CreateLinkUnderlinesTheFontAndTakesTheTarget) {
    QWidget parent;
    auto* link = new DDynamicHyperlink(&parent);
    QFont font = parent.font();
    ASSERT_FALSE(font.underline());
    EXPECT_TRUE(link->CreateLink("Guide", 0, QRect(28, 20, 200, 15), &parent, "http://h/g.pdf",
                                 font, 44000));
    EXPECT_TRUE(font.underline());  // the description is changed in place
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->Target(), "http://h/g.pdf");
    EXPECT_EQ(link->ControlId(), 44000);
    EXPECT_EQ(link->parentWidget(), &parent);
    EXPECT_EQ(link->TextColour(), HotTextColour());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), HotTextColour());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Hyperlink, SizeToTextKeepsTheEdgeOfItsAlignment) {
    QWidget parent;
    QFont font = parent.font();
    QFont underlined = font;
    underlined.setUnderline(true);
    const QFontMetrics metrics(underlined);
    const QString text = "Vantorix 9.3 Releases";
    // CreateLink underlines the font, so the expected sizes are measured with an underlined copy.
    // A plain font could give a different advance or height.
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const QRect start(100, 50, 200, 40);  // left 100, right 300, top 50, bottom 90
    struct Case {
        const char* name;
        unsigned style;
        QRect expected;
    };
    // For left, the rect keeps the top-left corner (100, 50) and takes the text size. For right,
    // the right edge 300 stays, so x = 300 - w. For center with w = 241, (241 - 200) / 2 = 20,
    // giving x = 80 and width 240. For vertical centre with h = 16, (16 - 40) / 2 = -12 because
    // integer division truncates toward zero, giving top 62 and height 16.
    const Case cases[] = {
        {"left", DDynamicHyperlink::kSsLeft, QRect(100, 50, w, h)},
        {"right", DDynamicHyperlink::kSsRight, QRect(300 - w, 50, w, h)},
        {"center", DDynamicHyperlink::kSsCenter,
         QRect(100 - (w - 200) / 2, 50, 200 + 2 * ((w - 200) / 2), h)},
        {"vertical centre", DDynamicHyperlink::kSsCenterImage,
         QRect(100, 50 - (h - 40) / 2, w, 40 + 2 * ((h - 40) / 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each link gets its own copy of the font because CreateLink underlines the font it is
        // passed. This way every case starts from the same plain font.
        QFont copy = font;
        auto* link = new DDynamicHyperlink(&parent);
        link->CreateLink(text, c.style, start, &parent, "http://h/", copy, 1);
        EXPECT_EQ(link->geometry(), c.expected);
        // A longer text grows the link from the same edge.
        link->setText(text + text);
        link->SizeToText();
        // Right-aligned links must keep their right edge, and left and vertical-centre links their
        // left edge. The centred case is not checked for an edge because it grows on both sides.
        if (c.style == DDynamicHyperlink::kSsRight) {
            EXPECT_EQ(link->geometry().x() + link->width(), c.expected.x() + c.expected.width());
        } else if (c.style != DDynamicHyperlink::kSsCenter) {
            EXPECT_EQ(link->geometry().x(), c.expected.x());
        }
        // Doubling the text must widen the link past its first width in every case.
        EXPECT_GT(link->width(), c.expected.width());
    }
}

// With the opener set to Unavailable, clicking must not open anything silently. The click must
// produce exactly one message: kOpenLinkPrefix followed by the shell's error text, in an Ok box
// titled with the application title.
TEST_F(Hyperlink, ClickReportsAShellFailure) {
    test::TempDir dir;
    test::ShellOpener opener(dir.path(), test::ShellOpener::Unavailable);
    QWidget parent;
    auto* link = new DDynamicHyperlink(&parent);
    QFont font = parent.font();
    link->CreateLink("Forum", 0, QRect(0, 0, 200, 15), &parent, "http://127.0.0.1:9/forum.htm",
                     font, 1);
    parent.show();
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{std::string(content::kOpenLinkPrefix) +
                                       "There is no application associated\nwith the given "
                                       "filename extension."});
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages()[0].title, ui::kAppTitle);
    EXPECT_EQ(Messages()[0].buttons, ui::Buttons::Ok);
}

// OnClicked is virtual, so the override replaces the default action completely. A mouse click and
// a Space key press each reach it, which gives two clicks, and no message or open request follows.
TEST_F(Hyperlink, DerivedLinkReplacesTheClick) {
    struct CountingLink : DDynamicHyperlink {
        using DDynamicHyperlink::DDynamicHyperlink;
        void OnClicked() override { ++clicks; }
        int clicks = 0;
    };
    test::TempDir dir;
    test::ShellOpener opener(dir.path());
    QWidget parent;
    auto* link = new CountingLink(&parent);
    QFont font = parent.font();
    link->CreateLink("New version", 0, QRect(0, 0, 200, 15), &parent, "http://h/x.htm", font, 1);
    parent.show();
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(link, Qt::Key_Space);
    EXPECT_EQ(link->clicks, 2);
    EXPECT_TRUE(MessageTexts().empty());
    // opener.Opened(0) stays empty because the overriding OnClicked never passes the target on.
    EXPECT_TRUE(opener.Opened(0).empty());
}

// FillTextDocumentFromRtf replaces the document's earlier plain text. RTF sizes are in
// half-points, so \fs36 gives 36 / 2 = 18 pt. Indents are in twips, so \li540 is 540 / 1440 inch,
// which is 36 at 96 pixels per inch.
TEST(RtfTextDocument, ParagraphsAndRunsKeepTheirFormats) {
    QTextDocument doc;
    doc.setPlainText("old text");
    FillTextDocumentFromRtf(doc,
                            "{\\rtf1{\\colortbl ;\\red200\\green0\\blue0;}"
                            "\\pard\\qc\\b\\fs36 Title\\b0\\par"
                            "\\pard\\li540\\fs20 plain {\\i it}\\cf1 red\\line next\\par}");
    ASSERT_EQ(doc.blockCount(), 2);
    const QTextBlock title = doc.firstBlock();
    EXPECT_EQ(title.text(), "Title");
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(title.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(title.begin().fragment().charFormat().fontPointSize(), 18.0);

    const QTextBlock body = title.next();
    // \line becomes a LineSeparator inside the same block, not a new block, so the second
    // paragraph stays one block. The group {\i it} ends the italic before "red".
    EXPECT_EQ(body.text(), QString("plain itred") + QChar(QChar::LineSeparator) + "next");
    EXPECT_DOUBLE_EQ(body.blockFormat().leftMargin(), 36.0);
    std::vector<QTextCharFormat> formats;
    for (auto it = body.begin(); !it.atEnd(); ++it) {
        formats.push_back(it.fragment().charFormat());
    }
    // There are three fragments: "plain " in the plain format, "it" in italic, and "red", the
    // separator and "next" together in colour 1. \cf1 picks the first real colour table entry, the
    // one after the empty entry before the first semicolon.
    ASSERT_EQ(formats.size(), 3u);
    // The \b0 before the title's \par turns bold off, so the body does not inherit the title's
    // weight.
    EXPECT_NE(formats[0].fontWeight(), QFont::Bold);
    EXPECT_TRUE(formats[1].fontItalic());
    EXPECT_EQ(formats[2].foreground().color(), QColor(200, 0, 0));
    EXPECT_EQ(doc.toPlainText().contains("old text"), false);
}

}  // namespace
}  // namespace vx
