#!/usr/bin/python3
"""The local platform server's certificates, files, ready line and shutdown."""

import http.client
import ipaddress
import json
import os
import socket
import ssl
import stat
import subprocess
import sys
import tempfile
import unittest

from cryptography import x509

HERE = os.path.dirname(os.path.abspath(__file__))
DEVSERVER = os.path.join(HERE, "..", "devserver.py")
READY_TIMEOUT = 30
MIB = 1024 * 1024
BODY_LIMIT = 8 * MIB
UPLOAD_LIMIT = 64 * MIB

sys.path.insert(0, os.path.join(HERE, ".."))
import server  # noqa: E402


class Started:
    """One devserver run on free ports with the given state folder."""

    def __init__(self, state_dir, *extra):
        self.process = subprocess.Popen(
            [sys.executable, DEVSERVER, "--state-dir", state_dir, "--https-port", "0",
             "--pinned-port", "0", "--http-port", "0", *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.ready = json.loads(self.process.stdout.readline())

    def command(self, **message):
        self.process.stdin.write(json.dumps(message) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def stop(self):
        self.process.stdin.close()
        code = self.process.wait(READY_TIMEOUT)
        self.process.stdout.close()
        return code


def run_once(state_dir, *extra):
    server = Started(state_dir, *extra)
    server.stop()
    return server.ready


def load_cert(path):
    with open(path, "rb") as f:
        return x509.load_pem_x509_certificate(f.read())


def names_of(cert):
    san = cert.extensions.get_extension_for_class(x509.SubjectAlternativeName).value
    return (set(san.get_values_for_type(x509.DNSName)),
            set(san.get_values_for_type(x509.IPAddress)))


class DevServerTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.state = os.path.join(self._tmp.name, "state")

    def tearDown(self):
        self._tmp.cleanup()

    def test_ready_line_names_ports_addresses_and_ca(self):
        ready = run_once(self.state)
        self.assertTrue(ready["ready"])
        for name in ("https", "pinned", "http"):
            self.assertGreater(ready["ports"][name], 0, name)
        self.assertEqual(ready["addresses"]["https"], ["127.0.0.1", "127.0.0.2"])
        self.assertEqual(ready["addresses"]["pinned"], ["127.0.0.2"])
        self.assertEqual(ready["ca"], os.path.join(self.state, "ca.pem"))

    def test_state_folder_and_keys_are_private(self):
        run_once(self.state)
        self.assertEqual(stat.S_IMODE(os.stat(self.state).st_mode), 0o700)
        for key in ("ca.key", "server.key"):
            self.assertEqual(stat.S_IMODE(os.stat(os.path.join(self.state, key)).st_mode), 0o600,
                             key)

    def test_certificate_names_hosts_and_loopback_but_not_the_pinned_address(self):
        settings = os.path.join(self._tmp.name, "environments.json")
        with open(settings, "w") as f:
            json.dump({"environments": {"webApi": {"live": "api.example.test:8443",
                                                   "qa": "127.0.0.2:8443"},
                                        "analyticsProject": {"live": "zorvar"}},
                       "settings": {"service/httpdns/mainlandUpdateHost": "hd.example.test"}}, f)
        run_once(self.state, "--settings", settings, "--host", "cdn.example.test:443")
        dns, ips = names_of(load_cert(os.path.join(self.state, "server.pem")))
        self.assertEqual(dns, {"localhost", "api.example.test", "hd.example.test",
                               "cdn.example.test"})
        self.assertIn(ipaddress.ip_address("127.0.0.1"), ips)
        self.assertNotIn(ipaddress.ip_address("127.0.0.2"), ips)

    def test_ca_is_kept_and_server_certificate_renewed_only_when_names_change(self):
        run_once(self.state)
        ca = load_cert(os.path.join(self.state, "ca.pem"))
        first = load_cert(os.path.join(self.state, "server.pem"))

        run_once(self.state)
        self.assertEqual(load_cert(os.path.join(self.state, "ca.pem")), ca)
        self.assertEqual(load_cert(os.path.join(self.state, "server.pem")), first)

        run_once(self.state, "--host", "cdn.example.test")
        renewed = load_cert(os.path.join(self.state, "server.pem"))
        self.assertEqual(load_cert(os.path.join(self.state, "ca.pem")), ca)
        self.assertNotEqual(renewed.serial_number, first.serial_number)
        self.assertIn("cdn.example.test", names_of(renewed)[0])
        self.assertEqual(renewed.issuer, ca.subject)

    def test_exits_at_end_of_standard_input(self):
        server = Started(self.state)
        self.assertEqual(server.stop(), 0)

    def test_answers_every_control_command(self):
        server = Started(self.state)
        try:
            server.process.stdin.write('{"cmd":"requests"}\n{"cmd":"no-such"}\n')
            server.process.stdin.flush()
            first = json.loads(server.process.stdout.readline())
            second = json.loads(server.process.stdout.readline())
        finally:
            server.stop()
        self.assertEqual(first, {"requests": [], "ok": True})
        self.assertFalse(second["ok"])
        self.assertIn("no-such", second["error"])


def raw_exchange(port, head, body=b"", context=None):
    """Sends one request as given bytes and reads the answer until the server closes:
    (status, body bytes)."""
    sock = socket.create_connection(("127.0.0.1", port), timeout=READY_TIMEOUT)
    if context is not None:
        sock = context.wrap_socket(sock, server_hostname="localhost")
    with sock:
        sock.sendall(head.encode("latin-1") + b"\r\n" + body)
        if context is None:
            sock.shutdown(socket.SHUT_WR)
        reply = b""
        while True:
            try:
                data = sock.recv(65536)
            except ssl.SSLEOFError:
                break
            if not data:
                break
            reply += data
    status_line, _, rest = reply.partition(b"\r\n")
    return int(status_line.split()[1]), rest.partition(b"\r\n\r\n")[2]


def chunked(*parts):
    return b"".join(b"%x\r\n%s\r\n" % (len(p), p) for p in parts) + b"0\r\n\r\n"


class FramingTest(unittest.TestCase):
    """Requests the server cannot read, or will not take, get an answer and a closed
    connection; the server goes on serving."""

    @classmethod
    def setUpClass(cls):
        cls._tmp = tempfile.TemporaryDirectory()
        cls.server = Started(os.path.join(cls._tmp.name, "state"))
        cls.http = cls.server.ready["ports"]["http"]
        cls.https = cls.server.ready["ports"]["https"]
        cls.tls = ssl.create_default_context(cafile=cls.server.ready["ca"])

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls._tmp.cleanup()

    def post(self, headers, body=b"", path="/framing", context=None):
        port = self.https if context else self.http
        head = "POST {} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n{}".format(
            path, "".join(h + "\r\n" for h in headers))
        return raw_exchange(port, head, body, context)

    def last_request(self):
        return self.server.command(cmd="requests")["requests"][-1]

    def test_bad_framing_is_answered_400_and_a_body_above_the_limit_413(self):
        cases = [
            ("negative length", ["Content-Length: -1"], b"", 400),
            ("length not a number", ["Content-Length: abc"], b"", 400),
            ("length in exponent form", ["Content-Length: 1e3"], b"", 400),
            ("two different lengths", ["Content-Length: 5", "Content-Length: 6"], b"hello", 400),
            ("length beyond any memory", ["Content-Length: 99999999999999999999"], b"", 413),
            ("declared one byte above", ["Content-Length: {}".format(BODY_LIMIT + 1)], b"", 413),
            ("chunk size not hexadecimal", ["Transfer-Encoding: chunked"], b"zz\r\nab\r\n", 400),
            ("negative chunk size", ["Transfer-Encoding: chunked"], b"-5\r\nhello\r\n", 400),
            ("empty chunk size", ["Transfer-Encoding: chunked"], b"\r\nhello\r\n", 400),
            ("chunk longer than its size", ["Transfer-Encoding: chunked"],
             b"5\r\nhello!!\r\n0\r\n\r\n", 400),
            ("chunks above the limit", ["Transfer-Encoding: chunked"],
             chunked(*[b"x" * MIB] * 9), 413),
            ("length cut short by the client", ["Content-Length: 10"], b"short", 400),
        ]
        for name, headers, body, status in cases:
            with self.subTest(name):
                got, reply = self.post(headers, body)
                self.assertEqual(got, status, reply)
                self.assertEqual(self.last_request()["replyStatus"], status)
        # Still serving, and what it took is whole.
        for name, headers, body, size in [
                ("chunked", ["Transfer-Encoding: chunked"], chunked(b"hel", b"lo"), 5),
                ("exactly the limit", ["Content-Length: {}".format(BODY_LIMIT)],
                 b"y" * BODY_LIMIT, BODY_LIMIT)]:
            with self.subTest(name):
                got, _ = self.post(headers, body)
                self.assertEqual(got, 404)
                self.assertEqual(self.last_request()["bodySize"], size)

    def test_the_upload_route_has_its_own_cap(self):
        upload = "/zidorazavud/file/new/"
        got, _ = self.post(["Content-Length: {}".format(BODY_LIMIT + MIB), "Authorization: x"],
                           b"z" * (BODY_LIMIT + MIB), upload, self.tls)
        self.assertEqual(got, 401)  # read whole, then refused for its token
        self.assertEqual(self.last_request()["bodySize"], BODY_LIMIT + MIB)
        got, _ = self.post(["Content-Length: {}".format(UPLOAD_LIMIT + 1)], b"", upload, self.tls)
        self.assertEqual(got, 413)

    def test_byte_source_parameters_are_checked(self):
        cases = [("size=-5", 400, None), ("size=x", 400, None), ("size=3&seed=y", 400, None),
                 ("size=%2B3", 400, None), ("size=3&seed=1", 200, 3), ("", 200, 0)]
        for query, status, size in cases:
            with self.subTest(query):
                head = ("GET /__devserver/bytes?{} HTTP/1.1\r\nHost: localhost\r\n"
                        "Connection: close\r\n".format(query))
                got, body = raw_exchange(self.http, head)
                self.assertEqual(got, status, body)
                if size is not None:
                    self.assertEqual(len(body), size)


class HttpDnsProjectTest(unittest.TestCase):
    """Host queries are answered only for a known project with its own token."""

    @classmethod
    def setUpClass(cls):
        cls._tmp = tempfile.TemporaryDirectory()
        cls.server = Started(os.path.join(cls._tmp.name, "state"), "--roles", "httpdns")
        cls.tls = ssl.create_default_context(cafile=cls.server.ready["ca"])
        with open(os.path.join(HERE, "..", "..", "..", "share", "environments.json")) as f:
            cls.settings = json.load(f)["settings"]

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls._tmp.cleanup()

    def status(self, project, token):
        connection = http.client.HTTPSConnection(
            "localhost", self.server.ready["ports"]["https"], context=self.tls, timeout=30)
        try:
            connection.request("GET", "/v2/?domain=a.example.test",
                               headers={"AUTH-PROJECT": project, "AUTH-TOKEN": token})
            response = connection.getresponse()
            response.read()
            return response.status
        finally:
            connection.close()

    def test_the_account_library_project_needs_its_own_token(self):
        tolv = self.settings["tolv/httpdns/token"]
        client = self.settings["service/httpdns/token"]
        cases = [
            ("tolv with its token", "tolv", tolv, 200),
            ("tolv with the client's token", "tolv", client, 403),
            ("tolv without a token", "tolv", "", 403),
            ("the client's project with the tolv token", "w89", tolv, 403),
            ("an unknown project", "tolv2", tolv, 403),
        ]
        for name, project, token, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.status(project, token), expected)


class RequestLogTest(unittest.TestCase):
    def test_holds_the_latest_records_within_its_count_and_bytes(self):
        def record(body_size):
            return {"path": "/p", "query": "", "headers": ["Host: x"], "body": "b" * body_size}

        log = server.RequestLog(size=5, budget=10 * MIB)
        for _ in range(30):
            log.add(record(3 * MIB))
        kept = log.all()
        self.assertEqual([r["id"] for r in kept], [28, 29, 30])
        for _ in range(8):
            log.add(record(10))
        self.assertEqual([r["id"] for r in log.all()], [34, 35, 36, 37, 38])
        log.clear()
        log.add(record(9 * MIB))
        self.assertEqual(len(log.all()), 1)


if __name__ == "__main__":
    unittest.main()
