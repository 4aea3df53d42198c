#pragma once
// SIGTERM, SIGINT and SIGHUP end the wizard the way closing it does: every
// window's event loop is left, so the exit step still runs (the working
// folder is removed).
#include <QObject>

class QSocketNotifier;

namespace vx {

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  private:
    void OnSignal();
    QSocketNotifier* m_pNotifier = nullptr;
};

}  // namespace vx
