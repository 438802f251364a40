// Closing the main window under load: at the fastest speed, after any delay, with the other
// windows open, and while a click is being handled inside a tick.
#include "support.h"
#include "window_fixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <chrono>

using namespace std::chrono_literals;

namespace {

class Shutdown : public test::Windows {};

void post_click(QWidget* widget)
{
    QPointF at(5, 5);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, widget->mapToGlobal(at),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

TEST_F(Shutdown, ClosingAtTheFastestSpeedEndsEverythingWithinASecondEveryTime)
{
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QTest::keyClick(Form1->TrackBar1->Widget(), Qt::Key_End);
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
            post_click(Form1->Edit2->Widget());
            QCoreApplication::postEvent(Form1->Widget(), new QCloseEvent);
            ASSERT_TRUE(test::eventually([] { return static_cast<bool>(Application->Terminated); }, 1s,
                [] { QCoreApplication::processEvents(); }));
        } else {
            Form1->Widget()->close();
        }
        ASSERT_TRUE(Application->Terminated);
        std::string at_close = text(Form1->Edit1);
        QCoreApplication::processEvents();
        EXPECT_EQ(text(Form1->Edit1), at_close) << "the strip changed after the window was closed";
        Application->DestroyForms();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        EXPECT_EQ(test::idle_thread_count(), 0) << "the worker is still there";
        ASSERT_EQ(messages, std::vector<std::string>{});

        Application->ResetTerminatedForTesting();
        Start();
    }
}

} // namespace
