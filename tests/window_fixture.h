// The program's three windows, created as the entry creates them, around each test.
#pragma once

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "platform/Application.h"
#include "platform/HandOff.h"
#include "support.h"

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
    // How many characters the stream brings in `ms` at the starting pace, against how many one
    // per 86.4 ms makes over the time that really passed. The stream starts from the present,
    // as a move of the slider starts it, so a stall before (a loaded machine's slow start) owes
    // nothing; a stall inside is caught up, and an overrun wait is counted as it ran.
    static std::pair<double, double> starting_pace_over(int ms)
    {
        auto generated = [] {
            std::string strip = text(Form1->Edit1);
            return static_cast<double>(100 - std::count(strip.begin(), strip.end(), '_'));
        };
        // TMax is the worker's to set until its first tick has run.
        auto ticks = platform::hand_offs().calls_run();
        EXPECT_TRUE(eventually([&] { return platform::hand_offs().calls_run() > ticks; },
            std::chrono::seconds(5), [] { run_for(10); })) << "no tick ran";
        double before = generated();
        potok->TMax = Now();
        auto start = std::chrono::steady_clock::now();
        run_for(ms);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return {generated() - before, seconds / 0.0864};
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
