// What a desktop expects of the windows: names for assistive technology, keyboard reach, and a
// layout that holds at any scale.
#include "qt_widgets.h"
#include "text/Cp1251.h"
#include "ui/qt/QtWording.h"
#include "support.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <iterator>

using platform::qt::widget_of;

namespace {

class Desktop : public test::Windows {};

TEST_F(Desktop, EveryControlHasAnAccessibleName)
{
    for (TForm* form : {static_cast<TForm*>(Form1), static_cast<TForm*>(Form3), static_cast<TForm*>(Form4)}) {
        for (QWidget* widget : widget_of(form)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            SCOPED_TRACE(widget->objectName().toStdString());
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        }
    }
}

// The boxes show a control code by its picture; a system without a font that has them all would
// show a box for each.
TEST_F(Desktop, SomeFontHasThePictureOfEveryControlCode)
{
    const QStringList families = QFontDatabase::families();
    const bool found = std::any_of(families.begin(), families.end(), [](const QString& family) {
        QFontMetrics metrics{QFont(family)};
        for (int byte = 0; byte < 256; ++byte) {
            char16_t shown = platform::cp1251_shown(static_cast<unsigned char>(byte));
            if (shown != platform::cp1251_unicode(static_cast<unsigned char>(byte)) && !metrics.inFontUcs4(shown))
                return false;
        }
        return true;
    });
    EXPECT_TRUE(found) << "no font has the pictures U+2400 to U+241F, U+2421, U+FFFD and U+2010";
}

// The screen rows of `image` at column `x` where the boxes' cream shows, in window pixels; a
// line of text across a box (the strip's underscores) does not split it.
std::vector<std::pair<int, int>> cream_bands(const QImage& image, int x, double scale)
{
    std::vector<std::pair<int, int>> bands;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
        bool cream = y < image.height() && image.pixelColor(x, y) == QColor(255, 251, 240);
        if (cream && start < 0)
            start = y;
        if (!cream && start >= 0) {
            int from = static_cast<int>(start / scale + 0.5), to = static_cast<int>(y / scale + 0.5);
            if (!bands.empty() && from - bands.back().second <= 2)
                bands.back().second = to;
            else
                bands.emplace_back(from, to);
            start = -1;
        }
    }
    return bands;
}

TEST_F(Desktop, TheLayoutIsTheSameAtEveryScale)
{
    // Run once as is and once with QT_SCALE_FACTOR=2: the picture has the window's pixels times
    // the scale, and the boxes stand at the same places of the window.
    QWidget* window = widget_of(Form1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    double scale = window->devicePixelRatioF();
    QImage image = window->grab().toImage();
    EXPECT_EQ(image.size(), QSize(718, 214) * scale);
    if (const char* folder = std::getenv("TRAMZEL_SCREENSHOTS"))
        image.save(QString("%1/main-window-x%2.png").arg(folder).arg(scale));
    auto bands = cream_bands(image, static_cast<int>(400 * scale), scale);
    ASSERT_EQ(bands.size(), 3u) << "the strip, the copy box and the memo";
    const std::pair<int, int> boxes[] = {{8, 30}, {64, 86}, {88, 180}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bands[i].first, boxes[i].first, 3);
        EXPECT_NEAR(bands[i].second, boxes[i].second, 3);
    }
}

// A lost display, and a platform that is missing, are known by the words Qt says them in:
// should a new Qt say them otherwise, the program would no longer notice.
TEST(DisplayLoss, QtStillSaysWhatWentWrongWithItsPlatformInTheWordsTheProgramKnows)
{
    const std::pair<const char*, const char*> cases[] = {
        {"libQt6XcbQpa.so.6", platform::qt::x11_connection_broke_wording},
        {"libQt6WaylandClient.so.6", platform::qt::wayland_connection_broke_wording},
        {"libQt6WaylandClient.so.6", platform::qt::wayland_connection_error_wording},
        {"libQt6Gui.so.6", platform::qt::platform_missing_wording},
        {"libQt6Gui.so.6", platform::qt::platform_failed_wording},
    };
    for (auto [library, wording] : cases) {
        SCOPED_TRACE(std::string(library) + ": " + wording);
        std::ifstream file(QLibraryInfo::path(QLibraryInfo::LibrariesPath).toStdString() + "/" + library, std::ios::binary);
        ASSERT_TRUE(file) << "not found";
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        EXPECT_NE(bytes.find(wording), std::string::npos);
    }
    for (const char* wording : {platform::qt::x11_connection_broke_wording, platform::qt::wayland_connection_broke_wording})
        EXPECT_TRUE(platform::qt::says_connection_broke(QString(wording) + " (error 1). Did the server die?"));
    EXPECT_TRUE(platform::qt::says_connection_failed(
        QString(platform::qt::wayland_connection_error_wording) + ": Protocol error"));
    EXPECT_FALSE(platform::qt::says_connection_broke("QXcbConnection: XCB error: 3 (BadWindow)"));
    EXPECT_FALSE(platform::qt::says_connection_failed("QXcbConnection: XCB error: 3 (BadWindow)"));
}

} // namespace
