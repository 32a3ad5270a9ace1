/*
 * The client's bridge, as a page sees it. The client injects this script into the main frame of
 * every document it shows, when the document is created; frames inside the page get nothing.
 * Only the platform's own origins reach the client: from any other origin it drops method calls,
 * answers queries with failure (0, "no such method") and sends no events.
 *
 *   window.CallBridge.invokeMethod(name, ...args)
 *       Calls a client method. Texts arrive as texts, plain objects as objects. Nothing comes
 *       back; where the client has something to report it sends an event.
 *   window.CallBridge.addEventListener(name, listener)
 *   window.CallBridge.removeEventListener(name, listener)
 *       A listener gets the event's arguments as its parameters: none, one plain object, or
 *       several texts ("syncGlobalFunction").
 *   window.CefViewQuery({request: text, onSuccess: function (response),
 *                        onFailure: function (errorCode, errorMessage)})
 *       Asks the client; exactly one of the two callbacks runs, however late the answer comes.
 *
 * Calls made before the connection to the client is up are kept and sent in order. A <script>
 * or stylesheet <link> that fails to load is reported as the console error
 * "Failed to load resource: <url>".
 *
 * The client passes the two names: the bridge object's (CallBridge) and its host object's on the
 * web channel.
 */
(function (bridgeName, hostName) {
    'use strict';
    if (typeof qt === 'undefined' || !qt.webChannelTransport)
        return;

    var host = null;
    var waiting = [];
    var listeners = {};
    var queries = {};
    var nextQueryId = 1;

    function send(call) {
        if (host)
            call(host);
        else
            waiting.push(call);
    }

    function raise(name, args) {
        (listeners[name] || []).slice().forEach(function (listener) {
            try {
                listener.apply(null, args);
            } catch (error) {
                setTimeout(function () { throw error; });
            }
        });
    }

    function answer(id, success, response, errorCode) {
        var query = queries[id];
        if (!query)
            return;
        delete queries[id];
        if (success) {
            if (typeof query.onSuccess === 'function')
                query.onSuccess(response);
        } else if (typeof query.onFailure === 'function') {
            query.onFailure(errorCode, response);
        }
    }

    new QWebChannel(qt.webChannelTransport, function (channel) {
        host = channel.objects[hostName];
        host.eventRaised.connect(raise);
        host.queryAnswered.connect(answer);
        waiting.splice(0).forEach(function (call) { call(host); });
    });

    window[bridgeName] = {
        invokeMethod: function (name) {
            var args = Array.prototype.slice.call(arguments, 1);
            send(function (h) { h.invoke(String(name), args); });
        },
        addEventListener: function (name, listener) {
            if (typeof listener !== 'function')
                return;
            var list = listeners[name] || (listeners[name] = []);
            if (list.indexOf(listener) < 0)
                list.push(listener);
        },
        removeEventListener: function (name, listener) {
            var list = listeners[name];
            if (list && list.indexOf(listener) >= 0)
                list.splice(list.indexOf(listener), 1);
        }
    };

    window.CefViewQuery = function (query) {
        var id = nextQueryId++;
        queries[id] = query || {};
        send(function (h) { h.query(id, String(queries[id].request)); });
        return id;
    };

    window.addEventListener('error', function (event) {
        var element = event.target;
        if (!element || element === window)
            return;
        if (element.tagName === 'SCRIPT' && element.src)
            console.error('Failed to load resource: ' + element.src);
        else if (element.tagName === 'LINK' && /\bstylesheet\b/i.test(element.rel) && element.href)
            console.error('Failed to load resource: ' + element.href);
    }, true);
})
