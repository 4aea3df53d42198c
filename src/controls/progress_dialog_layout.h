#pragma once
// The arrangement shared by the download-and-install and uninstall windows
// (334 by 212 dialog units): the banner across the top (100 pixels), the
// status lines, the progress bar and the "Abort" button.
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace vx {

class hvComponentInstallHeader;

inline constexpr int kProgressBannerHeight = 100;

void SizeProgressDialog(QWidget* dialog);
hvComponentInstallHeader* AddProgressBanner(QWidget* dialog);
QLabel* AddStatusLine(QWidget* dialog, int id, int y, const QString& text);
QProgressBar* AddProgressBar(QWidget* dialog);
QPushButton* AddAbortButton(QWidget* dialog);

}  // namespace vx
