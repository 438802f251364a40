// Which fields of the layout each kind of control takes.
#include "ui/LayoutFields.h"

#include <stdexcept>

namespace platform {

namespace {

// The first field that `control` sets although a control of its kind cannot show it, or null.
const char* field_the_kind_lacks(const LayoutControl& control)
{
    // A default-made control is the yardstick: a field counts as set when it differs from its
    // default, so a button whose layout spells out line_size 1 passes, while line_size 2 is
    // refused.
    const LayoutControl unset;
    const ControlKind kind = control.kind;
    const bool memo = kind == ControlKind::memo;
    const bool track_bar = kind == ControlKind::track_bar;
    // Each row holds whether this control sets the field and whether its kind takes it. A push
    // button with `checked` true gives set true and taken false, and is refused. A new field that
    // only some kinds take needs a row here, or it passes unnoticed.
    const struct {
        const char* field;
        bool set;
        bool taken;
    } fields[] = {
        {"text", control.text != unset.text, !track_bar},
        {"checked", control.checked != unset.checked,
            kind == ControlKind::check_box || kind == ControlKind::radio_button},
        {"flat", control.flat != unset.flat, kind == ControlKind::speed_button},
        {"shortcut", static_cast<bool>(control.shortcut), kind == ControlKind::button || kind == ControlKind::speed_button},
        {"tab_changes_focus", control.tab_changes_focus != unset.tab_changes_focus, memo},
        {"wraps", control.wraps != unset.wraps, memo},
        {"vertical_scroll_bar", control.vertical_scroll_bar != unset.vertical_scroll_bar, memo},
        {"horizontal_scroll_bar", control.horizontal_scroll_bar != unset.horizontal_scroll_bar, memo},
        {"minimum", control.minimum != unset.minimum, track_bar},
        {"maximum", control.maximum != unset.maximum, track_bar},
        {"position", control.position != unset.position, track_bar},
        {"line_size", control.line_size != unset.line_size, track_bar},
        {"page_size", control.page_size != unset.page_size, track_bar},
        {"ticks_below", control.ticks_below != unset.ticks_below, track_bar},
        {"tick_interval", control.tick_interval != unset.tick_interval, track_bar},
        {"selection_start", control.selection_start != unset.selection_start, track_bar},
        {"selection_end", control.selection_end != unset.selection_end, track_bar},
    };
    // The first offending row wins, so the order of the table decides which field the error names
    // when several are wrong.
    for (const auto& field : fields) {
        if (field.set && !field.taken)
            return field.field;
    }
    return nullptr;
}

} // namespace

void refuse_what_the_backend_lacks(
    const LayoutControl& control, const std::string& backend, std::span<const FieldLack> backend_lacks)
{
    // Only builds the exception; the callers below throw it. The message reads like "Button1: the
    // NAME backend has no wraps for this kind of control".
    const auto refused = [&](const std::string& what) {
        return std::logic_error(control.name + ": the " + backend + " backend has no " + what);
    };
    // The kind's own lacks come first, so `backend_lacks` is looked at only for a control whose
    // set fields all suit its kind.
    if (const char* field = field_the_kind_lacks(control))
        throw refused(std::string(field) + " for this kind of control");
    for (const FieldLack& lack : backend_lacks) {
        if (lack.lacking)
            throw refused(std::string(lack.field) + " as the layout sets it");
    }
}

} // namespace platform
