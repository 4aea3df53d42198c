/*
 * Finds the folder of the dialog font's files and registers the regular and bold files found there
 * with the application's font database. It then builds the 8-point dialog font from a list of
 * fallback families. DialogFont registers the files on its first call only, so the families are in
 * the database before the font asks for them by name.
 */
#include "controls/dialog_font.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace vx {

namespace {

constexpr const char* kDebianFontFolder = "/usr/share/wine/fonts";
// The regular and bold faces of the family the layout is designed for.
constexpr const char* kFontFiles[] = {"tahoma.ttf", "tahomabd.ttf"};

}  // namespace

QString DialogFontFolder() {
    // A variable that is set but empty yields an empty folder, which RegisterDialogFontFiles turns
    // into no registration at all.
    if (qEnvironmentVariableIsSet("VANTORIX_FONT_DIR")) {
        return qEnvironmentVariable("VANTORIX_FONT_DIR");
    }
    return QString::fromLatin1(kDebianFontFolder);
}

QStringList RegisterDialogFontFiles(const QString& folder) {
    QStringList families;
    if (folder.isEmpty()) {
        return families;
    }
    // Each file is tried on its own, so a missing regular face does not stop the bold one.
    for (const char* name : kFontFiles) {
        const QFileInfo file(QDir(folder), QString::fromLatin1(name));
        // Only regular files of a sane size: the database reads all of it.
        if (!file.isFile() || file.size() <= 0 || file.size() > 16 * 1024 * 1024) {
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(file.absoluteFilePath());
        // addApplicationFont returns -1 when it cannot load the file as a font; that file is
        // skipped.
        if (id < 0) {
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            // Both files can name the same family, and this check keeps each family in the list
            // once.
            if (!families.contains(family)) {
                families.push_back(family);
            }
        }
    }
    return families;
}

QFont DialogFont() {
    // A function-local static is initialised once even when several threads call, so registration
    // happens on the first call only; its value is never used.
    static const bool registered = [] {
        RegisterDialogFontFiles(DialogFontFolder());
        return true;
    }();
    (void)registered;
    QFont font;
    // The toolkit takes the first family in the list that it has, and the style hint picks a sans
    // face when none match.
    font.setFamilies(
        QStringList{"Tahoma", "Segoe UI", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"});
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace vx
