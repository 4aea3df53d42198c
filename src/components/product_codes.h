#pragma once
// Windows Installer product codes of the components detected through the
// installer database. The maker's own three packages (runtime, SDK, watchdog)
// have codes that come from the configuration; the defaults are the codes of
// the current packages.
#include <string>

namespace vx {

inline constexpr const char* kProductVc2005 = "{7299052b-02a4-4627-81f2-1818da5d550d}";
inline constexpr const char* kProductVc2008 = "{9A25302D-30C0-39D9-BD6F-21E6EC160475}";
inline constexpr const char* kProductPython266 = "{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}";
inline constexpr const char* kProductTightVnc = "{1ACD399C-7F26-43A6-9F16-3AB28F63FDC7}";

inline constexpr const char* kDefaultProductRuntime = "{3F6C2A81-7D4E-4B19-A526-9301C0DE0526}";
inline constexpr const char* kDefaultProductSdk = "{8B0E4D27-1C5A-4E63-9F26-9302C0DE0526}";
inline constexpr const char* kDefaultProductWatchdog = "{D14A7E90-2B3C-4F85-8A05-2005C0DE0005}";

struct MakerProductCodes {
    std::string runtime = kDefaultProductRuntime;
    std::string sdk = kDefaultProductSdk;
    std::string watchdog = kDefaultProductWatchdog;
};

// The codes detection uses for the maker's packages; set once at start-up
// from the configuration (tests set their own).
const MakerProductCodes& MakerCodes();
void SetMakerCodes(const MakerProductCodes& codes);

}  // namespace vx
