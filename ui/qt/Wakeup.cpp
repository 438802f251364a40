// Wakes the UI thread through an eventfd.
#include "ui/qt/Wakeup.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace platform::qt {

Wakeup::Wakeup() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "cannot make an eventfd to wake the UI thread");
}

Wakeup::~Wakeup()
{
    // The notifier goes first, so that Qt never watches a closed or reused descriptor.
    notifier_.reset();
    ::close(fd_);
}

void Wakeup::watch(std::function<void()> on_wake)
{
    on_wake_ = std::move(on_wake);
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        std::uint64_t count;
        // Reading resets the counter before the callback runs: three wakes read as 3 and give one
        // call, while a wake made during the callback fires the notifier again.
        [[maybe_unused]] auto read = ::read(fd_, &count, sizeof count);
        on_wake_();
    });
}

void Wakeup::wake(int fd) noexcept
{
    std::uint64_t one = 1;
    // A full counter refuses the write, but then a wake is already pending.
    [[maybe_unused]] auto written = ::write(fd, &one, sizeof one);
}

} // namespace platform::qt
