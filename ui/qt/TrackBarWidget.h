// A horizontal slider that also draws a selection range in its groove (display only) and a
// sunken 3-D border, as the speed slider's layout asks, and that pages toward a press anywhere
// on it, as a native track bar does. Its selection is a property too, so that Qt Designer
// shows and edits it in the window descriptions.
#pragma once

#include <QSlider>
#include <QStyle>
#include <utility>

namespace platform::qt {

class TrackBarWidget : public QSlider {
    Q_OBJECT
    Q_PROPERTY(int selStart READ selStart WRITE setSelStart)
    Q_PROPERTY(int selEnd READ selEnd WRITE setSelEnd)

public:
    explicit TrackBarWidget(QWidget* parent = nullptr);

    int selStart() const { return sel_start_; }
    int selEnd() const { return sel_end_; }
    void setSelStart(int value);
    void setSelEnd(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect part(QStyle::SubControl control) const;
    std::pair<int, int> channel_rows() const;

    int sel_start_ = 0;
    int sel_end_ = 0;
};

} // namespace platform::qt
