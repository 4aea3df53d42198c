/*
 * Ends the event loop a set time after a window is first painted, but only when an environment
 * variable asks for it. The filter is a child of the window, arms on the first Paint event, and
 * passes every event on unchanged.
 */
#include "app/first_paint_exit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace vx {

namespace {

class FirstPaintExit : public QObject {
  public:
    FirstPaintExit(QWidget* window, int delayMs) : QObject(window), delayMs_(delayMs) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // armed_ makes only the first paint schedule the exit.
        if (event->type() == QEvent::Paint && !armed_) {
            armed_ = true;
            // After the paint pass this event belongs to has ended.
            QTimer::singleShot(delayMs_, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    int delayMs_;
    bool armed_ = false;
};

}  // namespace

void ExitAfterFirstPaintWhenAsked(QWidget* window) {
    const char* value = std::getenv("VANTORIX_EXIT_AFTER_PAINT_MS");
    if (value == nullptr || *value == '\0') {
        return;
    }
    char* end = nullptr;
    const long delay = std::strtol(value, &end, 10);
    // Only a whole decimal from 0 to 600000 is used; for example "250ms" leaves end on 'm' and is
    // ignored.
    if (*end != '\0' || delay < 0 || delay > 600000) {
        return;
    }
    window->installEventFilter(new FirstPaintExit(window, static_cast<int>(delay)));
}

}  // namespace vx
