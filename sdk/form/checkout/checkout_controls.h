// The cashier's controls, made by the library's builder callback for the checkout layouts'
// tags. For now each is an empty container; the cashier gives them their contents.
#pragma once

#include "container.h"

class CCheckoutMethodGridUI : public Tolv_DuiLib::CTileLayoutUI
{
public:
    QString GetClass() const override { return QStringLiteral("CheckoutMethodGridUI"); }
};

class CCheckoutSelectPage : public Tolv_DuiLib::CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("CheckoutSelectPageUI"); }
};

class CCheckoutResultPage : public Tolv_DuiLib::CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("CheckoutResultPageUI"); }
};

class CCheckoutVerifyPage : public Tolv_DuiLib::CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("CheckoutVerifyPageUI"); }
};

// Adds the four checkout tags to the library's builder callback (GUI thread).
void AddCheckoutControlTags();
