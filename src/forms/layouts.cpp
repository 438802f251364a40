// The windows' layouts, compiled from the .ui files beside this one (the build fills in their
// @...@ places first).
#include "platform/Layouts.h"

#include "ui_Unit1.h"
#include "ui_Unit3.h"
#include "ui_Unit4.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace platform {

void setup_layout(const std::string& name, QWidget* form)
{
    static const std::map<std::string, std::function<void(QWidget*)>> layouts = {
        {"TForm1", [](QWidget* widget) { Ui::TForm1().setupUi(widget); }},
        {"TForm3", [](QWidget* widget) { Ui::TForm3().setupUi(widget); }},
        {"TForm4", [](QWidget* widget) { Ui::TForm4().setupUi(widget); }},
    };
    auto layout = layouts.find(name);
    if (layout == layouts.end())
        throw std::logic_error("there is no window layout " + name);
    layout->second(form);
}

} // namespace platform
