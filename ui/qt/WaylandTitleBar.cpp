// The title bar a window draws itself on Wayland, with its close button alone.
#include "ui/qt/WaylandTitleBar.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

namespace {

// As tall as Qt's own Wayland title bar, so that the window keeps the size it has there.
constexpr int bar_height = 30;
constexpr int icon_size = 22;
constexpr int button_size = 22;
constexpr int spacing = 5;

class TitleBar : public QWidget {
public:
    explicit TitleBar(QWidget& window) : QWidget(&window), window_(window), close_(new QToolButton(this))
    {
        // The bar looks like a title bar, not like the window's own background.
        QPalette bar = QApplication::palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
                bar.setColor(group, role, bar.color(group, role));
        }
        setPalette(bar);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
        close_->setFocusPolicy(Qt::NoFocus);
        close_->setAutoRaise(true);
        close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        // Qt's own word for it, in the language of the rest of its texts.
        close_->setAccessibleName(QCoreApplication::translate("QMdiSubWindow", "Close"));
        close_->setToolTip(close_->accessibleName());
        connect(close_, &QToolButton::clicked, &window, &QWidget::close);
        window.installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
            place();
            break;
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
        case QEvent::ActivationChange:
            update();
            break;
        default:
            break;
        }
        return false;
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && window_.windowHandle())
            window_.windowHandle()->startSystemMove();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QIcon icon = window_.windowIcon();
        int left = spacing;
        if (!icon.isNull()) {
            icon.paint(&painter, left, (height() - icon_size) / 2, icon_size, icon_size);
            left += icon_size + spacing;
        }
        const QRect title(left, 0, close_->x() - spacing - left, height());
        painter.setPen(palette().color(window_.isActiveWindow() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(title, Qt::AlignCenter, fontMetrics().elidedText(window_.windowTitle(), Qt::ElideRight, title.width()));
    }

private:
    void place()
    {
        setGeometry(0, 0, window_.width(), bar_height);
        // Where Qt's own bar has its close button.
        close_->setGeometry(width() - button_size - 6, (bar_height - button_size) / 2, button_size, button_size);
    }

    QWidget& window_;
    QToolButton* close_;
};

} // namespace

void add_title_bar(QWidget& window)
{
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->x(), child->y() + bar_height);
    // Frameless alone: Qt drops the hint from flags that also ask for a title and buttons.
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.resize(window.width(), window.height() + bar_height);
    new TitleBar(window);
}

} // namespace platform::qt
