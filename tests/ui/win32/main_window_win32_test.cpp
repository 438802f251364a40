// The fonts Windows gave the windows' boxes, read back from the controls themselves: the face a
// layout names where the system has it, and where it lacks it a face of the kind the boxes need.
#include "window_fixture.h"

#include "ui/win32/Controls.h"
#include "program_layouts.h"

#include <windows.h>

#include <string>

namespace {

class MainWindowWin32 : public test::Windows {};

int CALLBACK family_found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool installed(const std::wstring& family)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, family.c_str(), LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, family_found, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// What a control's font asked for, and what the system gave for it on a device context.
struct GivenFont {
    LOGFONTW asked{};
    std::wstring face;
    TEXTMETRICW metrics{};
};

GivenFont given_font(const TControl* control)
{
    HWND window = platform::win32::window_of(control->Peer());
    auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    GivenFont given;
    EXPECT_EQ(GetObjectW(font, sizeof given.asked, &given.asked), static_cast<int>(sizeof given.asked));
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    given.face = face;
    GetTextMetricsW(dc, &given.metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return given;
}

std::wstring declared_family(const platform::LayoutDescription& layout, const std::string& control)
{
    for (const platform::LayoutControl& declared : layout.controls) {
        if (declared.name == control) {
            const std::string& family = declared.font ? declared.font->family : layout.font.family;
            return {family.begin(), family.end()}; // the layouts' family names are ASCII
        }
    }
    ADD_FAILURE() << "the layout has no " << control;
    return {};
}

// A face the system has is asked for by its name, not by the program's substitute; a missing
// one is asked for with its kind's pitch, never the default one, which gets a proportional face.
// The boxes, whose characters line up in columns, get a fixed-pitch face either way (a clear
// TMPF_FIXED_PITCH bit means fixed pitch).
TEST_F(MainWindowWin32, EachControlGetsTheFaceItsLayoutNamesOrOneOfItsKind)
{
    const struct {
        const char* name;
        const TControl* control;
        const platform::LayoutDescription& layout;
        bool fixed_pitch;
    } cases[] = {
        {"Edit1", Form1->Edit1, program_layouts::TForm1(), true},
        {"Edit2", Form1->Edit2, program_layouts::TForm1(), true},
        {"Memo1", Form1->Memo1, program_layouts::TForm1(), true},
        {"CheckBox1", Form1->CheckBox1, program_layouts::TForm1(), false},
        {"Memo1", Form3->Memo1, program_layouts::TForm3(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout.name) + "." + c.name);
        const std::wstring family = declared_family(c.layout, c.name);
        const GivenFont given = given_font(c.control);
        const std::wstring asked = given.asked.lfFaceName;
        if (installed(family)) {
            EXPECT_TRUE(asked == family) << "asked for another face than the present " << std::string(family.begin(), family.end());
        } else {
            EXPECT_NE(given.asked.lfPitchAndFamily & 0x3, DEFAULT_PITCH) << "a missing face asked for with the default pitch";
        }
        if (c.fixed_pitch) {
            EXPECT_EQ(given.asked.lfPitchAndFamily & 0x3, FIXED_PITCH);
            EXPECT_EQ(given.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0)
                << "the box got the proportional face " << std::string(given.face.begin(), given.face.end());
        }
    }
}

} // namespace
