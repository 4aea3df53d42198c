#pragma once
// The wizard's 8-point dialog font. The layout is designed for a sans font
// with the metrics of the platform's dialog font; Debian ships one (package
// fonts-wine) in a folder that fontconfig does not search, so the
// application registers its files itself before it asks for the family by
// name. Any other sans font works too: the layout follows the font's
// metrics (controls/dialog_units.h).
#include <QFont>
#include <QString>
#include <QStringList>

namespace vx {

// The folder that holds the dialog font's files: the environment variable
// VANTORIX_FONT_DIR when it is set (empty: register nothing, use only what
// fontconfig offers), else Debian's folder.
QString DialogFontFolder();

// Registers the dialog font's files found in folder with the application's
// font database; the families they add. Missing or unreadable files are
// skipped.
QStringList RegisterDialogFontFiles(const QString& folder);

// The 8-point dialog font of every window of the wizard; the first call
// registers the files of DialogFontFolder().
QFont DialogFont();

}  // namespace vx
