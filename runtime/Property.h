// Properties in the style the units are written in: `Edit1->Text = ...`, `if (Terminated)`.
// A property forwards reads and writes to its owner's getter and setter, so that a write can
// have effects (a repaint, a priority change) while the unit code reads as plain assignment.
#pragma once

template <class Owner, class T>
class ReadOnlyProperty {
public:
    using Getter = T (Owner::*)() const;

    ReadOnlyProperty(const Owner& owner, Getter get) : owner_(owner), get_(get) {}
    // Copying would bind a second property to the same owner; read the value instead.
    ReadOnlyProperty(const ReadOnlyProperty&) = delete;

    operator T() const { return (owner_.*get_)(); }

private:
    const Owner& owner_;
    Getter get_;
};

template <class Owner, class T>
class Property : public ReadOnlyProperty<Owner, T> {
public:
    using Setter = void (Owner::*)(const T&);

    Property(Owner& owner, typename ReadOnlyProperty<Owner, T>::Getter get, Setter set)
        : ReadOnlyProperty<Owner, T>(owner, get), owner_(owner), set_(set) {}

    Property& operator=(const T& value)
    {
        (owner_.*set_)(value);
        return *this;
    }
    // `Edit2->Text = Edit1->Text` copies the value, not the binding.
    Property& operator=(const Property& other) { return *this = static_cast<T>(other); }

private:
    Owner& owner_;
    Setter set_;
};
