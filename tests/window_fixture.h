// The program's three windows, created as the entry creates them, around each test.
#pragma once

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "platform/Application.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace test {

class Windows : public testing::Test {
protected:
    void SetUp() override
    {
        generate_kind = 1;
        period = 1E-6;
        Application->MessageSink = [this](const std::string&, const std::string& text) { messages.push_back(text); };
        Start();
    }
    void TearDown() override
    {
        Application->DestroyForms();
        Application->ResetTerminatedForTesting();
        Application->MessageSink = nullptr;
        generate_kind = 1;
        period = 1E-6;
        EXPECT_EQ(messages, std::vector<std::string>{}) << "the error display showed something";
    }
    static void Start()
    {
        started_at() = std::chrono::steady_clock::now();
        Application->CreateForm(Form1);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        Form1->Show();
    }
    // Lets the program run (ticks included) for `ms` in a real event loop, which sleeps only
    // until the next event (QTest::qWait would sleep in slices and starve the ticks).
    static void run_for(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // No character comes due for a day, so the strip holds still while the ticks go on.
    static void hold_the_stream() { potok->TMax = Now() + 1; }
    static std::string text(TTextBox* box) { return box->Text; }
    // How many characters the stream has brought after `ms` more, against how many one per
    // 86.4 ms since the worker started makes. The count is held to the clock, not to the wait:
    // a loaded machine overruns waits and stalls ticks, and a stalled stream catches up.
    static std::pair<double, double> starting_pace_over(int ms)
    {
        run_for(ms);
        std::string strip = text(Form1->Edit1);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_at()).count();
        return {static_cast<double>(100 - std::count(strip.begin(), strip.end(), '_')), seconds / 0.0864};
    }
    static std::chrono::steady_clock::time_point& started_at()
    {
        static std::chrono::steady_clock::time_point start;
        return start;
    }
    static void click(TControl* control) { QTest::mouseClick(control->Widget(), Qt::LeftButton); }
    static void click_memo(TMemo* memo)
    {
        QTest::mouseClick(static_cast<QWidget*>(memo->Widget()->findChild<QWidget*>("qt_scrollarea_viewport")),
            Qt::LeftButton);
    }

    std::vector<std::string> messages;
};

} // namespace test
