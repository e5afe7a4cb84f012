#!/usr/bin/python3
"""A real SMTP server on loopback for the e-mail tests (aiosmtpd).

    serwer_smtp.py FOLDER [--login] [--tls CERT KEY]

Prints the port it listens on, then serves until its standard input closes.
--login offers AUTH LOGIN/PLAIN and refuses mail without it (over a plain
connection too); --tls offers STARTTLS. Every message received is written to
FOLDER as N.json: sender, recipients, decoded subject, the headers present,
the attachments (name, size, content in hex), the login used and whether the
connection was encrypted. FOLDER/polaczenia holds one line per EHLO/HELO.
"""
import email
import email.policy
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

folder = sys.argv[1]
login = "--login" in sys.argv
tls = None
if "--tls" in sys.argv:
    i = sys.argv.index("--tls")
    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(sys.argv[i + 1], sys.argv[i + 2])


def autoryzuj(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == b"jan" and auth_data.password == "tajne hasło".encode()
    return AuthResult(success=ok, auth_data=auth_data)


class Obsluga:
    licznik = 0

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        with open(os.path.join(folder, "polaczenia"), "a") as f:
            f.write("ehlo\n")
        return responses

    async def handle_DATA(self, server, session, envelope):
        Obsluga.licznik += 1
        m = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        zal = []
        for cz in m.iter_attachments():
            dane = cz.get_payload(decode=True)
            zal.append([cz.get_filename(), len(dane), dane.hex()])
        body = m.get_body(preferencelist=("plain",))
        dane = {
            "od": envelope.mail_from,
            "do": envelope.rcpt_tos,
            "temat": str(m["Subject"]),
            "surowy_temat": envelope.original_content.split(b"\r\nSubject: ", 1)[1].split(b"\r\n")[0].decode("ascii", "replace"),
            "naglowki": list(m.keys()),
            "nadawca": str(m["From"]),
            "tresc": body.get_content() if body else "",
            "zalaczniki": zal,
            "login": session.auth_data.login.decode() if session.auth_data else None,
            "tls": bool(session.ssl),
        }
        with open(os.path.join(folder, "%d.json" % Obsluga.licznik), "w") as f:
            json.dump(dane, f, ensure_ascii=False)
        return "250 OK"


s = socket.socket()
s.bind(("127.0.0.1", 0))
port = s.getsockname()[1]
s.close()
kw = {}
if login:
    kw.update(authenticator=autoryzuj, auth_required=True, auth_require_tls=False)
if tls:
    kw.update(tls_context=tls)
c = Controller(Obsluga(), hostname="127.0.0.1", port=port, **kw)
c.start()
print(port, flush=True)
sys.stdin.read()
c.stop()
