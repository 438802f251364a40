// The controls' names and keys for assistive technology, through oleacc's dynamic annotation.
#include "ui/win32/Accessibility.h"

#include "ui/win32/Text.h"

#include <objbase.h>

namespace platform::win32 {

namespace {

// oleacc's CAccPropServices, which MinGW's headers declare but its libraries do not define.
constexpr CLSID annotation_services = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

} // namespace

AccessibleNames::~AccessibleNames()
{
    if (services_)
        services_->Release();
    if (com_initialised_)
        CoUninitialize();
}

void AccessibleNames::open()
{
    // S_FALSE, COM already initialised on this thread, also wants its CoUninitialize; a thread
    // of another model keeps it, and the services are made in that.
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    com_initialised_ = SUCCEEDED(initialised);
    if (FAILED(CoCreateInstance(annotation_services, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
            reinterpret_cast<void**>(&services_))))
        services_ = nullptr;
}

HRESULT AccessibleNames::annotate(HWND control, const MSAAPROPID& property, const std::u16string& text)
{
    if (!services_)
        return E_NOINTERFACE;
    return services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property, wide(text));
}

HRESULT AccessibleNames::name(HWND control, const std::u16string& name)
{
    return annotate(control, PROPID_ACC_NAME, name);
}

HRESULT AccessibleNames::keyboard_shortcut(HWND control, const std::u16string& key)
{
    return annotate(control, PROPID_ACC_KEYBOARDSHORTCUT, key);
}

void AccessibleNames::forget(HWND control)
{
    if (!services_)
        return;
    MSAAPROPID given[] = {PROPID_ACC_NAME, PROPID_ACC_KEYBOARDSHORTCUT};
    services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, given, 2);
}

} // namespace platform::win32
