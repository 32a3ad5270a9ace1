"""The feedback service: its tokens, its JSON API, its file store and its pages.

Tokens (issued by the web API's "/app/v1/feedback/token" and "/app/v1/feedback/guest_token",
`issue`): "fbt-" plus a kind and a marker, ":", then standard Base64 of {"fb_domain",
"product_tag", "timestamp" (expiry, s), "web_domain"}. "fb_domain" is the address the token request
reached, "web_domain" the same with "/fb". Every token carries the marker "zgfb" and every upload
token "zgup", so that a test can look for them in a log.

- GET "/v1/filepicker/token/?type=user_log": needs "Content-Type: application/json", a live
  issued token in "FB-Authorization" and its tag in "FB-ProductTag", else 403; answers
  {"status":"ok","msg":"","data":{"fp_upload_url","token"}} with a fresh upload token.
- POST "/fp/upload": "Authorization: <upload token>" and the raw file as body (1 GiB at most),
  else 403; stores the bytes in the state folder ("fp", written as they arrive) and answers
  {"url","fsize"}. GET "/fp/file/<id>" returns them.
- Pages: "/fb", "/fb/add", "/fb/list", "/fb/detail/<id>", "/fb/qa_detail/<id>" and the
  environment's "/main", "/list", "/qa_detail/<id>": one page that shows its query, asks the
  client's bridge for "get_token" and "get_client_extra_info" on load and for "get_fp_urls" on
  "Attach logs", and shows every answer (tokens masked). `window.fbReceived` holds the answers.

Other faults and holds come from the server's scripts. Commands:
- `feedback.token {ttl, form, code}`: the next tokens live `ttl` s (default 3600); `form` makes
  them "no_key" (no "product_tag"), "wrong_type" ("fb_domain" a number), "padded_junk" ("=" padding
  then text), "empty" or "quote" (a quote and a backslash in the prefix); `code` refuses the
  token request with that code. `feedback.reset` restores the defaults.
- `feedback.issued`: every token and upload token issued so far.
"""

import base64
import html
import json
import os
import secrets
import threading
import time

from server import Response, log

UPLOAD_LIMIT = 1024 * 1024 * 1024
PIECE = 1024 * 1024
TOKEN_MARK = "zgfb"
UPLOAD_MARK = "zgup"
PRODUCT_TAG = "zorva-client"


class Feedback:
    def __init__(self, store):
        self.lock = threading.Lock()
        self.tokens = {}  # token -> (tag, expiry)
        self.upload_tokens = set()
        self.store = store  # the stored files' folder
        self.files = {}  # name -> size
        self.reset({})

    def reset(self, _message):
        with self.lock:
            self.ttl, self.form, self.code = 3600, None, None
        return {"ok": True}

    def configure(self, message):
        with self.lock:
            self.ttl = int(message.get("ttl", self.ttl))
            self.form = message.get("form", self.form)
            self.code = message.get("code", self.code)
        return {"ok": True}

    def issued(self, _message):
        with self.lock:
            return {"ok": True, "tokens": list(self.tokens), "uploadTokens": list(self.upload_tokens)}

    def issue(self, kind, base_url):
        """A new token for the web API's token routes: (refusal code or None, token)."""
        with self.lock:
            ttl, form, code = self.ttl, self.form, self.code
        if code is not None:
            return code, ""
        if form == "empty":
            return None, ""
        payload = {"fb_domain": base_url, "product_tag": PRODUCT_TAG,
                   "timestamp": int(time.time()) + ttl, "web_domain": base_url + "/fb"}
        if form == "no_key":
            del payload["product_tag"]
        elif form == "wrong_type":
            payload["fb_domain"] = 7
        prefix = "fbt-{}-{}{}".format(kind, TOKEN_MARK, secrets.token_hex(6))
        if form == "quote":
            prefix += "\"q\\"
        encoded = base64.b64encode(json.dumps(payload, separators=(",", ":")).encode()).decode()
        if form == "padded_junk":
            encoded = encoded.rstrip("=") + "==junk"
        token = prefix + ":" + encoded
        with self.lock:
            self.tokens[token] = (payload.get("product_tag"), payload["timestamp"])
        return None, token

    def upload_token(self, request):
        token = request.headers.get("FB-Authorization", "")
        with self.lock:
            issued = self.tokens.get(token)
        if (request.headers.get("Content-Type") != "application/json" or issued is None
                or issued[1] <= time.time() or request.headers.get("FB-ProductTag") != issued[0]):
            return reply(403, {"status": "forbidden", "msg": "no live feedback token"})
        upload = UPLOAD_MARK + secrets.token_hex(10)
        with self.lock:
            self.upload_tokens.add(upload)
        base = "{}://{}".format(request.scheme, request.headers.get("Host", ""))
        return reply(200, {"status": "ok", "msg": "",
                           "data": {"fp_upload_url": base + "/fp/upload", "token": upload}})

    def upload(self, request):
        with self.lock:
            allowed = request.headers.get("Authorization", "") in self.upload_tokens
        if not allowed:
            return reply(403, {"msg": "no upload token"})
        name = request.body_sha256[:16] + secrets.token_hex(4)
        os.replace(request.body_file, os.path.join(self.store, name))
        with self.lock:
            self.files[name] = request.body_size
        log("feedback: stored upload {} ({} bytes, sha256 {})".format(
            name, request.body_size, request.body_sha256))
        base = "{}://{}".format(request.scheme, request.headers.get("Host", ""))
        return reply(200, {"url": base + "/fp/file/" + name, "fsize": request.body_size})

    def file(self, request):
        name = request.path[len("/fp/file/"):]
        with self.lock:
            size = self.files.get(name)
        if size is None:
            return Response(404, [], b"")
        return Response(200, [("Content-Type", "application/octet-stream")],
                        chunks=pieces(os.path.join(self.store, name)), length=size)


def pieces(path):
    with open(path, "rb") as stored:
        while True:
            piece = stored.read(PIECE)
            if not piece:
                return
            yield piece


def reply(status, value):
    return Response(status, [("Content-Type", "application/json")],
                    json.dumps(value, separators=(",", ":")).encode())


PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Feedback</title>
<style>body{{font:14px sans-serif;background:#10162f;color:#e8ecf8;margin:16px}}
pre{{background:#1c2446;padding:8px;white-space:pre-wrap;word-break:break-all}}
button{{font-size:14px;padding:6px 14px}}</style></head>
<body><h2>Feedback {path}</h2>
<pre id="query">{query}</pre>
<button id="attach" onclick="attachLogs()">Attach logs</button>
<pre id="answers"></pre>
<script>
window.fbReceived = {{}};
var token = '';
function masked(value) {{
  var text = JSON.stringify(value);
  return token ? text.split(JSON.stringify(token).slice(1, -1)).join('***') : text;
}}
function show(name, value) {{
  window.fbReceived[name] = value;
  document.getElementById('answers').textContent += name + ': ' + masked(value) + '\\n';
}}
function ask(api, params) {{
  if (!window.CallBridge) {{ show('error', 'no bridge'); return; }}
  window.CallBridge.invokeMethod('dispatch', JSON.stringify(
      {{domain: 'feedback', api: api, params: JSON.stringify(params)}}));
}}
function gotToken(received) {{ token = received; show('token', received); }}
function gotExtraInfo(info) {{ show('extra_info', info); }}
function gotFiles(files) {{ show('files', files); }}
function attachLogs() {{ ask('get_fp_urls', {{type: 'log', on_success: 'gotFiles'}}); }}
window.addEventListener('load', function () {{
  ask('get_token', {{on_success: 'gotToken'}});
  ask('get_client_extra_info', {{on_success: 'gotExtraInfo'}});
}});
</script></body></html>
"""


def page(request):
    query = "\n".join("{}={}".format(k, "***" if k == "token" else v[0])
                      for k, v in sorted(request.query_items().items()))
    body = PAGE.format(path=html.escape(request.path), query=html.escape(query))
    return Response(200, [("Content-Type", "text/html; charset=utf-8")], body.encode())


def register(devserver):
    store = os.path.join(devserver.cert_paths.state_dir, "fp")
    os.makedirs(store, exist_ok=True)
    feedback = Feedback(store)
    devserver.handoffs["feedback.issue"] = feedback.issue
    devserver.commands["feedback.token"] = feedback.configure
    devserver.commands["feedback.reset"] = feedback.reset
    devserver.commands["feedback.issued"] = feedback.issued
    router = devserver.router
    router.add("GET", "/v1/filepicker/token/", feedback.upload_token)
    router.add("POST", "/fp/upload", feedback.upload, body_limit=UPLOAD_LIMIT, spool=store)
    router.add("GET", "/fp/file/", feedback.file, prefix=True)
    for path in ("/fb", "/fb/add", "/fb/list", "/main", "/list"):
        router.add("GET", path, page)
    for path in ("/fb/detail/", "/fb/qa_detail/", "/qa_detail/"):
        router.add("GET", path, page, prefix=True)
