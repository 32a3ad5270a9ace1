// The page bridge of the web-view helper's views, run by the page-load callback: every call
// reaches the library as "varsk_js_native_call:" followed by a JSON object.
(function () {
    function postMsgToNative(object) {
        try {
            window.mwsInvoke("varsk_js_native_call:" + JSON.stringify(object));
        } catch (ignored) {
        }
    }
    function notifyNative(methodId, key, value) {
        var reqData = { methodId: methodId };
        reqData[key] = value;
        postMsgToNative({ methodId: "tiskelwebview_notify_native", reqData: reqData });
    }
    window.VarskJSBridge = { postMsgToNative: postMsgToNative };
    window.OrlimarTolvJSBridge = {
        Common: {
            closeWindow: function () {
                postMsgToNative({ methodId: "closeWebView" });
            },
            openLinkInNativeBrowser: function (url) {
                postMsgToNative({ methodId: "openBrowser", reqData: { webURL: url } });
            },
            onUserLogin: function (user) {
                notifyNative("onUserLogin", "user", user);
            },
            onVerify: function (user) {
                notifyNative("onVerify", "user", user);
            },
            onRealnameVerify: function (updated) {
                notifyNative("onRealnameVerify", "updated", updated);
            },
            clientLog: function (log) {
                notifyNative("client_log", "body", log);
            }
        }
    };
    var ready = document.createEvent("Event");
    ready.initEvent("OrlimarTolvJSBridgeReady", false, false);
    document.dispatchEvent(ready);
})();
