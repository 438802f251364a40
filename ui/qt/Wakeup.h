// Wakes the UI thread from another thread or from a signal handler: a write to an eventfd that a
// socket notifier on the UI thread watches. The waking side touches nothing of Qt, so the only
// synchronisation between the threads is what the hand-off queue does itself.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform::qt {

class Wakeup {
public:
    // Throws std::system_error when the system has no eventfd to give.
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // From now on, on the UI thread, `on_wake` runs after every wake() (several wakes before it
    // runs count as one). Needs Qt's application object; the wakes made before count too.
    void watch(std::function<void()> on_wake);
    // Safe from any thread and in a signal handler.
    void wake() const noexcept { wake(fd_); }
    static void wake(int fd) noexcept;
    int fd() const { return fd_; }

private:
    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> on_wake_;
};

} // namespace platform::qt
