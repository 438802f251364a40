// Where the program's windows and their controls are, read from the layouts the program itself
// is built from (tools/ui_layout.py's tables of src/forms/*.ui), at the scale the windows are
// drawn at: a test that clicks a control finds it where the program puts it.
#pragma once

#include "ui/Layout.h"
#include "program_layouts.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace places {

inline const platform::LayoutDescription& main_window() { return program_layouts::TForm1(); }
inline const platform::LayoutDescription& about_window() { return program_layouts::TForm3(); }
inline const platform::LayoutDescription& sources_window() { return program_layouts::TForm4(); }

// A rectangle in pixels of a window's client area, or of the screen.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    int centre_x() const { return x + width / 2; }
    int centre_y() const { return y + height / 2; }
};

// Pixels at a scale: the layouts' pixels times the scale, rounded as the program rounds them.
class Scaled {
public:
    explicit Scaled(double scale = 1) : scale_(scale) {}

    double scale() const { return scale_; }
    int operator()(int pixels) const { return static_cast<int>(std::lround(pixels * scale_)); }
    Box operator()(const Box& box) const { return {(*this)(box.x), (*this)(box.y), (*this)(box.width), (*this)(box.height)}; }

private:
    double scale_;
};

inline const platform::LayoutControl& control_of(const platform::LayoutDescription& window, std::string_view name)
{
    for (const platform::LayoutControl& control : window.controls) {
        if (control.name == name)
            return control;
    }
    throw std::logic_error(window.name + " has no control " + std::string(name));
}

// Where a control stands in its window's client area, at the layout's own scale.
inline Box control(const platform::LayoutDescription& window, std::string_view name)
{
    const platform::Rect& rect = control_of(window, name).geometry;
    return {rect.x, rect.y, rect.width, rect.height};
}

// Where the layout puts the window's client area on the screen, and its size.
inline Box declared_place(const platform::LayoutDescription& window)
{
    const platform::Point position = window.position.value_or(platform::Point{});
    return {position.x, position.y, window.geometry.width, window.geometry.height};
}

// A colour as the X server gives a pixel of a 24-bit screen.
inline unsigned long rgb(const platform::Colour& colour)
{
    return static_cast<unsigned long>(colour.red) << 16 | static_cast<unsigned long>(colour.green) << 8
        | static_cast<unsigned long>(colour.blue);
}

} // namespace places
