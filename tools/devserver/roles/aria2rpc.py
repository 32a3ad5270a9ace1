"""A scripted stand-in for aria2's XML-RPC interface: POST "/rpc", answered by method name.

Without a script a call gets what aria2 would answer: "aria2.getVersion" a version struct,
"aria2.addUri" the next GID ("0000000000000001", ...), "aria2.forceRemove" its GID,
"aria2.tellStatus" the GID's status (below), the other aria2 methods "OK", and an unknown method
fault 1. A first parameter "token:..." is recorded but not otherwise looked at.

Values in commands are JSON; {"$base64": text}, {"$i8": n} and {"$double": x} stand for the
XML-RPC types JSON lacks, and null for <nil/>. Recorded parameters use the same forms.

Control commands:
  aria2rpc.script {method, reply, count}    the next "count" calls of the method (default 1,
                                            -1 always) get "reply": {"value": v}, {"fault":
                                            {"code", "message"}}, {"echo": true} (the params,
                                            token left out, as an array), or {"body": text,
                                            "status": n} (a raw answer, e.g. broken XML);
                                            with "hold": gate the answer waits at that gate
                                            until it is released ("{0}" in the gate's name
                                            becomes the first param after the token)
  aria2rpc.status {gid, sequence}           what "aria2.tellStatus" answers for the GID, one
                                            entry per query, the last one repeated: {status,
                                            totalLength, completedLength, downloadSpeed,
                                            errorCode, errorMessage}; missing fields are
                                            "active", "0" and "". GID "*" serves every GID
                                            without its own sequence. A GID this role gave out
                                            and without a sequence is "active" with zeros;
                                            another GID gets fault 1.
  aria2rpc.calls {method}                   {calls: [{method, params, answered}]} in arrival
                                            order, only those of "method" when given
  aria2rpc.reset                            forget scripts, statuses, calls and GIDs
"""

import base64
import threading
import xmlrpc.client
from xml.sax.saxutils import escape

from server import BOTH, Response, log

PATH = "/rpc"
ARIA2_METHODS = ("aria2.getVersion", "aria2.addUri", "aria2.tellStatus", "aria2.pauseAll",
                 "aria2.unpauseAll", "aria2.changeGlobalOption", "aria2.forceShutdown",
                 "aria2.forceRemove")
STATUS_FIELDS = ("gid", "status", "totalLength", "completedLength", "downloadSpeed",
                 "errorCode", "errorMessage")
STATUS_DEFAULTS = {"status": "active", "totalLength": "0", "completedLength": "0",
                   "downloadSpeed": "0", "errorCode": "0", "errorMessage": ""}
INT_RANGE = range(-2 ** 31, 2 ** 31)


def to_json(value):
    """A parsed XML-RPC value in the JSON forms of the control commands."""
    if isinstance(value, bytes):
        return {"$base64": base64.b64encode(value).decode()}
    if isinstance(value, float):
        return {"$double": value}
    if isinstance(value, list):
        return [to_json(v) for v in value]
    if isinstance(value, dict):
        return {k: to_json(v) for k, v in value.items()}
    if isinstance(value, (str, int, bool)) or value is None:
        return value
    return str(value)


def xml_value(value):
    """The <value> element of a value in the JSON forms."""
    if isinstance(value, dict) and len(value) == 1:
        marker, inner = next(iter(value.items()))
        if marker == "$base64":
            return "<value><base64>{}</base64></value>".format(escape(inner))
        if marker == "$i8":
            return "<value><i8>{}</i8></value>".format(int(inner))
        if marker == "$double":
            return "<value><double>{!r}</double></value>".format(float(inner))
    if value is None:
        return "<value><nil/></value>"
    if isinstance(value, bool):
        return "<value><boolean>{}</boolean></value>".format(int(value))
    if isinstance(value, int):
        kind = "int" if value in INT_RANGE else "i8"
        return "<value><{0}>{1}</{0}></value>".format(kind, value)
    if isinstance(value, float):
        return "<value><double>{!r}</double></value>".format(value)
    if isinstance(value, str):
        return "<value><string>{}</string></value>".format(escape(value))
    if isinstance(value, list):
        return "<value><array><data>{}</data></array></value>".format(
            "".join(xml_value(v) for v in value))
    if isinstance(value, dict):
        return "<value><struct>{}</struct></value>".format("".join(
            "<member><name>{}</name>{}</member>".format(escape(k), xml_value(v))
            for k, v in value.items()))
    raise ValueError("no XML-RPC form for {!r}".format(value))


def method_response(value):
    return ('<?xml version="1.0"?><methodResponse><params><param>{}</param></params>'
            "</methodResponse>").format(xml_value(value))


def fault_response(code, message):
    return ('<?xml version="1.0"?><methodResponse><fault>{}</fault></methodResponse>').format(
        xml_value({"faultCode": code, "faultString": message}))


def xml_reply(text, status=200):
    return Response(status, [("Content-Type", "text/xml")], text.encode("utf-8"))


class Aria2Rpc:
    def __init__(self, devserver):
        self._devserver = devserver
        self._lock = threading.Lock()
        self._reset()

    def _reset(self):
        self._scripts = {}
        self._statuses = {}
        self._cursors = {}
        self._calls = []
        self._gids = []

    # Serving -------------------------------------------------------------------------------------

    def serve(self, request):
        try:
            params, method = xmlrpc.client.loads(request.body, use_builtin_types=True)
        except Exception as e:  # expat's and the unmarshaller's errors alike
            log("aria2rpc: unreadable call: {!r}".format(e))
            return Response(400, [], b"not an XML-RPC call")
        params = list(params)
        plain = params[1:] if params and str(params[0]).startswith("token:") else params
        record = {"method": method, "params": to_json(params), "answered": False}
        with self._lock:
            self._calls.append(record)
            reply = self._take_script(method)
        if reply and "hold" in reply:
            gate = reply["hold"].format(*[to_json(p) for p in plain])
            if not self._devserver.scripts.hold(gate):
                log("aria2rpc: gate {} was not released".format(gate))
        response = self._answer(method, plain, reply)
        with self._lock:
            record["answered"] = True
        return response

    def _take_script(self, method):
        queue = self._scripts.get(method)
        if not queue:
            return None
        entry = queue[0]
        if entry["count"] > 0:
            entry["count"] -= 1
            if entry["count"] == 0:
                queue.pop(0)
        return entry["reply"]

    def _answer(self, method, params, reply):
        if reply is None or set(reply) <= {"hold"}:
            return self._default(method, params)
        if "fault" in reply:
            return xml_reply(fault_response(reply["fault"]["code"], reply["fault"]["message"]))
        if "echo" in reply:
            return xml_reply(method_response([to_json(p) for p in params]))
        if "value" in reply:
            return xml_reply(method_response(reply["value"]))
        return xml_reply(reply.get("body", ""), reply.get("status", 200))

    def _default(self, method, params):
        if method == "aria2.getVersion":
            return xml_reply(method_response({"version": "1.36.0",
                                              "enabledFeatures": ["HTTPS", "Message Digest"]}))
        if method == "aria2.addUri":
            with self._lock:
                gid = "{:016x}".format(len(self._gids) + 1)
                self._gids.append(gid)
            return xml_reply(method_response(gid))
        if method == "aria2.tellStatus":
            return self._status(params)
        if method == "aria2.forceRemove" and params:
            return xml_reply(method_response(params[0]))
        if method in ARIA2_METHODS:
            return xml_reply(method_response("OK"))
        return xml_reply(fault_response(1, "No such method: {}".format(method)))

    def _status(self, params):
        gid = params[0] if params else ""
        keys = params[1] if len(params) > 1 and isinstance(params[1], list) else STATUS_FIELDS
        with self._lock:
            sequence = self._statuses.get(gid) or self._statuses.get("*")
            if sequence is None and gid not in self._gids:
                return xml_reply(fault_response(1, "GID {} is not found".format(gid)))
            entry = {}
            if sequence:
                at = self._cursors.get(gid, 0)
                entry = sequence[min(at, len(sequence) - 1)]
                self._cursors[gid] = at + 1
        status = dict(STATUS_DEFAULTS, gid=gid)
        status.update({k: str(v) for k, v in entry.items()})
        return xml_reply(method_response({k: status[k] for k in keys if k in status}))

    # Control -------------------------------------------------------------------------------------

    def script(self, message):
        entry = {"reply": message["reply"], "count": message.get("count", 1)}
        with self._lock:
            self._scripts.setdefault(message["method"], []).append(entry)
        return {}

    def status(self, message):
        sequence = list(message["sequence"])
        if not sequence:
            raise ValueError("a status sequence needs at least one entry")
        with self._lock:
            self._statuses[message["gid"]] = sequence
            self._cursors.pop(message["gid"], None)
        return {}

    def calls(self, message):
        method = message.get("method")
        with self._lock:
            calls = [dict(c) for c in self._calls if method in (None, c["method"])]
        return {"calls": calls}

    def reset(self, _message):
        with self._lock:
            self._reset()
        return {}


def register(devserver):
    role = Aria2Rpc(devserver)
    devserver.router.add("POST", PATH, role.serve, schemes=BOTH)
    devserver.commands["aria2rpc.script"] = role.script
    devserver.commands["aria2rpc.status"] = role.status
    devserver.commands["aria2rpc.calls"] = role.calls
    devserver.commands["aria2rpc.reset"] = role.reset
