// The controls' names and keys for assistive technology. A Win32 edit box has no name of its own
// (MSAA would take one from a label before it), and a button's key is the window's, not the
// button's own: each control the layout names, or gives a key, is annotated with it through
// oleacc's dynamic annotation (IAccPropServices), which screen readers read as the control's own.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>

namespace platform::win32 {

class AccessibleNames {
public:
    AccessibleNames() = default;
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    // Makes the annotation service, on the UI thread (COM is initialised there as needed).
    void open();
    // Gives `control` the name `name`; the system's answer (a failure where its oleacc keeps no
    // annotations, as Wine's: E_NOTIMPL).
    HRESULT name(HWND control, const std::u16string& name);
    // Gives `control` the key that works it ("Ctrl+U"), MSAA's keyboard shortcut.
    HRESULT keyboard_shortcut(HWND control, const std::u16string& key);
    // The name and key of `control`, which is about to go, forgotten.
    void forget(HWND control);

private:
    HRESULT annotate(HWND control, const MSAAPROPID& property, const std::u16string& text);

    bool com_initialised_ = false;
    IAccPropServices* services_ = nullptr;
};

} // namespace platform::win32
