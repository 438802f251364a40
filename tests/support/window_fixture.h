// The program's three windows, created as the entry creates them, around each test.
#pragma once

#include "src/Unit1.h"
#include "src/Unit2.h"
#include "src/Unit3.h"
#include "src/Unit4.h"
#include "driver.h"
#include "platform/Application.h"
#include "text/Codec.h"
#include "runtime/HandOff.h"
#include "support.h"
#include "test_application.h"

#include <algorithm>
#include <cstdint>
#include <functional>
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
        kept_errors().shown.clear();
        Start();
    }
    void TearDown() override
    {
        Application->DestroyForms();
        ApplicationRestart::Restart(*Application);
        generate_kind = 1;
        period = 1E-6;
        EXPECT_EQ(kept_errors().messages(), std::vector<std::string>{}) << "the error display showed something";
        kept_errors().shown.clear();
    }
    static void Start()
    {
        Application->CreateForm(Form1);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        Form1->Show();
    }
    // Lets the program run (ticks included) for `ms`.
    static void run_for(int ms) { drive::run_for(ms); }
    static bool run_until(const std::function<bool()>& condition) { return drive::run_until(condition); }
    // Runs the program until `count` more ticks have run.
    static bool run_ticks(std::uint64_t count)
    {
        auto until = platform::hand_offs().calls_run() + count;
        return run_until([&] { return platform::hand_offs().calls_run() >= until; });
    }
    // Runs the program until `box`'s widget shows the box's text: what the user types applies
    // to the text shown.
    static bool run_until_shown(TCustomEdit* box)
    {
        return run_until([box] { return shown_text(box) == text(box); });
    }
    static std::string shown_text(const TCustomEdit* box)
    {
        const bool memo = dynamic_cast<const TMemo*>(box) != nullptr;
        return platform::from_shown(drive::shown(box), memo ? platform::LineBreaks::crlf : platform::LineBreaks::none);
    }
    // The worker sets TMax as it starts: a test that sets it waits for that first.
    static void worker_started() { ASSERT_TRUE(run_ticks(1)) << "no tick ran"; }
    // No character comes due for a day, so the strip holds still while the ticks go on.
    static void hold_the_stream()
    {
        worker_started();
        potok->TMax = Now() + 1;
    }
    static std::string text(TTextBox* box) { return box->Text; }
    // How many characters the stream brought over `ms` at the starting pace and until it caught
    // up with the clock, against how many one per 86.4 ms makes over the time that really
    // passed. The stream starts from the present, as a move of the slider starts it, so a stall
    // before (a loaded machine's slow start) owes nothing; a stall inside is caught up.
    static std::pair<double, double> starting_pace_over(int ms)
    {
        auto generated = [] {
            std::string strip = text(Form1->Edit1);
            return static_cast<double>(100 - std::count(strip.begin(), strip.end(), '_'));
        };
        worker_started();
        double before = generated();
        TDateTime start = Now();
        potok->TMax = start;
        run_for(ms);
        EXPECT_TRUE(run_until([] { return Now() - potok->TMax <= 0; })) << "the stream did not catch up";
        return {generated() - before, (Now() - start) / 1E-6};
    }
    static void click(TControl* control) { drive::click(control); }
};

} // namespace test
