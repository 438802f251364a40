// The generator. A worker thread does nothing but hand the tick to the UI thread, back to back;
// the tick lets the UI handle its events and, when a character is due, extends the strip by one
// character of the selected kind. The main window (Unit1) owns the worker and sets the pace.
#pragma once

#include "runtime/Clock.h"
#include "text/TextBox.h"
#include "runtime/Thread.h"

#include <atomic>
#include <string>

// The selected kind: 0 digits, 1 Russian-like letters, 2 letters and digits, 3 any byte.
extern int generate_kind;
// The characters of kind 2; slots 126 to 199 stay 0 and are never read.
extern char sims[200];

// Fills the slots 0 to 125 of `sims`, the same on every call.
void fill_sims();
// One walk along the letter table: each symbol in turn is chosen with its own draw against its
// weight. Gives the underscore when the walk chose nothing.
char generate_candidate();
// A space or a lower-case Cyrillic letter, drawn by letter frequency, to follow `pred`.
char generate(char pred);
// One of the 126 characters of `sims`.
char generate2();
// The character of `kind` that a due tick appends after `posl`.
char generate_char(int kind, char posl);
// What a due tick does to the strip's text: one character of `kind` appended, then the text
// cut to the window of 100 characters.
void extend_text(std::string& txt, int kind);

class pisuk : public TThread {
public:
    // The moment after which the next character is due. The worker sets it once when it starts,
    // and the slider may reset it at any moment, that one included: so it is atomic.
    std::atomic<TDateTime> TMax;

    // `Strip` is the box the ticks extend; it must outlive the worker.
    pisuk(TCreateSuspended CreateSuspended, TTextBox& Strip);
    ~pisuk() override;

    void UpdateText();

protected:
    void Execute() override;

private:
    TTextBox& Strip;
};
