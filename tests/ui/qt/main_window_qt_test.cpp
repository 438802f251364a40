// The main window's looks on Qt: the fonts it finds, the slider's drawn selection and the edit
// boxes' own menus, read from Qt's widgets.
#include "driver.h"
#include "qt_widgets.h"
#include "support.h"
#include "window_fixture.h"

#include <QAction>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <memory>

using platform::qt::widget_of;

namespace {

class MainWindowQt : public test::Windows {};

TEST_F(MainWindowQt, TheBoxesFontIsTheSystemsStandInForCourierNew)
{
    for (TControl* box : {static_cast<TControl*>(Form1->Edit1), static_cast<TControl*>(Form1->Edit2),
             static_cast<TControl*>(Form1->Memo1)}) {
        // fontconfig's metric stand-in for Courier New
        EXPECT_EQ(QFontInfo(widget_of(box)->font()).family(), "Liberation Mono");
    }
}

// With the fonts the program's package depends on (Liberation for Courier New, FreeMono, which
// has every control code's picture, for what Liberation Mono lacks), the strip, the copy box and
// the code listing show the control codes 1 to 31 by their pictures, ␁ to ␟, not their other forms.
TEST_F(MainWindowQt, TheBoxesShowTheControlCodesByTheirPictures)
{
    hold_the_stream();
    std::string codes;
    std::u16string pictures;
    std::u16string listing;
    for (int code = 0x01; code <= 0x1F; ++code) {
        codes += static_cast<char>(code);
        pictures += static_cast<char16_t>(0x2400 + code);
        for (char digit : std::to_string(code))
            listing += static_cast<char16_t>(digit);
        listing += u':';
        listing += static_cast<char16_t>(0x2400 + code);
        listing += u' ';
    }
    Form1->Edit1->Text = codes;
    click(Form1->Edit2);
    click(Form1->Memo1);
    const struct {
        const char* name;
        TCustomEdit* box;
        std::u16string expected;
    } boxes[] = {{"strip", Form1->Edit1, pictures}, {"copy_box", Form1->Edit2, pictures}, {"listing", Form1->Memo1, listing}};
    for (const auto& [name, box, expected] : boxes) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(run_until([&] { return test::drive::shown(box) == expected; })) << test::utf8(test::drive::shown(box));
    }
}

// The slider's marked range, 120 to 160, drawn in the highlight colour: its first and last
// columns are where the handle's centre stands at 120 and at 160 (the handle itself at the far
// left, off the range).
TEST_F(MainWindowQt, TheSlidersSelectionLiesUnderPositions120To160)
{
    auto* slider = static_cast<QSlider*>(widget_of(Form1->TrackBar1));
    auto handle_centre_at = [slider](int position) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = position;
        option.tickPosition = slider->tickPosition();
        option.tickInterval = slider->tickInterval();
        option.subControls = QStyle::SC_SliderHandle;
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center().x();
    };
    Form1->TrackBar1->Position = 100;
    const QImage image = slider->grab().toImage();
    const QRgb band = slider->palette().color(QPalette::Highlight).rgb();
    int first = -1, last = -1, row_found = -1;
    for (int row = 0; row < image.height() && row_found < 0; ++row)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, row) == band) {
                if (first < 0)
                    row_found = row, first = x;
                if (row == row_found)
                    last = x;
            }
    ASSERT_GE(row_found, 0) << "no selection drawn";
    EXPECT_NEAR(first, handle_centre_at(120), 1);
    EXPECT_NEAR(last, handle_centre_at(160), 1);
}

// Whatever the user's locale, the edit boxes' own menus speak the window's language.
TEST_F(MainWindowQt, TheEditBoxesContextMenusAreRussian)
{
    struct Case {
        const char* name;
        std::unique_ptr<QMenu> menu;
    };
    Case cases[] = {
        {"Edit1", std::unique_ptr<QMenu>(static_cast<QLineEdit*>(widget_of(Form1->Edit1))->createStandardContextMenu())},
        {"Memo1", std::unique_ptr<QMenu>(static_cast<QPlainTextEdit*>(widget_of(Form1->Memo1))->createStandardContextMenu())},
        {"About's Memo1", std::unique_ptr<QMenu>(static_cast<QPlainTextEdit*>(widget_of(Form3->Memo1))->createStandardContextMenu())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int entries = 0;
        for (QAction* action : c.menu->actions()) {
            if (action->isSeparator())
                continue;
            ++entries;
            // The shortcut after the tab stays as the keys are labelled.
            const QString words = action->text().section('\t', 0, 0);
            SCOPED_TRACE(words.toStdString());
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; }));
            EXPECT_FALSE(std::any_of(words.begin(), words.end(), [](QChar c) { return c.script() == QChar::Script_Latin; }));
        }
        EXPECT_GE(entries, 6) << "Undo, Redo, Cut, Copy, Paste, Delete, Select All";
    }
}

} // namespace
