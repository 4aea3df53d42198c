#pragma once
// DNewVersionAvailable: the current and the new installer version and the
// new version's release notes, formatted; "Download" or "Ignore".
#include <QDialog>
#include <string>

class QLineEdit;
class QTextEdit;

namespace vx {

class DNewVersionAvailable : public QDialog {
    Q_OBJECT
  public:
    DNewVersionAvailable(std::string releaseNotesPath, std::string currentVersion,
                         std::string newVersion, QWidget* parent = nullptr);
    // Closes at once with the "Ignore" result when the release notes are gone.
    int exec() override;
    QTextEdit* Notes() const { return m_pNotes; }

  private:
    std::string m_strReleaseNotesPath;
    QTextEdit* m_pNotes = nullptr;
};

}  // namespace vx
