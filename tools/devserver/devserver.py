#!/usr/bin/python3
"""The local platform server: plays the platform's services on loopback.

Once every listener is up it prints one JSON line on standard output (ports, addresses, CA
path). Then it reads control commands from standard input, one JSON object per line, and answers
each with one JSON line. It exits on SIGTERM and at the end of standard input. Its own log goes to
standard error.
"""

import argparse
import base64
import importlib
import ipaddress
import json
import os
import re
import signal
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import certs  # noqa: E402
import reqcipher  # noqa: E402
import server  # noqa: E402

ROLES = ["httpdns", "cdn", "distribution", "webapi", "tolv", "report", "sdkaccount", "pushgateway",
         "aria2rpc", "k204", "web", "feedback", "titlesite", "agreement"]
NOT_NAMED = {"127.0.0.2"}  # reached only by pinning, so that a name check there fails
# A host with an optional port, as the environment table writes it ("api.example.com:8443").
HOST = re.compile(r"^(localhost|[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+)(:[0-9]+)?$")


class Settings:
    """The platform's data file: shipped service settings, host names and the fixed ports."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        self.path = path
        self._values = data.get("settings", {})
        self.fixed_ports = data.get("devserver", {})
        self._environments = data.get("environments", {})

    def value(self, key):
        return self._values.get(key)

    def environment(self, name):
        """The environment table's entry `name` (a dictionary by environment, or other value)."""
        return self._environments.get(name)

    def host_names(self):
        """Every host the settings name (the environment table's, HTTP-DNS's and the translation
        host), with ports."""
        texts = []
        for role in self._environments.values():
            if isinstance(role, dict):
                texts.extend(v for v in role.values() if isinstance(v, str) and HOST.match(v))
        for key in ("service/httpdns/mainlandUpdateHost", "service/httpdns/overseaUpdateHost"):
            texts.append(self._values.get(key) or "")
        for key in ("service/httpdns/mainland", "service/httpdns/oversea"):
            texts.extend(self._values.get(key) or [])
        # The account library's translation host, under the maker's domain.
        if self._values.get("tolv/i18nDomain"):
            texts.append("i18n." + self._values["tolv/i18nDomain"])
        return [t for t in texts if t]


def strip_port(authority):
    authority = authority.split("://", 1)[-1].split("/", 1)[0]
    if authority.startswith("["):
        return authority[1:authority.find("]")]
    head, sep, tail = authority.rpartition(":")
    return head if sep and tail.isdigit() else authority


def certificate_names(settings, extra):
    names = []
    for name in ["localhost", "127.0.0.1"] + settings.host_names() + extra:
        name = strip_port(name)
        try:
            name = str(ipaddress.ip_address(name))
        except ValueError:
            name = name.lower()
        if name and name not in names and name not in NOT_NAMED:
            names.append(name)
    return names


def default_state_dir():
    data_home = os.environ.get("XDG_DATA_HOME") or os.path.expanduser("~/.local/share")
    return os.path.join(data_home, "ZorvaGames", "devserver")


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--settings", default=os.path.join(HERE, "..", "..", "share",
                                                           "environments.json"),
                        help="the platform's data file (default: the shipped one)")
    parser.add_argument("--state-dir", default=None,
                        help="certificates folder (default: $XDG_DATA_HOME/ZorvaGames/devserver)")
    parser.add_argument("--roles", default=",".join(ROLES),
                        help="the roles to play, comma-separated (default: all)")
    parser.add_argument("--host", action="append", default=[],
                        help="one more host name for the certificate (repeatable)")
    parser.add_argument("--source", action="append", default=[], metavar="NAME=PATH",
                        help="a file whose bytes catalogue and generated files named NAME take, "
                             "e.g. a built test program (repeatable)")
    parser.add_argument("--clip-cache", default=None,
                        help="the folder that keeps the background clip made with ffmpeg "
                             "(default: clips in the state folder)")
    parser.add_argument("--offer-update", action="store_true",
                        help="the start-up configuration offers the published update package as "
                             "a forced update of the client")
    for name in ("https", "pinned", "http"):
        parser.add_argument("--{}-port".format(name), type=int, default=None,
                            help="port; 0 picks a free one (default: the fixed port of the "
                                 "settings file)")
    return parser.parse_args(argv)


def named_sources(texts):
    sources = {}
    for text in texts:
        name, sep, path = text.partition("=")
        if not sep or not name or not path:
            raise SystemExit("--source needs NAME=PATH, not {!r}".format(text))
        sources[name] = os.path.abspath(path)
    return sources


def answer(message):
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()


def control_loop(devserver):
    for line in sys.stdin:
        if not line.strip():
            continue
        try:
            reply = devserver.command(json.loads(line))
            reply["ok"] = True
        except Exception as e:  # every command gets an answer
            reply = {"ok": False, "error": "{}: {}".format(type(e).__name__, e)}
        answer(reply)


def decipher_command(settings):
    """decipher {textBase64}: the request-cipher decoding of a body, as {plainBase64}."""
    offset = int(settings.value("service/requestCipher/offset") or 0)

    def decipher(message):
        plain = reqcipher.decode(base64.b64decode(message["textBase64"]), offset)
        return {"plainBase64": base64.b64encode(plain).decode()}

    return decipher


def main(argv):
    args = parse_args(argv)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.signal(signal.SIGINT, lambda *_: sys.exit(0))
    settings = Settings(os.path.normpath(args.settings))
    paths = certs.ensure(args.state_dir or default_state_dir(),
                         certificate_names(settings, args.host))

    devserver = server.DevServer(paths, settings, named_sources(args.source))
    devserver.offer_update = args.offer_update
    if args.clip_cache:
        devserver.clip_cache = os.path.abspath(args.clip_cache)
    devserver.commands["decipher"] = decipher_command(settings)
    for role in args.roles.split(","):
        importlib.import_module("roles." + role).register(devserver)

    def port(name, key):
        chosen = getattr(args, name + "_port")
        return chosen if chosen is not None else int(settings.fixed_ports.get(key, 0))

    try:
        devserver.listen(port("https", "httpsPort"), port("pinned", "pinnedPort"),
                         port("http", "httpPort"))
    except server.PortBusy as e:
        server.log("{}. Is another devserver running? Stop it, or choose other ports with "
                   "--https-port, --pinned-port and --http-port.".format(e))
        return 3
    answer(devserver.ready_line())
    server.log("ready: https {https}, pinned {pinned}, http {http}".format(**devserver.ports))
    control_loop(devserver)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
