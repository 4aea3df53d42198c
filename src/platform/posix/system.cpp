/*
 * POSIX versions of small system services: sleeping, local wall-clock time with milliseconds, and
 * two window-messaging calls that do nothing here.
 */
#include "platform/system.h"

#include <sys/time.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace vx::platform {

void Sleep(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LocalTime GetLocalTime() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    localtime_r(&now.tv_sec, &local);
    // struct tm counts years from 1900 and months from 0; the last field cuts nanoseconds to whole
    // milliseconds, so 999999999 gives 999.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000)};
}

void BroadcastEnvironmentChange() {}

bool SendCommandToWindow(const std::string& title, int commandId) {
    (void)title;
    (void)commandId;
    return false;
}

}  // namespace vx::platform
