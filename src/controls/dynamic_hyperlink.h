#pragma once
// DDynamicHyperlink: a text that looks and acts like a link: underlined, in
// the hot-text colour, with the hand cursor. A click opens its target: a
// document (ending in ".pdf") is downloaded into the download cache and
// opened, anything else goes to the shell; failures are reported with the
// shell's error texts. Derived links change the click through OnClicked.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <string>

namespace vx {

// The colour of hot-tracked text: links, the resources' bullets.
QColor HotTextColour();

class DDynamicHyperlink : public QLabel {
    Q_OBJECT
  public:
    // Alignment styles of the control.
    static constexpr unsigned kSsLeft = 0x0;
    static constexpr unsigned kSsCenter = 0x1;
    static constexpr unsigned kSsRight = 0x2;
    static constexpr unsigned kSsCenterImage = 0x200;

    explicit DDynamicHyperlink(QWidget* parent = nullptr);

    // target := the given target; font gets its underline set (changed in
    // place) and the control takes that font; the control shows text at rect
    // in parent with the given alignment style and id, then sizes itself to
    // its text. True when it was made.
    bool CreateLink(const QString& text, unsigned style, const QRect& rect, QWidget* parent,
                    const std::string& target, QFont& font, int id);

    // Resizes the control to its text, keeping the left edge (no alignment
    // style), the right edge (kSsRight) or the centre (kSsCenter);
    // kSsCenterImage keeps the vertical centre, else the top edge.
    void SizeToText();

    const std::string& Target() const { return m_strTarget; }
    QColor TextColour() const { return m_textColour; }
    unsigned Style() const { return m_nStyle; }
    int ControlId() const { return m_nId; }

    // The click: what the link does when it is clicked.
    virtual void OnClicked();

  signals:
    // After every click, once OnClicked has returned.
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Click();

    QColor m_textColour;
    std::string m_strTarget;  // until CreateLink: the main server's address
    QFont m_font;
    unsigned m_nStyle = kSsLeft;
    int m_nId = 0;
    bool m_bPressed = false;
};

}  // namespace vx
