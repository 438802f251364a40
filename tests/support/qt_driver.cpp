// The test driver on Qt: Qt Test's mouse and key events, delivered to the control's widget at
// once, and what the widget shows.
#include "driver.h"

#include "ui/qt/Text.h"
#include "posted_click.h"
#include "qt_widgets.h"
#include "typing.h"

#include <fontconfig/fontconfig.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <cstdlib>

namespace test::drive {

using platform::qt::to_qstring;
using platform::qt::to_u16;
using platform::qt::widget_of;

namespace {

// A memo is a scroll area whose viewport takes the mouse, so clicks and sizes go by the viewport.
// size_of() and the click functions share this choice, so a Point means the same place to them
// all.
QWidget* clicked_widget(const TControl* control)
{
    QWidget* widget = widget_of(control);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return memo->viewport();
    return widget;
}

QPoint at(Point point)
{
    return {point.x, point.y};
}

// Key::enter is the main Return key, not the keypad's Key_Enter. A new Key needs a case here, or
// it is sent as Key_unknown.
Qt::Key qt_key(Key key)
{
    switch (key) {
    case Key::home:
        return Qt::Key_Home;
    case Key::end:
        return Qt::Key_End;
    case Key::left:
        return Qt::Key_Left;
    case Key::right:
        return Qt::Key_Right;
    case Key::up:
        return Qt::Key_Up;
    case Key::down:
        return Qt::Key_Down;
    case Key::page_up:
        return Qt::Key_PageUp;
    case Key::page_down:
        return Qt::Key_PageDown;
    case Key::space:
        return Qt::Key_Space;
    case Key::enter:
        return Qt::Key_Return;
    case Key::tab:
        return Qt::Key_Tab;
    case Key::escape:
        return Qt::Key_Escape;
    case Key::f1:
        return Qt::Key_F1;
    case Key::c:
        return Qt::Key_C;
    case Key::u:
        return Qt::Key_U;
    case Key::v:
        return Qt::Key_V;
    case Key::x:
        return Qt::Key_X;
    }
    return Qt::Key_unknown;
}

// Null when the box is not a single-line edit. The functions below tell the two kinds of box apart
// by this.
QLineEdit* line_of(const TCustomEdit* box)
{
    return qobject_cast<QLineEdit*>(widget_of(box));
}

// The cast is unchecked, so call this only once line_of() has given null.
QPlainTextEdit* memo_of(const TCustomEdit* box)
{
    return static_cast<QPlainTextEdit*>(widget_of(box));
}

} // namespace

Point size_of(const TControl* control)
{
    const QSize size = clicked_widget(control)->size();
    return {size.width(), size.height()};
}

void click(TControl* control)
{
    QTest::mouseClick(clicked_widget(control), Qt::LeftButton);
}

void click(TControl* control, Point point)
{
    QTest::mouseClick(clicked_widget(control), Qt::LeftButton, {}, at(point));
}

void click_later(TControl* control)
{
    QWidget* widget = clicked_widget(control);
    // The centre is taken in floating point: for a width of 10 it is 5.0, where QRect's
    // whole-number centre would be 4.
    post_click(widget, QRectF(widget->rect()).center());
}

void press(TControl* control, Point point)
{
    QTest::mousePress(clicked_widget(control), Qt::LeftButton, {}, at(point));
}

void release(TControl* control, Point point)
{
    QTest::mouseRelease(clicked_widget(control), Qt::LeftButton, {}, at(point));
}

void focus(TControl* control)
{
    // Qt's line edit selects its whole text when focus comes by Tab, so typing straight after this
    // replaces what was there.
    widget_of(control)->setFocus(Qt::TabFocusReason);
}

bool has_focus(const TControl* control)
{
    // Qt gives the focus to a widget of the active window, so a test brings the form to the front
    // first.
    return widget_of(control)->hasFocus();
}

void key(TControl* control, Key key, unsigned modifiers)
{
    Qt::KeyboardModifiers held;
    if (modifiers & shift)
        held |= Qt::ShiftModifier;
    // The parameter `control` hides the modifier of that name, hence the qualified one. The
    // modifiers are bits: shift and control together are 3 and set both flags.
    if (modifiers & drive::control)
        held |= Qt::ControlModifier;
    // Keys go to the widget itself, for a memo too, unlike clicks, which go to its viewport.
    QTest::keyClick(widget_of(control), qt_key(key), held);
}

void type(TControl* control, std::u16string_view text)
{
    type_text(widget_of(control), to_qstring(text));
}

std::u16string shown(const TCustomEdit* box)
{
    if (QLineEdit* line = line_of(box))
        return std::u16string(to_u16(line->text()));
    // The document's own characters: its plain text would give a no-break space as a space.
    return std::u16string(to_u16(memo_of(box)->document()->toRawText().replace(QChar::ParagraphSeparator, '\n')));
}

std::u16string selected(const TCustomEdit* box)
{
    if (QLineEdit* line = line_of(box))
        return std::u16string(to_u16(line->selectedText()));
    // The text cursor gives a line break as U+2029.
    return std::u16string(to_u16(memo_of(box)->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n')));
}

std::size_t cursor(const TCustomEdit* box)
{
    if (QLineEdit* line = line_of(box))
        return static_cast<std::size_t>(line->cursorPosition());
    // Counted in UTF-16 units with a line break as one, so it indexes the string shown() gives: in
    // "ab\ncd" the place before c is 3. A character beyond 16 bits counts as two.
    return static_cast<std::size_t>(memo_of(box)->textCursor().position());
}

void place_cursor(TCustomEdit* box, std::size_t place)
{
    if (QLineEdit* line = line_of(box)) {
        line->setCursorPosition(static_cast<int>(place));
        return;
    }
    QTextCursor text_cursor = memo_of(box)->textCursor();
    // setPosition() moves the anchor along with the cursor, which drops the selection.
    text_cursor.setPosition(static_cast<int>(place));
    // textCursor() gave a copy, so the move shows in the memo only once it is set back.
    memo_of(box)->setTextCursor(text_cursor);
}

// fontconfig's families for the box's, best first: the family Qt draws by, then those it falls
// back on for a character that family lacks, each by its face of the box's weight and slant
// (FreeMono's bold face, say, lacks the pictures its regular one has).
bool face_has(const TCustomEdit* box, char16_t character)
{
    const QFont font = widget_of(box)->font();
    // Makes a pattern of the given families at the box's weight and slant. The substitutions add
    // the system's aliases and defaults, which fontconfig expects before a sort or a match. The
    // caller destroys the pattern.
    auto pattern_of = [&](const QStringList& families) {
        FcPattern* pattern = FcPatternCreate();
        for (const QString& family : families)
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
        FcPatternAddInteger(pattern, FC_WEIGHT, font.bold() ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, font.italic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        return pattern;
    };
    FcPattern* wanted = pattern_of(font.families());
    FcResult result = FcResultMatch;
    // FcFalse leaves the list untrimmed: trimming would drop faces whose characters earlier ones
    // already cover, and with them families this loop wants to ask.
    FcFontSet* faces = FcFontSort(nullptr, wanted, FcFalse, nullptr, &result);
    QStringList tried;
    bool has = false;
    for (int i = 0; faces && i < faces->nfont && !has; ++i) {
        FcChar8* family = nullptr;
        // `family` points into the face's own pattern and is not freed here.
        if (FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        // The list holds a family's faces separately (regular, bold and so on). One look at a
        // family is enough, because the match below picks its face by weight and slant.
        if (tried.contains(name))
            continue;
        tried << name;
        FcPattern* of_family = pattern_of({name});
        if (FcPattern* face = FcFontMatch(nullptr, of_family, &result)) {
            FcCharSet* characters = nullptr;
            // The character set belongs to `face`, so it is asked before the face is destroyed.
            // The first family that has the character ends the loop.
            has = FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) == FcResultMatch
                && FcCharSetHasChar(characters, character);
            FcPatternDestroy(face);
        }
        FcPatternDestroy(of_family);
    }
    if (faces)
        FcFontSetDestroy(faces);
    FcPatternDestroy(wanted);
    return has;
}

int width_of(const TCustomEdit* box, std::u16string_view text)
{
    // This is the advance, the distance to where a next character would start, not the right edge
    // of the ink.
    return QFontMetrics(widget_of(box)->font()).horizontalAdvance(to_qstring(text));
}

int lines(const TCustomEdit* box)
{
    if (line_of(box))
        return 1;
    // Blocks are paragraphs: a long line that wraps counts once, and an empty memo has one.
    return memo_of(box)->document()->blockCount();
}

bool checked(const TCheckControl* control)
{
    return static_cast<QAbstractButton*>(widget_of(control))->isChecked();
}

namespace {

void toggle_through_accessibility(TCheckControl* control)
{
    // Qt keeps the interface in a cache of its own, so it is not deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget_of(control));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

} // namespace

// A const at namespace scope is private to its source file by default. The extern declarations in
// driver.h, included above, are what let the tests link to this one and the constants below.
void (*const screen_reader_toggle)(TCheckControl* control) = toggle_through_accessibility;
const bool track_bar_keys_go_the_windows_way = false;

// The final 0 keeps a QT_QPA_PLATFORM that is already set, so a run can name another platform.
void prepare_the_backend()
{
    // Without a display (and when CTest lists the tests at build time) Qt's windows are offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}
const char* const slow_listing_of_a_huge_paste = nullptr;

int position(const TTrackBar* track_bar)
{
    return static_cast<QSlider*>(widget_of(track_bar))->value();
}

Point beside_the_handle(const TTrackBar* track_bar, int beside)
{
    auto* slider = static_cast<QSlider*>(widget_of(track_bar));
    // The option is filled in by hand because QSlider's own initStyleOption() is protected. The
    // style needs the range, the value and the ticks to work out where it draws the handle.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // QRect's right() is the last pixel inside. For a handle from 40 to 50, `beside` 5 gives 55
    // and -5 gives 35, while 0 gives the handle's left edge.
    return {beside > 0 ? handle.right() + beside : handle.left() + beside, handle.center().y()};
}

std::u16string caption(const TControl* button)
{
    return std::u16string(to_u16(static_cast<QAbstractButton*>(widget_of(button))->text()));
}

std::u16string caption(const TForm* form)
{
    return std::u16string(to_u16(widget_of(form)->windowTitle()));
}

bool comes_to_front(TForm* form)
{
    // Qt handles events while it waits, for 5 seconds by default.
    return QTest::qWaitForWindowActive(widget_of(form));
}

void close(TForm* form)
{
    // The form receives a close event, as from its close button, and may refuse it.
    widget_of(form)->close();
}

void set_clipboard(std::u16string_view text)
{
    QGuiApplication::clipboard()->setText(to_qstring(text));
}

std::u16string clipboard()
{
    return std::u16string(to_u16(QGuiApplication::clipboard()->text()));
}

void run_for(int ms)
{
    // A real event loop, which sleeps only until the next event (QTest::qWait would sleep in
    // slices and starve the ticks).
    QEventLoop loop;
    // The timer has the loop as its context, so it cannot fire into a loop that is gone.
    // run_until() comes here with 5 ms between looks at its condition.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace test::drive
