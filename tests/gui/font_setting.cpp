/*
 * Removes the DejaVu option from the command line and, when it was present, points fontconfig at a
 * private configuration that lists only the DejaVu folder, then records the choice in a
 * process-wide name. ApplyFontSetting has to run first. FontSettingName and GalleryFolder only
 * read the name it leaves behind, which stays "system" when the option was absent.
 */
#include "font_setting.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

namespace vx::test {

namespace {

constexpr const char* kArgument = "--vx-fonts=dejavu";
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

// A function-local static, so the name is initialised on first use whatever order other statics
// start in.
std::string& Setting() {
    static std::string name = "system";
    return name;
}

}  // namespace

bool ApplyFontSetting(int& argc, char** argv) {
    // argv[0] is always kept, and kept counts the arguments copied back so far. Example: {prog,
    // --vx-fonts=dejavu, --gtest_filter=X} leaves argc 2 and argv {prog, --gtest_filter=X}.
    int kept = 1;
    bool dejavu = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kArgument) == 0) {
            dejavu = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // Keeps the shortened array null-terminated. kept never exceeds the old argc, so this slot
    // lies within the original array.
    argv[argc] = nullptr;
    if (!dejavu) {
        return true;
    }
    // The folder lives as long as the process; fontconfig reads the file
    // when the application first asks for fonts.
    static const auto folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vxfonts-XXXXXX");
    if (!folder->isValid()) {
        return false;
    }
    const QString conf = folder->filePath("fonts.conf");
    QFile file(conf);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const QByteArray text =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n"
        "  <dir>" +
        QByteArray(kDejaVuFolder) +
        "</dir>\n"
        "  <cachedir>" +
        folder->filePath("cache").toUtf8() +
        "</cachedir>\n"
        "</fontconfig>\n";
    // A short write or a failed flush would leave fontconfig reading a partial file, so the
    // setting is reported as failed.
    if (file.write(text) != text.size() || !file.flush()) {
        return false;
    }
    file.close();
    qputenv("FONTCONFIG_FILE", conf.toUtf8());
    // An empty folder: the application registers no dialog font files.
    qputenv("VANTORIX_FONT_DIR", QByteArray());
    // Set only after the file and both variables are in place, so a failed setup still reports
    // "system".
    Setting() = "dejavu";
    return true;
}

const std::string& FontSettingName() {
    return Setting();
}

std::string GalleryFolder(const std::string& base) {
    return Setting() == "dejavu" ? base + "-dejavu" : base;
}

}  // namespace vx::test
