#!/usr/bin/python3
"""The local platform server's certificates, files, ready line and shutdown."""

import ipaddress
import json
import os
import stat
import subprocess
import sys
import tempfile
import unittest

from cryptography import x509

DEVSERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "devserver.py")
READY_TIMEOUT = 30


class Started:
    """One devserver run on free ports with the given state folder."""

    def __init__(self, state_dir, *extra):
        self.process = subprocess.Popen(
            [sys.executable, DEVSERVER, "--state-dir", state_dir, "--https-port", "0",
             "--pinned-port", "0", "--http-port", "0", *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.ready = json.loads(self.process.stdout.readline())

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


if __name__ == "__main__":
    unittest.main()
