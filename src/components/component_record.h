#pragma once
// One installable thing that the wizard knows: a redistributable, an MSI, a
// Python extension, a zip-packaged module, a catalog list, the help archive,
// a newer installer.
#include <string>

namespace vx {

class ComponentRecord {
  public:
    ComponentRecord() = default;
    // Builds the record and writes the page strings: the name label gets
    // name, the progress label is cleared. The three page strings belong to
    // the page (or dialog) and must outlive every copy of the record; any of
    // them may be null.
    ComponentRecord(std::string name, std::string url, std::string fileName, std::string arguments,
                    std::string downloadFolder, bool msiPackage, bool alwaysDownload,
                    std::string* nameText, std::string* statusText, std::string* progressText,
                    std::string category);

    // Writes text into the page string when the record has one.
    void SetStatusText(const std::string& text) const;
    void SetProgressText(const std::string& text) const;
    std::string StatusText() const;
    std::string ProgressText() const;

    std::string m_strName;                   // display name and catalog key
    std::string m_strURL;                    // server folder followed by the file name
    std::string m_strFileName;               // name of the file in the download cache
    std::string m_strArguments;              // arguments of a non-MSI installer
    std::string m_strDownloadFolder;         // cache folder of the file
    bool m_bMsiPackage = false;              // run through msiexec /i ... /passive
    bool m_bAlwaysDownload = false;          // always fetched fresh, bypassing caches
    std::string* m_pNameText = nullptr;      // page label: the name
    std::string* m_pStatusText = nullptr;    // page label: the InstallStatus
    std::string* m_pProgressText = nullptr;  // page label: the InstallProgress
    std::string m_strCategory;               // grouping for an installer copy
};

}  // namespace vx
