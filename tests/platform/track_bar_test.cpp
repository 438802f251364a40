// The track bar of the layer's test window, stepped by the keyboard and by clicks on its track,
// on every backend.
#include "driver.h"
#include "test_form.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

namespace drive = test::drive;

// The test layout's track bar runs from 10 to 20 at 12, with a line of 2 and a page of 3 (a
// track bar left to itself steps 1 and a fifth of its range, 2). Each step is a change the form
// hears of once, and what the track bar shows.
TEST(TrackBar, StepsByItsLineWithTheArrowsAndByItsPageWithPageKeysAndClicksOnTheTrack)
{
    auto form = std::make_unique<TTestForm>();
    form->Show();
    TTrackBar* track_bar = form->TrackBar1;
    drive::focus(track_bar);
    ASSERT_EQ(drive::position(track_bar), 12);

    struct Step {
        const char* what;
        std::function<void()> act;
        int then;
    };
    auto key = [track_bar](drive::Key key) { return [track_bar, key] { drive::key(track_bar, key); }; };
    auto click_beside = [track_bar](int beside) {
        return [track_bar, beside] { drive::click(track_bar, drive::beside_the_handle(track_bar, beside)); };
    };
    std::vector<Step> steps = {
        {"Right", key(drive::Key::right), 14},
        {"Left", key(drive::Key::left), 12},
    };
    if (drive::track_bar_keys_go_the_windows_way) {
        steps.insert(steps.end(), {
            {"Down", key(drive::Key::down), 14},
            {"Up", key(drive::Key::up), 12},
            {"PageDown", key(drive::Key::page_down), 15},
            {"PageUp", key(drive::Key::page_up), 12},
        });
    }
    steps.insert(steps.end(), {
        {"a click right of the handle", click_beside(20), 15},
        {"a click left of the handle", click_beside(-20), 12},
    });
    int changes = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(drive::position(track_bar), step.then);
        EXPECT_EQ(track_bar->Position, step.then);
        ++changes;
        EXPECT_EQ(form->events[track_bar], changes) << "changes that reached the form";
    }
}

} // namespace
