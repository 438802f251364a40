#include "stream_source.h"

#include "Kinds.h"

StreamSource::StreamSource(int kind) : kind_(kind) {}

void StreamSource::Fill(char* __restrict out, std::size_t count)
{
    // One loop for each kind, so that a long run does not choose the kind again per character.
    switch (kind_) {
    case 0:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = random_digit();
        break;
    case 1:
        previous_ = law_.Run(previous_, out, count);
        break;
    case 2:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = sims_slots[random(126)];
        break;
    default:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = random_byte();
        break;
    }
}
