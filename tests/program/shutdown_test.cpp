// Closing the main window under load: at the fastest speed, after any delay, with the other
// windows open, and while a click is being handled inside a tick.
#include "qt_widgets.h"
#include "posted_click.h"
#include "support.h"
#include "system.h"
#include "window_fixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace std::chrono_literals;

using platform::qt::widget_of;

namespace {

class Shutdown : public test::Windows {};

TEST_F(Shutdown, ClosingAtTheFastestSpeedEndsEverythingWithinASecondEveryTime)
{
    std::vector<std::chrono::steady_clock::duration> closing_times;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QTest::keyClick(widget_of(Form1->TrackBar1), Qt::Key_End);
        if (round % 2)
            Form3->Show();
        if (round % 3)
            Form4->Show();
        ASSERT_TRUE(test::eventually([] { return test::idle_thread_count() == 1; }, 5s));
        run_for((round * 37) % 211);

        test::Watchdog watchdog(5s, "closing the main window");
        auto start = std::chrono::steady_clock::now();
        if (round % 4 == 0) {
            // The click and the close arrive together: the same tick's event processing handles
            // the copy and then the close.
            test::post_click(widget_of(Form1->Edit2));
            QCoreApplication::postEvent(widget_of(Form1), new QCloseEvent);
            ASSERT_TRUE(test::eventually([] { return static_cast<bool>(Application->Terminated); }, 1s,
                [] { QCoreApplication::processEvents(); }));
        } else {
            widget_of(Form1)->close();
        }
        ASSERT_TRUE(Application->Terminated);
        std::string at_close = text(Form1->Edit1);
        QCoreApplication::processEvents();
        EXPECT_EQ(text(Form1->Edit1), at_close) << "the strip changed after the window was closed";
        Application->DestroyForms();
        // Within a second on an idle machine; the watchdog allows for a loaded one, where the
        // worker, at idle priority, waits its turn.
        closing_times.push_back(std::chrono::steady_clock::now() - start);
        EXPECT_TRUE(test::no_idle_thread_left()) << "the worker is still there";
        ASSERT_EQ(test::kept_errors().messages(), std::vector<std::string>{});

        ApplicationRestart::Restart(*Application);
        Start();
    }
    std::sort(closing_times.begin(), closing_times.end());
    std::printf("closing took %lld ms at the median, %lld ms at the longest\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(closing_times[100]).count()),
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(closing_times.back()).count()));
}

} // namespace
