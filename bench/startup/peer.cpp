// The peer of the start-up bench: a minimal Qt dialog (a text and a
// button) that ends VANTORIX_EXIT_AFTER_PAINT_MS milliseconds after it was
// first painted, as the wizard does with the same variable.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

class Dialog : public QDialog {
  public:
    explicit Dialog(int delayMs) : delayMs_(delayMs) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("A minimal dialog"), this));
        layout->addWidget(new QPushButton(QStringLiteral("OK"), this));
    }

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Paint && !armed_) {
            armed_ = true;
            QTimer::singleShot(delayMs_, qApp, [] { QCoreApplication::exit(0); });
        }
        return QDialog::event(e);
    }

  private:
    int delayMs_;
    bool armed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* delay = std::getenv("VANTORIX_EXIT_AFTER_PAINT_MS");
    Dialog dialog(delay != nullptr ? std::atoi(delay) : 0);
    dialog.exec();
    return 0;
}
