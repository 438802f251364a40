// A window's place on its screen: kept where the window fits, moved just enough where it does
// not, to the top left corner where it is larger than the screen.
#include "ui/Fit.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct FitCase {
    const char* name;
    platform::Rect frame;
    platform::Rect available;
    platform::Point place;
};

void PrintTo(const FitCase& fit, std::ostream* out)
{
    *out << fit.name;
}

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, PlacesTheWindowOnItsScreen)
{
    const FitCase& c = GetParam();
    const platform::Point place = platform::fitted_place(c.frame, c.available);
    EXPECT_EQ(place.x, c.place.x);
    EXPECT_EQ(place.y, c.place.y);
}

// The main window's outer rectangle at its declared place (216, 113) on screens of several sizes.
INSTANTIATE_TEST_SUITE_P(Screens, Fit,
    testing::Values(FitCase{"FitsAndStays", {216, 113, 724, 240}, {0, 0, 1280, 1024}, {216, 113}},
        FitCase{"TouchesTheFarEdgesAndStays", {216, 113, 724, 240}, {0, 0, 940, 353}, {216, 113}},
        FitCase{"OffTheRightMovesLeftJustEnough", {216, 113, 724, 240}, {0, 0, 800, 600}, {76, 113}},
        FitCase{"OffTheBottomMovesUpJustEnough", {216, 113, 724, 240}, {0, 0, 1280, 300}, {216, 60}},
        FitCase{"WiderThanTheScreenStandsAtItsLeftEdge", {216, 113, 724, 240}, {0, 0, 640, 480}, {0, 113}},
        FitCase{"LargerThanTheScreenStandsAtItsTopLeftCorner", {216, 113, 1448, 480}, {0, 0, 640, 400}, {0, 0}},
        FitCase{"BeforeTheScreenMovesOnToIt", {-50, -20, 724, 240}, {0, 0, 1280, 1024}, {0, 0}},
        FitCase{"PanelsKeepTheWindowOffThem", {0, 0, 724, 240}, {0, 28, 1280, 996}, {0, 28}},
        FitCase{"ASecondScreenToTheRight", {1300, 900, 724, 240}, {1280, 0, 1024, 768}, {1300, 528}},
        FitCase{"ASecondScreenToTheLeft", {-1100, 113, 724, 240}, {-1024, 0, 1024, 768}, {-1024, 113}}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

} // namespace
