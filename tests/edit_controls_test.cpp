// The edit controls, which show a text box in a widget of the layer's test window.
#include "platform/Codec.h"
#include "platform/Controls.h"
#include "qt_widgets.h"
#include "support.h"
#include "test_form.h"
#include "typing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>
#include <vector>

using namespace std::chrono_literals;

namespace {

// An edit control of the layer's own test window, shown.
template <class Control, class Widget>
struct Fixture {
    static Control* of(TTestForm& form)
    {
        if constexpr (std::is_same_v<Control, TEdit>)
            return form.Edit1;
        else
            return form.Memo1;
    }

    std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>();
    Control* control = of(*form);
    Widget* widget = static_cast<Widget*>(platform::qt::widget_of(control));
    int changes = 0;

    Fixture()
    {
        control->OnChange = [this](TObject*) { ++changes; };
        control->Visible = true;
        form->Show();
    }
};

QString shown(QLineEdit& line) { return line.text(); }
QString shown(QPlainTextEdit& memo) { return memo.toPlainText(); }
int cursor(QLineEdit& line) { return line.cursorPosition(); }
int cursor(QPlainTextEdit& memo) { return memo.textCursor().position(); }
void to_end(QLineEdit& line) { line.end(false); }
void to_end(QPlainTextEdit& memo) { memo.moveCursor(QTextCursor::End); }
void place_cursor(QLineEdit& line, int place) { line.setCursorPosition(place); }
void place_cursor(QPlainTextEdit& memo, int place)
{
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(place);
    memo.setTextCursor(cursor);
}

template <class T>
class EditControls : public testing::Test {};
using EditTypes = testing::Types<Fixture<TEdit, QLineEdit>, Fixture<TMemo, QPlainTextEdit>>;
TYPED_TEST_SUITE(EditControls, EditTypes);

TYPED_TEST(EditControls, ReadsBackEveryByteWrittenAndShowsTheText)
{
    TypeParam box;
    std::string bytes = "\xC6_1\x98\x7F\t";
    box.control->Text = std::string(bytes) + '\0' + "dropped";
    EXPECT_EQ(std::string(box.control->Text), bytes);
    EXPECT_TRUE(test::eventually([&] { return shown(*box.widget) == QString::fromUtf8("Ж_1\uFFFD␡␉"); }, 2s,
        [] { QTest::qWait(5); }))
        << shown(*box.widget).toStdString();
}

// Every control code (kind 3 writes them all) takes one cell of its own, shown by its picture,
// in the strip and the copy box as in the code listing: none is drawn as a blank or a box, and
// none breaks a line. Only CR LF is a line break, and only in a multi-line box.
TYPED_TEST(EditControls, ShowsEachControlCodeByItsPictureInACellOfItsOwn)
{
    TypeParam box;
    std::string bytes;
    for (int code = 0x01; code <= 0x1F; ++code)
        bytes += static_cast<char>(code);
    bytes += '\x7F';
    box.control->Text = bytes;
    ASSERT_TRUE(test::eventually([&] { return shown(*box.widget).size() == 32; }, 2s, [] { QTest::qWait(5); }))
        << shown(*box.widget).toStdString();
    const QString text = shown(*box.widget);
    for (qsizetype i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)])));
        EXPECT_EQ(text[i].category(), QChar::Symbol_Other);
        EXPECT_EQ(text[i].unicode(), i < 31 ? 0x2401 + i : 0x2421);
    }
    if constexpr (std::is_same_v<decltype(box.widget), QPlainTextEdit*>) {
        EXPECT_EQ(box.widget->document()->blockCount(), 1) << "a code broke the line";
    }
    // What the user types beside them keeps them, as codes.
    test::type_text(box.widget, "!");
    EXPECT_EQ(std::string(box.control->Text), "!" + bytes);
}

TEST(Memo, BreaksItsLinesAtCrLfAndTakesTypedLineBreaksAsCrLf)
{
    Fixture<TMemo, QPlainTextEdit> box;
    box.control->Text = "one\r\ntwo\rstill two\nand still";
    const QString shown = QString::fromUtf8("one\ntwo␍still two␊and still");
    ASSERT_TRUE(test::eventually([&] { return box.widget->toPlainText() == shown; }, 2s, [] { QTest::qWait(5); }))
        << box.widget->toPlainText().toStdString();
    EXPECT_EQ(box.widget->document()->blockCount(), 2);
    box.widget->moveCursor(QTextCursor::End);
    QTest::keyClick(box.widget, Qt::Key_Return);
    test::type_text(box.widget, "3");
    EXPECT_EQ(std::string(box.control->Text), "one\r\ntwo\rstill two\nand still\r\n3");
}

TYPED_TEST(EditControls, WritingTheSameTextSignalsNoChange)
{
    TypeParam box;
    box.control->Text = "abc";
    int after_first = box.changes;
    box.control->Text = "abc";
    EXPECT_EQ(box.changes, after_first);
}

TYPED_TEST(EditControls, TypedTextWithoutACodeReadsBackAsQuestionMarks)
{
    TypeParam box;
    box.control->Text = "";
    QTest::qWait(30);
    test::type_text(box.widget, QString::fromUtf8("Ж😀中"));
    EXPECT_EQ(std::string(box.control->Text), "\xC6??");
    EXPECT_TRUE(test::eventually([&] { return shown(*box.widget) == QString::fromUtf8("Ж??"); }, 2s,
        [] { QTest::qWait(5); }))
        << shown(*box.widget).toStdString();
}

// What the user pastes becomes the box's text, and the box shows that text, with the cursor
// after the paste as before.
TYPED_TEST(EditControls, APasteShowsWhatTheBoxHoldsAfterIt)
{
    struct Case {
        const char* name;
        const char* pasted;
        std::string held;
        const char* shown;
        int cursor;
    };
    constexpr bool line = std::is_same_v<decltype(TypeParam::widget), QLineEdit*>;
    std::vector<Case> cases = {
        {"no_code", "日本😀é", "a????b", "a????b", 5},
        {"one_emoji", "😀", "a?b", "a?b", 2},
    };
    if (line)
        cases.push_back({"line_break_in_a_line_box", "x\r\ny", "ax\r\nyb", "ax␍␊yb", 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeParam box;
        box.control->Text = "ab";
        ASSERT_TRUE(test::eventually([&] { return shown(*box.widget) == "ab"; }, 2s, [] { QTest::qWait(5); }));
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        box.widget->setFocus();
        place_cursor(*box.widget, 1);
        box.widget->paste();
        EXPECT_EQ(std::string(box.control->Text), c.held);
        EXPECT_TRUE(test::eventually([&] { return shown(*box.widget) == QString::fromUtf8(c.shown); }, 2s,
            [] { QTest::qWait(5); }))
            << shown(*box.widget).toStdString();
        EXPECT_EQ(cursor(*box.widget), c.cursor);
    }
}

// Code 160 is a no-break space, which Qt's plain text would make an ordinary one.
TYPED_TEST(EditControls, ANoBreakSpaceStaysOneWhenCopiedOutOrEditedBeside)
{
    TypeParam box;
    box.control->Text = "a\xA0" "b";
    ASSERT_TRUE(test::eventually([&] { return shown(*box.widget).size() == 3; }, 2s, [] { QTest::qWait(5); }));
    box.widget->selectAll();
    box.widget->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("a\u00A0b"));
    to_end(*box.widget);
    test::type_text(box.widget, "!");
    EXPECT_EQ(std::string(box.control->Text), "a\xA0" "b!");
}

// The code points on either side of the Cyrillic block's edges, each pasted between two letters:
// the box holds the table's byte for it, or one question mark where it has none, and the text
// after it.
TYPED_TEST(EditControls, PastedCodePointsAroundTheCyrillicBlockComeOutAsTheTableSays)
{
    struct Case {
        const char* name;
        char16_t code_point;
        std::string byte;
    };
    const Case cases[] = {
        {"greek_before_the_block", u'\u03FF', "?"},
        {"first_of_the_block", u'\u0400', "?"},
        {"yo", u'\u0401', "\xA8"},
        {"dzhe", u'\u040F', "\x8F"},
        {"capital_a", u'\u0410', "\xC0"},
        {"small_ya", u'\u044F', "\xFF"},
        {"after_ya", u'\u0450', "?"},
        {"small_yo", u'\u0451', "\xB8"},
        {"small_dzhe", u'\u045F', "\x9F"},
        {"after_the_letters", u'\u0460', "?"},
    };
    TypeParam box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.control->Text = "";
        ASSERT_TRUE(test::eventually([&] { return shown(*box.widget).isEmpty(); }, 2s, [] { QTest::qWait(5); }));
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(std::u16string{u'a', c.code_point, u'z'}));
        QTest::keyClick(box.widget, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(std::string(box.control->Text), "a" + c.byte + "z");
    }
}

TEST(Edit, AUserEditOfTheShownTextKeepsEveryOtherByte)
{
    // The strip is the only store of the stream: a byte the widget altered would be lost.
    Fixture<TEdit, QLineEdit> box;
    std::string bytes = test::every_byte_but_zero();
    box.control->Text = bytes;
    ASSERT_TRUE(test::eventually([&] { return box.widget->text().size() == 255; }, 2s, [] { QTest::qWait(5); }));
    box.widget->end(false);
    test::type_text(box.widget, "!");
    EXPECT_EQ(std::string(box.control->Text), bytes + "!");
}

// The box shows the program's writes once a frame; a key that comes in between applies to what
// the box holds then, not to the older text on the screen, so that nothing the program wrote
// meanwhile is lost, and nothing typed either.
TEST(Edit, AKeyBetweenFramesAppliesToTheBoxsText)
{
    Fixture<TEdit, QLineEdit> box;
    box.control->Text = "abc";
    ASSERT_TRUE(test::eventually([&] { return box.widget->text() == "abc"; }, 2s, [] { QTest::qWait(5); }));
    box.widget->setFocus();
    box.widget->end(false);
    box.control->Text = "abcd"; // not on the screen before the next frame
    ASSERT_EQ(box.widget->text(), "abc");
    test::type_text(box.widget, "X");
    EXPECT_EQ(std::string(box.control->Text), "abcXd");
}

TEST(Edit, ManyWritesAFrameRepaintOnce)
{
    Fixture<TEdit, QLineEdit> box;
    QTest::qWait(50);
    int widget_changes = 0;
    QObject::connect(box.widget, &QLineEdit::textChanged, [&] { ++widget_changes; });
    for (int i = 0; i < 1000; ++i)
        box.control->Text = std::to_string(i);
    EXPECT_EQ(box.changes, 1000);
    EXPECT_EQ(widget_changes, 0);
    ASSERT_TRUE(test::eventually([&] { return box.widget->text() == "999"; }, 2s, [] { QTest::qWait(5); }));
    EXPECT_EQ(widget_changes, 1);
}

TEST(Edit, TakesMoreThanQtsDefaultLengthLimit)
{
    Fixture<TEdit, QLineEdit> box;
    box.control->Text = "";
    ASSERT_TRUE(test::eventually([&] { return box.widget->text().isEmpty(); }, 2s, [] { QTest::qWait(5); }));
    QString pasted(100'000, QChar(0x4E2D));
    box.widget->setFocus();
    box.widget->insert(pasted);
    EXPECT_EQ(std::string(box.control->Text), std::string(100'000, '?'));
}

} // namespace
