// The Sources window: the text of the main window's and the generator's source files, put into
// the program when it is built, one memo each, with a button per file to choose the memo shown.
// Created hidden at start-up, opened from the main window (Unit1), hidden again when closed.
#pragma once

#include "platform/Form.h"

class TForm4 : public TForm {
public:
    TMemo* Memo1;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TButton* Button4;
    TMemo* Memo2;
    TMemo* Memo3;
    TMemo* Memo4;

    explicit TForm4(TComponent* Owner);

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);

private:
    // Makes `memo` the one memo visible.
    void ShowOnly(TMemo* memo);
};

extern TForm4* Form4;
