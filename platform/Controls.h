// The controls a window's layout declares, each wrapping the widget the layout built: edit
// boxes, a track bar, radio buttons, a check box and buttons, with their click and change events.
#pragma once

#include "platform/Classes.h"
#include "platform/Property.h"
#include "platform/TextBox.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QString;
class QTimer;
class QWidget;

// An event a control offers to the layout, by the name the layout binds it under.
struct NamedEvent {
    const char* name;
    TNotifyEvent* handler;
};

class TControl : public TObject {
public:
    explicit TControl(QWidget* widget);
    ~TControl() override;

    // The control's own visibility (a control can be visible on a hidden window).
    Property<TControl, bool> Visible{*this, &TControl::GetVisible, &TControl::SetVisible};

    QWidget* Widget() const { return widget_; }
    virtual std::vector<NamedEvent> Events() { return {}; }

protected:
    // What the control's connections to its widget hang on: they end with the control, even
    // though the widget lives on until its window goes.
    QObject* Context() const { return context_.get(); }
    // Calls `event` if it is bound; an exception it raises goes to the application's error
    // display, never into Qt.
    void Fire(const TNotifyEvent& event);

private:
    bool GetVisible() const;
    void SetVisible(const bool& visible);

    QWidget* widget_;
    std::unique_ptr<QObject> context_;
};

// An edit box. The text lives in the box, where the program reads and writes it at any rate;
// the widget is brought up to date at most once a frame of the screen, which is all a person
// can see, so a fast stream costs one repaint a frame rather than one a character. What the user
// types applies to the text the widget shows, and then becomes the box's text.
class TCustomEdit : public TControl, public TTextBox {
public:
    TNotifyEvent OnClick;
    // The text changed, by the program or by the user.
    TNotifyEvent OnChange;

    std::vector<NamedEvent> Events() override;

protected:
    // A multi-line control breaks its lines at CR LF.
    TCustomEdit(QWidget* widget, bool multi_line);
    // Called with what the user typed.
    void TakeUserText(const QString& text);

private:
    void TextChanged() override;
    void ShowPendingText();
    virtual void ShowText(const QString& text) = 0;

    const bool multi_line_;
    QTimer* frame_timer_;
    std::chrono::steady_clock::time_point shown_at_;
    int frame_ms_;
    std::string shown_; // what the widget shows, in Windows-1251
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(QWidget* widget);

private:
    void ShowText(const QString& text) override;
};

class TMemo : public TCustomEdit {
public:
    explicit TMemo(QWidget* widget);

private:
    void ShowText(const QString& text) override;
    bool showing_ = false;
};

class TTrackBar : public TControl {
public:
    explicit TTrackBar(QWidget* widget);

    Property<TTrackBar, int> Position{*this, &TTrackBar::GetPosition, &TTrackBar::SetPosition};
    // The position changed.
    TNotifyEvent OnChange;

    std::vector<NamedEvent> Events() override;

private:
    int GetPosition() const;
    void SetPosition(const int& position);
};

// Push buttons, flat speed buttons, radio buttons and check boxes: anything that is clicked.
class TButtonControl : public TControl {
public:
    explicit TButtonControl(QWidget* widget);

    TNotifyEvent OnClick;

    std::vector<NamedEvent> Events() override;
};

class TButton : public TButtonControl {
public:
    explicit TButton(QWidget* widget);
};

class TSpeedButton : public TButtonControl {
public:
    explicit TSpeedButton(QWidget* widget);
};

// Check boxes and radio buttons.
class TCheckControl : public TButtonControl {
public:
    explicit TCheckControl(QWidget* widget);

    Property<TCheckControl, bool> Checked{*this, &TCheckControl::GetChecked, &TCheckControl::SetChecked};

private:
    bool GetChecked() const;
    void SetChecked(const bool& checked);
};

class TCheckBox : public TCheckControl {
public:
    explicit TCheckBox(QWidget* widget);
};

// The radio buttons of one window form one group: checking one unchecks the others.
class TRadioButton : public TCheckControl {
public:
    explicit TRadioButton(QWidget* widget);
};
