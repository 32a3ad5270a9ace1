// The platform store purchase as the core drives it: the binding of the platform client's pay
// library lives in the payment windows' library, above the core, and installs itself here.
#pragma once

#include <string>

class StorePurchaseBinding
{
public:
    // Binds the pay library; false when it or one of its exports is missing.
    virtual bool LoadLibraryAndCheckVersion() = 0;
    // Creates and initialises the library's interface once; false when that fails.
    virtual bool Init() = 0;
    // Hands the purchase text to the library; its outcome reaches the game by callback.
    virtual void Purchase(const std::string &text) = 0;

protected:
    ~StorePurchaseBinding() = default;
};
