#include "ui/Fit.h"

#include <algorithm>

namespace platform {

namespace {

// Along one axis: no further than the far edge allows, and never before the near edge, which
// wins where the window is the larger.
int fitted(int place, int size, int available_start, int available_size)
{
    return std::max(available_start, std::min(place, available_start + available_size - size));
}

} // namespace

Point fitted_place(const Rect& frame, const Rect& available)
{
    return {fitted(frame.x, frame.width, available.x, available.width),
        fitted(frame.y, frame.height, available.y, available.height)};
}

} // namespace platform
