// tramzel-soak [SECONDS]: runs the real main window (offscreen) at the fastest speed for
// SECONDS (600 unless given), sampling resident memory every 10 s, and prints the samples and
// the growth after the first minute. Exits with 1 when that growth is over 1 MiB.
#include "src/Unit2.h"
#include "open_windows.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

double resident_mib()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    if (seconds < 70) {
        std::fprintf(stderr, "tramzel-soak: give at least 70 seconds\n");
        return 2;
    }
    TApplication application(tramzel_product());
    open_windows();
    Form1->TrackBar1->Position = 200;

    double after_first_minute = 0, highest = 0;
    for (int elapsed = 10; elapsed <= seconds; elapsed += 10) {
        QEventLoop loop;
        QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
        loop.exec();
        double now = resident_mib();
        std::printf("%4d s: %.2f MiB resident, strip %zu characters\n", elapsed, now,
            std::string(Form1->Edit1->Text).size());
        std::fflush(stdout);
        if (elapsed == 60)
            after_first_minute = now;
        if (elapsed > 60)
            highest = std::max(highest, now);
    }
    double growth = highest - after_first_minute;
    std::printf("growth after the first minute: %.2f MiB\n", growth);
    Application->DestroyForms();
    return growth > 1.0 ? 1 : 0;
}
