// The controls' names for assistive technology. A Win32 edit box has no name of its own (MSAA
// would take one from a label before it): each control the layout names is annotated with its
// name through oleacc's dynamic annotation (IAccPropServices), which screen readers read as the
// control's own.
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
    // The name of `control`, which is about to go, forgotten.
    void forget(HWND control);

private:
    bool com_initialised_ = false;
    IAccPropServices* services_ = nullptr;
};

} // namespace platform::win32
