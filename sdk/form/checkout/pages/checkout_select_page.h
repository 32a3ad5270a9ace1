// CCheckoutSelectPage: the cashier's main page ("layout/checkout/checkout_select_page.xml"):
// the order, the pay methods as tiles (classic: a two-column grid; cashier V3: one column and the
// "epay" method as a card with its sub-methods), the selected method and its panel: a QR code, a
// points balance with its pay button, a payment in the browser, or a retry after a failed
// request. Everything it shows and changes lives in the cashier's CheckoutModel; replies bound to
// a method that is no longer selected are dropped.
#pragma once

#include "checkout_page.h"
#include "order_model.h"
#include "qrcode_model.h"

#include <string>

class CCheckoutMethodGridUI;

class CCheckoutSelectPage : public CCheckoutPage
{
public:
    enum PayInfoTab { kWaiting = 0, kQrCode = 1, kPoints = 2, kBrowser = 3, kRetry = 4 };

    QString GetClass() const override { return QStringLiteral("CheckoutSelectPageUI"); }

    void Init(CCheckoutForm *form, CheckoutModel *model);
    void Refresh();

    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    void OnLink(Tolv_DuiLib::TNotifyUI &msg);
    void OnSelectChanged(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void FillMethods();
    void FillEpayCard(const PayMethod &epay);
    void FillEpayList(const PayMethod &epay);
    void ShowLastPay();
    void ShowSelectedMethod();
    void ShowQrCodePay();
    void ShowBrowserPay();
    void ShowPointPay(bool showRefresh);
    void ShowRetry(const std::string &reason);
    void SelectMethod(const std::string &key);
    void PayWithPoints();
    void OpenRechargePage();
    void RefreshBalance();
    void UpdateMethodComment(const std::string &text);
    void SetMethodHeader(const char *logo, const char *name);
    void SelectPayInfo(PayInfoTab tab);
    void RecordClick(const char *element);

    void OnQrCodePayReply(const std::string &key, const ApplyQrCodePayResponse &reply);
    void OnAlipayReply(const std::string &key, const ApplyAlipayOrderResponse &reply);
    void OnEpayReply(const std::string &key, const ApplyEpayOrderResponse &reply);
    void OnPointPayReply(const std::string &key, const ApplyEcardOrMcPointPayResponse &reply);
    void OnBalanceReply(const std::string &key, const UserEcardBalanceResponse &reply);
    // Posts `call` to the window's net thread with a reply handler bound to the selected key.
    template<class Reply, class Call>
    void PostBound(Call call, void (CCheckoutSelectPage::*handler)(const std::string &, const Reply &));

    std::string m_pageName;
    CCheckoutMethodGridUI *m_grid = nullptr;
};
