#include "forms/qt/timer_driver.h"

#include "forms/qt/event_loop.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <system_error>
#include <utility>

namespace forms::qt {

namespace {

int makeTimerFd() {
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "timerfd_create");
    }
    return fd;
}

// A zero time disarms the timer; any other is an absolute time on CLOCK_MONOTONIC, which is
// the clock of std::chrono::steady_clock.
itimerspec wakeUpAt(std::chrono::steady_clock::duration sinceBoot) {
    using namespace std::chrono;
    const auto whole = duration_cast<seconds>(sinceBoot);
    itimerspec timing{};
    timing.it_value.tv_sec = whole.count();
    timing.it_value.tv_nsec = duration_cast<nanoseconds>(sinceBoot - whole).count();
    if (timing.it_value.tv_sec == 0 && timing.it_value.tv_nsec == 0) {
        timing.it_value.tv_nsec = 1;  // already due: wake at once rather than disarm
    }
    return timing;
}

}  // namespace

TimerDriver::TimerDriver(WakeUps& wakeUps, const Clock& clock, std::function<void()> afterTicks)
    : wakeUps_(wakeUps),
      clock_(clock),
      afterTicks_(std::move(afterTicks)),
      timerFd_(makeTimerFd()),
      notifier_(timerFd_, QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated,
                     [this] { runHandler([this] { wakeUp(); }); });
}

TimerDriver::~TimerDriver() {
    notifier_.setEnabled(false);
    ::close(timerFd_);
}

void TimerDriver::rearm() {
    const auto deadline = wakeUps_.nextWakeUp();
    itimerspec timing{};
    if (deadline) {
        const auto steady = clock_.steadyTimeOf(*deadline).value_or(
            std::chrono::steady_clock::now() + std::chrono::milliseconds(*deadline - clock_.now()));
        timing = wakeUpAt(steady.time_since_epoch());
    }
    // A wake-up that is not armed would freeze the play without a word.
    if (timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &timing, nullptr) < 0) {
        throw std::system_error(errno, std::generic_category(), "timerfd_settime");
    }
}

void TimerDriver::wakeUp() {
    std::uint64_t expirations = 0;
    if (::read(timerFd_, &expirations, sizeof expirations) < 0) {
        if (errno == EAGAIN || errno == EINTR) {
            return;  // nothing was due: a wake-up that was re-armed meanwhile
        }
        throw std::system_error(errno, std::generic_category(), "reading the timerfd");
    }
    wakeUps_.wakeUp();
    afterTicks_();
}

}  // namespace forms::qt
