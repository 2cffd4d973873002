#pragma once
// The process-wide pieces that the program reaches through their `instance()` (the
// dialogs, the shell, power, desktop notices, the window's probers): the one installed
// with `setInstance()` (a test's double), else the real one, made at its first use.
//
//   Shell& Shell::instance() { return InstalledOrReal<Shell, RealShell>(); }
//   void Shell::setInstance(Shell* shell) { InstalledInstance<Shell>() = shell; }

// The installed piece of a kind, nullptr for none (the real one).
template <class Interface> Interface*& InstalledInstance()
{
    static Interface* installed = nullptr;
    return installed;
}

template <class Interface, class Real> Interface& InstalledOrReal()
{
    if (Interface* installed = InstalledInstance<Interface>())
        return *installed;
    static Real real;
    return real;
}
