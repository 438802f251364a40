/*
 * Each button's handler passes its own memo to ShowOnly, which shows that one and hides the other
 * three. The current choice is kept nowhere but in the memos' Visible properties.
 */
#include "Unit4.h"

TForm4* Form4;

TForm4::TForm4(TComponent* Owner) : TForm(Owner, "TForm4")
{
    Bind(Memo1, "Memo1");
    Bind(Button1, "Button1");
    Bind(Button2, "Button2");
    Bind(Button3, "Button3");
    Bind(Button4, "Button4");
    Bind(Memo2, "Memo2");
    Bind(Memo3, "Memo3");
    Bind(Memo4, "Memo4");
    Handler("Button1Click", &TForm4::Button1Click);
    Handler("Button2Click", &TForm4::Button2Click);
    Handler("Button3Click", &TForm4::Button3Click);
    Handler("Button4Click", &TForm4::Button4Click);
    BindEvents();
}

void TForm4::Button1Click(TObject* /*Sender*/)
{
    ShowOnly(Memo1);
}

void TForm4::Button2Click(TObject* /*Sender*/)
{
    ShowOnly(Memo2);
}

void TForm4::Button3Click(TObject* /*Sender*/)
{
    ShowOnly(Memo3);
}

void TForm4::Button4Click(TObject* /*Sender*/)
{
    ShowOnly(Memo4);
}

void TForm4::ShowOnly(TMemo* memo)
{
    // The chosen memo is shown before the others are hidden, so one is always visible.
    memo->Visible = true;
    // The chosen memo is skipped by comparing pointers, so clicking the button of the memo already
    // shown leaves it visible.
    for (TMemo* other : {Memo1, Memo2, Memo3, Memo4}) {
        if (other != memo)
            other->Visible = false;
    }
}
