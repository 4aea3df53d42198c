#pragma once
// The fonts a widget test runs with. By default the system's fonts and the
// dialog font family that the setup installs; with the argument
// "--vx-fonts=dejavu" only the DejaVu fonts: a private fontconfig file that
// names their folder alone, and no dialog font files registered.
#include <string>

namespace vx::test {

// Reads and removes the argument; must run before the application object
// is created. False when the private setting cannot be written.
bool ApplyFontSetting(int& argc, char** argv);

// "dejavu" or "system".
const std::string& FontSettingName();

// The folder for the gallery's pictures: base for the system's fonts,
// base-dejavu for the DejaVu-only run (both runs may run at once).
std::string GalleryFolder(const std::string& base);

}  // namespace vx::test
