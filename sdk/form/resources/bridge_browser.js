/*{"version_code" : "1.3.3"}*/
// The page bridge of the built-in browser control, run after each completed navigation. Most
// calls reach the library as a page alert whose text is {"method": name, "arg1": argument}; a
// few call the host's external object.
(function () {
    function alertNative(method, argument) {
        alert(JSON.stringify({ method: method, arg1: argument }));
    }
    function forward(method) {
        return function (argument) {
            alertNative(method, argument);
        };
    }
    function external(name, argument) {
        var host = window.external;
        if (host && typeof host[name] === "function") {
            if (arguments.length > 1)
                host[name](JSON.stringify(argument));
            else
                host[name]();
        }
    }
    window.OrlimarTolvJSBridge = {
        Payment: {
            onResult: forward("onPayFinished"),
            onRedirect: forward("onPayRedirect")
        },
        MobileCenter: {
            onMobileChanged: forward("onMobileChanged"),
            onUserLogin: forward("onPelvMobileLogin")
        },
        RelatedAccount: {
            onMobileBindRelatedAccount: forward("onMobileBindRelatedAccount"),
            onVerifyRelatedMoible: forward("onVerifyRelatedMobile"),
            jumpToMobileChangePage: forward("jumpToMobileChangePage")
        },
        Common: {
            changeNavigationTitle: forward("changeNavigationTitle"),
            getConfig: function (callback) {
                if (callback && typeof callback.success === "function")
                    callback.success(window.sdk_config_template);
            },
            closeWindow: function () {
                external("CommonCloseWindow");
            },
            toast: function (text) {
                alert(text);
            },
            alert: forward("alert"),
            setBackButton: forward("setBackButton"),
            setUrlPrefixForNativeBrowser: forward("setUrlPrefixForNativeBrowser"),
            openLinkInNativeBrowser: forward("openLinkInNativeBrowser"),
            saveToClipboard: forward("saveToClipboard"),
            saveImage: forward("saveImage"),
            onQrcodeLogin: forward("onQrcodeLogin"),
            onUserLogin: function (user) {
                external("CommonOnUserLogin", user);
            },
            onTokenRefresh: forward("onTokenRefresh"),
            onVerify: function (user) {
                external("CommonOnVerify", user);
            },
            onRealnameVerify: function (updated) {
                external("CommonOnRealnameVerify", updated);
            },
            onUserLogout: forward("onUserLogout"),
            onError: forward("onError"),
            onReady: forward("onReady")
        }
    };
    var ready = document.createEvent("Event");
    ready.initEvent("OrlimarTolvJSBridgeReady", false, false);
    document.dispatchEvent(ready);
})();
