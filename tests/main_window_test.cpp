// The main window, built from its layout and driven with real clicks and keys.
#include "platform/Cp1251.h"
#include "support.h"
#include "platform/Layouts.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

class MainWindow : public test::Windows {};

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

TEST_F(MainWindow, TheWindowIsAsItsLayoutDeclares)
{
    QWidget* form = Form1->Widget();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Трамзель"));
    EXPECT_EQ(form->size(), QSize(718, 214));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->pos(), QPoint(216, 113));
    EXPECT_EQ(form->palette().color(QPalette::Window), rgb(192, 220, 192));
    EXPECT_EQ(form->font().family(), "MS Sans Serif");
    EXPECT_EQ(form->font().pointSize(), 8);
    Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(MainWindow, TheControlsAreAsTheLayoutDeclares)
{
    struct Case {
        const char* name;
        TControl* control;
        const char* widget_class;
        QRect place;
        const char* text; // caption or initial text, as declared
        const char* font;
    };
    const std::string underscores(100, '_');
    const Case cases[] = {
        {"Edit1", Form1->Edit1, "QLineEdit", {0, 8, 713, 22}, underscores.c_str(), "Courier New"},
        {"TrackBar1", Form1->TrackBar1, "TrackBarWidget", {0, 32, 713, 25}, nullptr, "MS Sans Serif"},
        {"Edit2", Form1->Edit2, "QLineEdit", {0, 64, 713, 22}, "", "Courier New"},
        {"Memo1", Form1->Memo1, "QPlainTextEdit", {0, 88, 713, 92}, "", "Courier New"},
        {"RadioButton1", Form1->RadioButton1, "QRadioButton", {112, 184, 97, 17}, "Только буквы", "MS Sans Serif"},
        {"RadioButton2", Form1->RadioButton2, "QRadioButton", {208, 184, 113, 17}, "Буквы и цифры", "MS Sans Serif"},
        {"RadioButton3", Form1->RadioButton3, "QRadioButton", {312, 184, 97, 17}, "Все символы", "MS Sans Serif"},
        {"CheckBox1", Form1->CheckBox1, "QCheckBox", {408, 184, 137, 17}, "Заблокировать клики", "MS Sans Serif"},
        {"RadioButton4", Form1->RadioButton4, "QRadioButton", {8, 184, 105, 17}, "Нули и единицы", "MS Sans Serif"},
        {"SpeedButton1", Form1->SpeedButton1, "QToolButton", {552, 184, 89, 22}, "О программе...", "MS Sans Serif"},
        {"SpeedButton2", Form1->SpeedButton2, "QToolButton", {640, 184, 73, 22}, "Исходники", "MS Sans Serif"},
    };
    // The texts as the layout declares them, on a copy of its own: the strip's moves on.
    QWidget declared;
    platform::setup_layout("TForm1", &declared);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* widget = c.control->Widget();
        EXPECT_EQ(widget->objectName(), c.name);
        EXPECT_STREQ(widget->metaObject()->className(), c.widget_class);
        EXPECT_EQ(widget->geometry(), c.place);
        EXPECT_EQ(widget->font().family(), c.font);
        if (!c.text)
            continue;
        auto* copy = declared.findChild<QWidget*>(c.name);
        ASSERT_NE(copy, nullptr);
        QString text = qobject_cast<QAbstractButton*>(copy) ? static_cast<QAbstractButton*>(copy)->text()
            : qobject_cast<QLineEdit*>(copy)                ? static_cast<QLineEdit*>(copy)->text()
                                                            : static_cast<QPlainTextEdit*>(copy)->toPlainText();
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(text(Form1->Edit2), "");
    EXPECT_EQ(text(Form1->Memo1), "");
    for (TControl* box : {static_cast<TControl*>(Form1->Edit1), static_cast<TControl*>(Form1->Edit2),
             static_cast<TControl*>(Form1->Memo1)}) {
        EXPECT_EQ(box->Widget()->palette().color(QPalette::Base), rgb(255, 251, 240));
        EXPECT_EQ(box->Widget()->font().pointSize(), 8);
        // fontconfig's metric stand-in for Courier New
        EXPECT_EQ(QFontInfo(box->Widget()->font()).family(), "Liberation Mono");
    }
    auto* memo = static_cast<QPlainTextEdit*>(Form1->Memo1->Widget());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(Form1->RadioButton1->Checked);
    EXPECT_FALSE(Form1->RadioButton2->Checked || Form1->RadioButton3->Checked || Form1->RadioButton4->Checked);
    EXPECT_FALSE(Form1->CheckBox1->Checked);
    for (TSpeedButton* flat : {Form1->SpeedButton1, Form1->SpeedButton2}) {
        auto* button = static_cast<QToolButton*>(flat->Widget());
        EXPECT_TRUE(button->autoRaise());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(MainWindow, TheSpeedSliderIsAsTheLayoutDeclares)
{
    auto* slider = static_cast<QSlider*>(Form1->TrackBar1->Widget());
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->minimum(), 100);
    EXPECT_EQ(slider->maximum(), 200);
    EXPECT_EQ(slider->value(), 131);
    EXPECT_EQ(slider->singleStep(), 1);
    EXPECT_EQ(slider->pageStep(), 5);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(slider->tickInterval(), 1);
    EXPECT_EQ(slider->property("selStart").toInt(), 120);
    EXPECT_EQ(slider->property("selEnd").toInt(), 160);
}

TEST_F(MainWindow, BuildingTheWindowLeavesTheStartingPeriod)
{
    // Setting the slider to 131 while building runs no change handler: 0.9^131 would differ.
    EXPECT_EQ(period, 1E-6);
}

TEST_F(MainWindow, TheSliderSetsThePeriodAsTheSpeedTableSays)
{
    struct Case {
        int position;
        double period;
        double characters_per_second;
    };
    const Case cases[] = {{100, 2.6561E-5, 0.44}, {131, 1.0134E-6, 11.4}, {150, 1.3689E-7, 84.5}, {200, 7.0551E-10, 16405}};
    auto* slider = Form1->TrackBar1->Widget();
    slider->setFocus();
    worker_started();
    test::DrivenClock clock; // still, so that "now" is one moment
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        clock.now = clock.now + 1.0;
        // Reach the position by keys, as a user would: Home, then the arrow to the right.
        QTest::keyClick(slider, Qt::Key_Home);
        for (int p = 100; p < c.position; ++p)
            QTest::keyClick(slider, Qt::Key_Right);
        ASSERT_EQ(Form1->TrackBar1->Position, c.position);
        EXPECT_NEAR(period / c.period, 1.0, 1E-4);
        EXPECT_NEAR(1 / (period * 86'400) / c.characters_per_second, 1.0, 0.01);
        EXPECT_EQ(potok->TMax, clock.now.load()) << "the new speed starts from the present";
    }
}

TEST_F(MainWindow, TheRadioButtonsSelectTheKind)
{
    struct Case {
        TRadioButton* TForm1::*button;
        int kind;
    };
    const Case cases[] = {{&TForm1::RadioButton4, 0}, {&TForm1::RadioButton2, 2}, {&TForm1::RadioButton3, 3},
        {&TForm1::RadioButton3, 3}, {&TForm1::RadioButton1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TRadioButton* button = Form1->*c.button;
        click(button);
        EXPECT_EQ(generate_kind, c.kind);
        EXPECT_TRUE(button->Checked);
        int checked = 0;
        for (TRadioButton* radio : {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4})
            checked += radio->Checked;
        EXPECT_EQ(checked, 1);
    }
}

TEST_F(MainWindow, TheStripMovesAtTheStartingPaceAndTakesTheNewKind)
{
    auto [moved, expected] = starting_pace_over(800);
    EXPECT_NEAR(moved, expected, 3);
    EXPECT_EQ(text(Form1->Edit1).size(), 100u);

    click(Form1->RadioButton4);
    QTest::keyClick(Form1->TrackBar1->Widget(), Qt::Key_End);
    EXPECT_TRUE(run_until([] { return text(Form1->Edit1).find_first_not_of("0123456789") == std::string::npos; }))
        << text(Form1->Edit1);
    EXPECT_EQ(text(Form1->Edit1).size(), 100u);
}

TEST_F(MainWindow, ClickingTheStripResetsItAndTheStreamGoesOnFromThere)
{
    ASSERT_TRUE(run_until([] { return text(Form1->Edit1) != std::string(100, '_'); }));
    click(Form1->Edit1);
    EXPECT_EQ(text(Form1->Edit1), std::string(100, '_'));
    EXPECT_TRUE(run_until([] { return text(Form1->Edit1) != std::string(100, '_'); })) << "the stream stopped";
    EXPECT_EQ(text(Form1->Edit1).substr(0, 80), std::string(80, '_'));
}

TEST_F(MainWindow, ClickingTheCopyBoxFreezesACopyOfTheStrip)
{
    hold_the_stream();
    Form1->Edit1->Text = "short strip";
    click(Form1->Edit2);
    EXPECT_EQ(text(Form1->Edit2), "short strip");
    ASSERT_TRUE(run_ticks(10));
    EXPECT_EQ(text(Form1->Edit2), "short strip");
}

TEST_F(MainWindow, ClickingTheMemoListsTheCodesOfTheCopy)
{
    struct Case {
        const char* name;
        std::string copy;
        std::string listing;
    };
    const Case cases[] = {
        {"example", std::string("а_1"_cp1251), std::string("224:а 95:_ 49:1 "_cp1251)},
        {"one_character", "Z", "90:Z "},
        {"codes_above_127_are_unsigned", "\x80\xFF", "128:\x80 255:\xFF "},
        {"control_codes", "\x01\t", "1:\x01 9:\t "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->Edit2->Text = c.copy;
        click_memo(Form1->Memo1);
        EXPECT_EQ(text(Form1->Memo1), c.listing);
    }
    Form1->Edit2->Text = "";
    click_memo(Form1->Memo1);
    EXPECT_EQ(text(Form1->Memo1), "1:\x01 9:\t ") << "an empty copy leaves the memo as it was";
}

TEST_F(MainWindow, TheLockStopsAllThreeClicks)
{
    hold_the_stream();
    Form1->Edit1->Text = "strip";
    Form1->Edit2->Text = "copy";
    Form1->Memo1->Text = "memo";
    click(Form1->CheckBox1);
    ASSERT_TRUE(Form1->CheckBox1->Checked);
    click(Form1->Edit1);
    click(Form1->Edit2);
    click_memo(Form1->Memo1);
    EXPECT_EQ(text(Form1->Edit1), "strip");
    EXPECT_EQ(text(Form1->Edit2), "copy");
    EXPECT_EQ(text(Form1->Memo1), "memo");

    click(Form1->CheckBox1);
    click(Form1->Edit2);
    EXPECT_EQ(text(Form1->Edit2), "strip");
}

// Whatever the user's locale, the edit boxes' own menus speak the window's language.
TEST_F(MainWindow, TheEditBoxesContextMenusAreRussian)
{
    struct Case {
        const char* name;
        std::unique_ptr<QMenu> menu;
    };
    Case cases[] = {
        {"Edit1", std::unique_ptr<QMenu>(static_cast<QLineEdit*>(Form1->Edit1->Widget())->createStandardContextMenu())},
        {"Memo1", std::unique_ptr<QMenu>(static_cast<QPlainTextEdit*>(Form1->Memo1->Widget())->createStandardContextMenu())},
        {"About's Memo1", std::unique_ptr<QMenu>(static_cast<QPlainTextEdit*>(Form3->Memo1->Widget())->createStandardContextMenu())},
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
