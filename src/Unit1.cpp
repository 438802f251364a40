/*
 * Connects the main window's controls to their handlers and runs the worker that extends the strip
 * in Edit1. The handlers steer it through shared state: the slider sets `period` and the worker's
 * TMax, the radio buttons set `generate_kind`, and the next tick reads them. Clicks carry text
 * onward, from Edit1 to Edit2 to a code listing in Memo1, unless CheckBox1 is checked.
 */
#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "letters/StreamRules.h"
#include "runtime/Random.h"

#include <string>

TForm1* Form1;
// A plain double is enough: the slider's handler writes it and the tick reads it, both on the UI
// thread.
double period = stream_rules::starting_period;
pisuk* potok;

TForm1::TForm1(TComponent* Owner) : TForm(Owner, "TForm1")
{
    Bind(Edit1, "Edit1");
    Bind(TrackBar1, "TrackBar1");
    Bind(Edit2, "Edit2");
    Bind(Memo1, "Memo1");
    Bind(RadioButton1, "RadioButton1");
    Bind(RadioButton2, "RadioButton2");
    Bind(RadioButton3, "RadioButton3");
    Bind(CheckBox1, "CheckBox1");
    Bind(RadioButton4, "RadioButton4");
    Bind(SpeedButton1, "SpeedButton1");
    Bind(SpeedButton2, "SpeedButton2");
    Handler("FormDestroy", &TForm1::FormDestroy);
    Handler("TrackBar1Change", &TForm1::TrackBar1Change);
    Handler("RadioButton4Click", &TForm1::RadioButton4Click);
    Handler("RadioButton1Click", &TForm1::RadioButton1Click);
    Handler("RadioButton2Click", &TForm1::RadioButton2Click);
    Handler("RadioButton3Click", &TForm1::RadioButton3Click);
    Handler("Edit1Click", &TForm1::Edit1Click);
    Handler("Edit2Click", &TForm1::Edit2Click);
    Handler("Memo1Click", &TForm1::Memo1Click);
    Handler("SpeedButton1Click", &TForm1::SpeedButton1Click);
    Handler("SpeedButton2Click", &TForm1::SpeedButton2Click);
    BindEvents();

    randomize();
    // Needs Edit1 bound already, since the worker keeps a reference to the box; the priority is
    // set before Resume so that Run starts with it.
    potok = new pisuk(true, *Edit1);
    potok->Priority = tpIdle;
    potok->Resume();
}

void TForm1::FormDestroy(TObject* /*Sender*/)
{
    potok->Terminate();
    // Blocks until Execute has ended, running pending ticks that still write to Edit1, so the box
    // must exist until this returns.
    delete potok;
    potok = nullptr;
}

void TForm1::TrackBar1Change(TObject* /*Sender*/)
{
    // Position 0 gives a whole day between characters, position 100 about 2.3 seconds.
    period = stream_rules::period_at(TrackBar1->Position);
    // Makes a character due at once; otherwise a due moment set under a slow period would hold the
    // new pace back.
    potok->TMax = Now();
}

void TForm1::RadioButton4Click(TObject* /*Sender*/)
{
    generate_kind = 0;
}

void TForm1::RadioButton1Click(TObject* /*Sender*/)
{
    generate_kind = 1;
}

void TForm1::RadioButton2Click(TObject* /*Sender*/)
{
    generate_kind = 2;
}

void TForm1::RadioButton3Click(TObject* /*Sender*/)
{
    generate_kind = 3;
}

void TForm1::Edit1Click(TObject* /*Sender*/)
{
    if (CheckBox1->Checked)
        return;
    Edit1->Text = std::string(stream_rules::strip_width, '_');
}

void TForm1::Edit2Click(TObject* /*Sender*/)
{
    if (CheckBox1->Checked)
        return;
    Edit2->Text = Edit1->Text;
}

void TForm1::Memo1Click(TObject* /*Sender*/)
{
    if (CheckBox1->Checked)
        return;
    std::string copy = Edit2->Text;
    if (copy.empty())
        return;
    // The listing is built whole and written once: rewriting the memo after every entry would
    // take time growing with the square of the copy's length, and nothing can look in between.
    Memo1->Text = code_listing(copy);
}

std::string code_listing(const std::string& copy)
{
    std::string listing;
    // Six bytes is the longest entry, as in "224:", the character and a space, so the string never
    // regrows.
    listing.reserve(copy.size() * 6);
    // The cast keeps codes above 127 positive where char is signed: 224 would otherwise print as
    // -32.
    for (char c : copy)
        listing += std::to_string(static_cast<unsigned char>(c)) + ":" + c + " ";
    return listing;
}

void TForm1::SpeedButton1Click(TObject* /*Sender*/)
{
    Form3->Show();
}

void TForm1::SpeedButton2Click(TObject* /*Sender*/)
{
    Form4->Show();
}
