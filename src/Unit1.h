// The main window: the strip, the speed slider, the kind selectors, the click tools and the
// buttons that open the About (Unit3) and Sources (Unit4) windows. It owns the generator's
// worker (Unit2) from its constructor to its destroy handler, and sets the worker's pace.
#pragma once

#include "platform/Form.h"

#include <string>

class pisuk;

class TForm1 : public TForm {
public:
    TEdit* Edit1;
    TTrackBar* TrackBar1;
    TEdit* Edit2;
    TMemo* Memo1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TCheckBox* CheckBox1;
    TRadioButton* RadioButton4;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;

    explicit TForm1(TComponent* Owner);

    void FormDestroy(TObject* Sender);
    void TrackBar1Change(TObject* Sender);
    void RadioButton4Click(TObject* Sender);
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void RadioButton3Click(TObject* Sender);
    void Edit1Click(TObject* Sender);
    void Edit2Click(TObject* Sender);
    void Memo1Click(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
};

// The code listing of `copy`: for each character its code (0 to 255), a colon, the character
// and a space, as "224:а 95:_ 49:1 ".
std::string code_listing(const std::string& copy);

extern TForm1* Form1;
// Days between two characters (1E-6 day is 86.4 ms).
extern double period;
extern pisuk* potok;
