#include "stream_source.h"

#include "src/letters/Kinds.h"
#include "src/letters/StreamRules.h"

StreamSource::StreamSource(int kind) : kind_(kind)
{
    stream_rules::check_kind(kind);
}

void StreamSource::Fill(char* __restrict out, std::size_t count)
{
    // The letters' law draws a whole run at once, one draw a character.
    auto letters = [this](char previous, char* run, std::size_t length) { return law_.Run(previous, run, length); };
    auto letter_or_digit = [] { return sims_slots[random(sims_count)]; };
    previous_ = stream_rules::fill_kind(kind_, previous_, out, count, letters, letter_or_digit);
}
