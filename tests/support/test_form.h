// A window of the layer's own test layout, whose handlers count what reaches them.
#pragma once

#include "platform/Application.h"
#include "platform/Form.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class TTestForm : public TForm {
public:
    TEdit* Edit1;
    TMemo* Memo1;
    TTrackBar* TrackBar1;
    TButton* Button1;
    TSpeedButton* SpeedButton1;
    TCheckBox* CheckBox1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;

    // Every handler the test layout binds.
    static std::vector<std::string> all_handlers()
    {
        return {"FormDestroy", "Edit1Click", "Edit1Change", "Memo1Click", "TrackBar1Change", "Button1Click",
            "RadioButton1Click"};
    }

    // The window of `layout`, with the form's handlers `handlers`.
    explicit TTestForm(const std::string& layout = "TTestForm", const std::vector<std::string>& handlers = all_handlers())
        : TForm(Application, layout)
    {
        Bind(Edit1, "Edit1");
        Bind(Memo1, "Memo1");
        Bind(TrackBar1, "TrackBar1");
        Bind(Button1, "Button1");
        Bind(SpeedButton1, "SpeedButton1");
        Bind(CheckBox1, "CheckBox1");
        Bind(RadioButton1, "RadioButton1");
        Bind(RadioButton2, "RadioButton2");
        for (const std::string& name : handlers)
            Handler(name, &TTestForm::Count);
        BindEvents();
    }
    ~TTestForm() override { BeforeDestruction(); }

    // How often each event came, by the control it came from.
    std::map<const TObject*, int> events;
    // What a test does on each event, after counting it.
    std::function<void(TObject* Sender)> after_event;

private:
    void Count(TObject* Sender)
    {
        ++events[Sender];
        if (after_event)
            after_event(Sender);
    }
};
