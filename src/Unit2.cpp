#include "Unit2.h"

#include "Unit1.h"
#include "platform/Abort.h"
#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/Random.h"

#include <array>
#include <stdexcept>
#include <string_view>

int generate_kind = 1;
char sims[200];

namespace {

// A set of bytes, made from its text when compiling: plain byte membership, and code 0 is in no
// set. The letter model asks up to four of these for every character, so they are tables.
class CharSet {
public:
    constexpr explicit CharSet(std::string_view text)
    {
        for (char c : text)
            member_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool contains(char c) const { return member_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> member_{};
};

constexpr CharSet vowels("аяуюэеыио"_cp1251);
constexpr CharSet consonants("нтслврдмкпйьгбзчжхшцщфъ"_cp1251);
constexpr CharSet signs("ьъ"_cp1251);

[[noreturn]] void no_such_kind(int kind)
{
    throw std::out_of_range("there is no kind " + std::to_string(kind));
}

} // namespace

char generate_candidate()
{
    // Occurrences per thousand characters of Russian text, most frequent first.
    static constexpr std::string_view symbols = " оеанитслврдмукпыйьягбзчжхшюцщфэъ"_cp1251;
    static constexpr double chast[40] = {
        177.848566527811,  80.1808825822547, 71.2035820097569, 60.8941658684368,
        59.6333340758726,  50.7273172796328, 47.4438083357465, 42.2891002650865,
        40.4134459022966,  37.8784166091198, 37.5531843799425, 29.7342451716379,
        28.0858078456706,  24.9849635784455, 24.3077677039941, 21.3717671693657,
        19.8748078679468,  18.2709229021407, 17.6961974560602, 16.4665523156089,
        15.6289679445768,  14.4483304003029, 14.3993228041255, 11.075716736094,
        9.48074224232028,  8.78127018778819, 6.89225011694994, 6.02347909380499,
        3.08747855917667,  1.71526586620926, 0.819763426967543, 0.788576774854647,
        0.0,
    };
    static_assert(symbols.size() == 33);
    // An integer draw is at most a weight exactly when it is at most the weight's whole part;
    // comparing integers saves a conversion on each of the 30 or so draws of a character.
    static constexpr auto threshold = [] {
        std::array<int, 33> whole{};
        for (std::size_t i = 0; i < whole.size(); ++i)
            whole[i] = static_cast<int>(chast[i]);
        return whole;
    }();

    // Every symbol gets a draw of its own, so early symbols are favoured beyond their weight,
    // and one weighing less than 1 is never chosen: the draw is at least 1.
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (random(1000) + 1 <= threshold[i])
            return symbols[i];
    }
    return '_';
}

char generate(char pred)
{
    for (;;) {
        char rt = generate_candidate();
        if (rt == '_')
            continue;
        if (rt == ' ' && pred == ' ')
            continue;
        if (vowels.contains(rt) && vowels.contains(pred) && random(10) > 5)
            continue;
        if (consonants.contains(rt) && consonants.contains(pred) && random(10) > 8)
            continue;
        if (signs.contains(rt) && pred == ' ')
            continue;
        return rt;
    }
}

void fill_sims()
{
    for (int i = 0; i <= 25; ++i)
        sims[i] = static_cast<char>(65 + i);
    for (int i = 26; i <= 51; ++i)
        sims[i] = static_cast<char>(39 + i);
    for (int i = 52; i <= 115; ++i)
        sims[i] = static_cast<char>((140 + i) % 256);
    for (int i = 116; i <= 125; ++i)
        sims[i] = static_cast<char>(i - 68);
}

char generate2()
{
    return sims[random(126)];
}

char generate_run(int kind, char posl, char* __restrict out, std::size_t count)
{
    // One loop for each kind, so that a long run does not choose the kind again per character.
    switch (kind) {
    case 0:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<char>('0' + random(10));
        break;
    case 1:
        for (std::size_t i = 0; i < count; ++i)
            posl = out[i] = generate(posl);
        break;
    case 2:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = generate2();
        break;
    case 3:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<char>(random(256));
        break;
    default:
        no_such_kind(kind);
    }
    return count > 0 ? out[count - 1] : posl;
}

char generate_char(int kind, char posl)
{
    char c;
    generate_run(kind, posl, &c, 1);
    return c;
}

void extend_text(std::string& txt, int kind)
{
    char posl = txt.empty() ? ' ' : txt.back();
    txt += generate_char(kind, posl);
    // 100 characters become 99 and 101 become 100: the window keeps characters 2 to 101.
    if (txt.size() >= 100) {
        txt.erase(0, 1);
        if (txt.size() > 100)
            txt.resize(100);
    }
}

pisuk::pisuk(bool CreateSuspended, TTextBox& Strip)
    : TThread(CreateSuspended), TMax(0), Strip(Strip)
{
    fill_sims();
}

pisuk::~pisuk()
{
    // Stop here rather than in the base class: a tick still to run uses TMax and the strip.
    Terminate();
    WaitFor();
}

void pisuk::Execute()
{
    TMax = Now() + 1E-6;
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
