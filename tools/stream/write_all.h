// Writing a whole text to a file descriptor, for both of the stream tool's outputs.
#pragma once

#include <cerrno>
#include <string_view>
#include <unistd.h>

// Writes all of `text` to `fd`. A write that a signal cuts short goes on, unless `stop()` says
// to stop. Gives 0, or the errno of the write that failed (EPIPE: the reader has gone).
inline int write_all(int fd, std::string_view text, bool (*stop)() = nullptr)
{
    for (std::size_t done = 0; done < text.size();) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR && !(stop && stop()))
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}
