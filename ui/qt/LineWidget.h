// A line box whose copy, cut and X11 selection carry the characters it holds: it shows control
// codes and the soft hyphen by other characters (text/Codec.h), which Qt's own copy would
// carry instead.
#pragma once

#include <QLineEdit>

namespace platform::qt {

class LineWidget : public QLineEdit {
public:
    explicit LineWidget(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString held_selection() const;
    void copy_held() const;
    void cut_held();
    void carry_in_selection();
};

} // namespace platform::qt
