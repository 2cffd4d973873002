#pragma once
// Powering the computer off through systemd-logind. Tests install a recorder
// before anything can reach the real one.
namespace platform {

class Power {
public:
    virtual ~Power() = default;
    virtual void PowerOff() = 0;

    static Power& instance();
    static void setInstance(Power* power);  // nullptr puts the real one back
};

}  // namespace platform
