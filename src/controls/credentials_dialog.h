#pragma once
// The prompt for a name and password when a download server asks for them.
#include <QDialog>

class QLineEdit;

namespace vx {

class DCredentialsDialog : public QDialog {
    Q_OBJECT
  public:
    DCredentialsDialog(const QString& site, QWidget* parent = nullptr);

    QString UserName() const;
    QString Password() const;
    QLineEdit* UserEdit() const { return m_pUser; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }

  private:
    QLineEdit* m_pUser;
    QLineEdit* m_pPassword;
};

}  // namespace vx
