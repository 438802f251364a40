// A line box whose copy and cut carry the characters it holds, to the clipboard: it shows
// control codes and the soft hyphen by other characters (platform/Codec.h), which Qt's own
// copy would carry instead.
#pragma once

#include <QLineEdit>

namespace platform::qt {

class LineWidget : public QLineEdit {
public:
    explicit LineWidget(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void copy_held() const;
    void cut_held();
};

} // namespace platform::qt
