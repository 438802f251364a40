#include "Unit2.h"

#include "Unit1.h"
#include "runtime/Abort.h"
#include "platform/Application.h"
#include "letters/Kinds.h"
#include "letters/LetterModel.h"
#include "letters/StreamRules.h"
#include "runtime/Random.h"

#include <algorithm>
#include <string_view>

int generate_kind = 1;
char sims[200];

char generate_candidate()
{
    using namespace letter_model;
    // Every symbol gets a draw of its own, so early symbols are favoured beyond their weight,
    // and one weighing less than 1 is never chosen: the draw is at least 1.
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (random(draw_range) + 1 <= threshold[i])
            return symbols[i];
    }
    return '_';
}

char generate(char pred)
{
    using namespace letter_model;
    for (;;) {
        char rt = generate_candidate();
        if (rt == '_')
            continue;
        if (rt == ' ' && pred == ' ')
            continue;
        if (vowels.contains(rt) && vowels.contains(pred) && random(rule_range) > vowel_after_vowel_refused_above)
            continue;
        if (consonants.contains(rt) && consonants.contains(pred)
            && random(rule_range) > consonant_after_consonant_refused_above)
            continue;
        if (signs.contains(rt) && pred == ' ')
            continue;
        return rt;
    }
}

void fill_sims()
{
    std::copy(sims_slots.begin(), sims_slots.end(), sims);
}

char generate2()
{
    return sims[random(sims_count)];
}

char generate_char(int kind, char posl)
{
    return stream_rules::kind_char(kind, posl, generate, generate2);
}

void extend_text(std::string& txt, int kind)
{
    char posl = txt.empty() ? ' ' : txt.back();
    txt += generate_char(kind, posl);
    // 100 characters become 99 and 101 become 100: the window keeps characters 2 to 101.
    if (txt.size() >= stream_rules::strip_width) {
        txt.erase(0, 1);
        if (txt.size() > stream_rules::strip_width)
            txt.resize(stream_rules::strip_width);
    }
}

pisuk::pisuk(TCreateSuspended CreateSuspended, TTextBox& Strip)
    : TThread(CreateSuspended), TMax(0), Strip(Strip)
{
    fill_sims();
}

pisuk::~pisuk()
{
    // Stop here rather than in the base class: a tick still to run uses TMax and the strip.
    StopAndWait();
}

void pisuk::Execute()
{
    TMax = Now() + stream_rules::starting_period;
    do
        Synchronize(&pisuk::UpdateText);
    while (!Terminated);
}

void pisuk::UpdateText()
{
    Application->ProcessMessages();
    if (Application->Terminated)
        Abort();
    // Read after the events: what a click, a key or a paste did to the strip meanwhile stays,
    // and the new character follows it.
    std::string txt = Strip.Text;
    if (Now() - TMax > 0) {
        TMax = TMax + period;
        extend_text(txt, generate_kind);
    }
    Strip.Text = txt;
}
