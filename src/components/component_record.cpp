/*
 * Builds a record by moving in its strings and keeping raw pointers to three page strings it does
 * not own. The accessors write or read through those pointers and do nothing, or return empty
 * text, when one is null. Because the setters are const and write only through pointers, every
 * copy of a record updates the same labels.
 */
#include "components/component_record.h"

#include <utility>

namespace vx {

ComponentRecord::ComponentRecord(std::string name, std::string url, std::string fileName,
                                 std::string arguments, std::string downloadFolder, bool msiPackage,
                                 bool alwaysDownload, std::string* nameText,
                                 std::string* statusText, std::string* progressText,
                                 std::string category)
    : m_strName(std::move(name)),
      m_strURL(std::move(url)),
      m_strFileName(std::move(fileName)),
      m_strArguments(std::move(arguments)),
      m_strDownloadFolder(std::move(downloadFolder)),
      m_bMsiPackage(msiPackage),
      m_bAlwaysDownload(alwaysDownload),
      m_pNameText(nameText),
      m_pStatusText(statusText),
      m_pProgressText(progressText),
      m_strCategory(std::move(category)) {
    // The status label is left as it is; only the name is written and the progress cleared.
    if (m_pNameText != nullptr) {
        *m_pNameText = m_strName;
    }
    if (m_pProgressText != nullptr) {
        m_pProgressText->clear();
    }
}

void ComponentRecord::SetStatusText(const std::string& text) const {
    if (m_pStatusText != nullptr) {
        *m_pStatusText = text;
    }
}

void ComponentRecord::SetProgressText(const std::string& text) const {
    if (m_pProgressText != nullptr) {
        *m_pProgressText = text;
    }
}

std::string ComponentRecord::StatusText() const {
    return m_pStatusText != nullptr ? *m_pStatusText : std::string();
}

std::string ComponentRecord::ProgressText() const {
    return m_pProgressText != nullptr ? *m_pProgressText : std::string();
}

}  // namespace vx
