#include "stream_source.h"

#include "Kinds.h"
#include "StreamRules.h"

StreamSource::StreamSource(int kind) : kind_(kind)
{
    stream_rules::check_kind(kind);
}

void StreamSource::Fill(char* __restrict out, std::size_t count)
{
    // The letters' law draws a whole run at once, one draw a character.
    if (kind_ == 1) {
        previous_ = law_.Run(previous_, out, count);
        return;
    }
    auto letter = [this](char previous) { return law_.Run(previous, &previous, 1); };
    auto letter_or_digit = [] { return sims_slots[random(sims_count)]; };
    for (std::size_t i = 0; i < count; ++i)
        out[i] = previous_ = stream_rules::kind_char(kind_, previous_, letter, letter_or_digit);
}
