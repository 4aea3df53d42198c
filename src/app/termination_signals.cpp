/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt event: the handler writes a byte into one end of a
 * socket pair, a notifier on the other end wakes the UI thread, and the slot there exits the event
 * loops. The destructor restores default handling before closing the pair.
 */
#include "app/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace vx {

namespace {

int g_fds[2] = {-1, -1};

// Only write(), which is async-signal-safe, runs in the handler; Qt is reached later, from the
// event loop.
void Handler(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) {
        return;
    }
    m_pNotifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &TerminationSignals::OnSignal);
    struct sigaction action = {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(sig, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(sig, SIG_DFL);
    }
    delete m_pNotifier;
    m_pNotifier = nullptr;
    for (int& fd : g_fds) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void TerminationSignals::OnSignal() {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(g_fds[1], &byte, 1);
    // Leaves the sheet's modal loop and every loop nested in it.
    QCoreApplication::exit(0);
}

}  // namespace vx
