#pragma once
// A banner control: a picture at its natural size, framed by a thin black
// line, with up to two lines of bold text over it (the caption at 20,15 and
// the detail at 20,35, black on white). The texts stay on the light part of
// the picture: a caption without detail that is too long wraps onto the
// second line, and a line that still does not fit is set in a smaller size.
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace vx {

class hvComponentInstallHeader : public QWidget {
    Q_OBJECT
  public:
    // Control ids that owners give their banners.
    static constexpr int kIdBanner = 9702;
    static constexpr int kIdSidePicture = 9703;

    hvComponentInstallHeader(const QString& caption, const QString& detail, int bitmapId,
                             QWidget* parent = nullptr);

    // Creation as a visible child of parent with the given control id, first
    // placed at left 10, top 10, right 200, bottom 100; owners move it later.
    void Create(QWidget* parent, int controlId);

    // New texts (the dialogs' banner shows the logic's caption and name).
    void SetTexts(const QString& caption, const QString& detail);

    // Pictures that fill the control (the pages' banners): a control wider
    // than the picture plus its frame and margin gets the picture drawn for
    // its width, and the few pixels beyond the frame continue the picture's
    // last column and row; off by default.
    void SetExtendPicture(bool extend);

    // A text line as it is drawn.
    struct TextLine {
        QString text;
        QFont font;
        QRect rect;  // the line's box; its width is the text's width
    };
    // The lines of the caption and the detail for the control's size.
    std::vector<TextLine> TextLines() const;
    // The right end of the room for a line at top with that height.
    int TextRight(int top, int height) const;

    int ControlId() const { return m_nControlId; }
    const QString& Caption() const { return m_strCaption; }
    const QString& Detail() const { return m_strDetail; }
    const QPixmap& Picture() const { return m_bitmap; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FitPicture();

    QString m_strCaption;
    QString m_strDetail;
    QPixmap m_bitmap;
    QFont m_font;
    int m_nBitmapId = 0;
    int m_nNaturalWidth = 0;
    int m_nControlId = 0;
    bool m_bExtend = false;
};

}  // namespace vx
