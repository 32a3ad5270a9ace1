// Our declaration of the platform client's pay library ("Orlimar.Kiv.Pay.dll", outside the
// delivery; libOrlimar.Kiv.Pay.so here). The library exports the two static operations of
// DaskPayInterface and the constructor and destructor of DaskPayCallBack; everything else is
// reached through the virtual slots, whose order is the library's and must not change. The
// slots marked as placeholders exist in the library but are not called by this system.
#pragma once

enum DaskPayMode { DaskPayModeTest = 0, DaskPayModeNormal = 1 };

// The callback object the library calls, on threads of its own.
class DaskPayCallBack
{
public:
    DaskPayCallBack();
    virtual ~DaskPayCallBack();                                     // 0
    virtual void onPaySuccess() = 0;                                // 1
    virtual void onPayFailure(int code, const char *message) = 0;   // 2
    virtual void onPayBrowserWndClose() = 0;                        // 3
    virtual void onPaying() = 0;                                    // 4
    virtual void onReserved5() {}                                   // 5
    virtual void onGetTicketSuccess(const char *ticket) = 0;        // 6
    virtual void onGetTicketFailure(int code, const char *message) = 0; // 7
};

class DaskPayInterface
{
public:
    using Logger = void (*)(const char *text);

    // Null when the library cannot make one.
    static DaskPayInterface *CreateInterface(DaskPayMode mode);
    static void ReleaseInterface(DaskPayInterface *instance);

    virtual void Reserved0() {}                             // 0, placeholder
    virtual bool Init() = 0;                                // 1
    virtual void SetCallback(DaskPayCallBack *callback) = 0; // 2
    virtual void Reserved3() {}                             // 3, placeholder
    virtual void Purchase(const char *text) = 0;            // 4
    virtual void Reserved5() {}                             // 5, placeholder
    virtual void GetTicket(const char *gameId) = 0;         // 6
    virtual void SetLogger(Logger logger) = 0;              // 7

protected:
    virtual ~DaskPayInterface() = default;
};

// The library's exported names, resolved when it is bound.
namespace DaskPayExports {
inline constexpr char kFileName[] = "Orlimar.Kiv.Pay.dll";
inline constexpr char kCreateInterface[] = "_ZN16DaskPayInterface15CreateInterfaceE11DaskPayMode";
inline constexpr char kReleaseInterface[] = "_ZN16DaskPayInterface16ReleaseInterfaceEPS_";
inline constexpr char kCallBackConstructor[] = "_ZN15DaskPayCallBackC2Ev";
inline constexpr char kCallBackDestructor[] = "_ZN15DaskPayCallBackD2Ev";
} // namespace DaskPayExports
