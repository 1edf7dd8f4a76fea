#!/usr/bin/python3
"""A local SMTP server for the mail tests: loopback only, STARTTLS required,
a log-on required, every accepted message kept in DIR/mail/N/ with its parts
decoded (what the client sent, as a mail program would read it).

    smtp-test-server.py DIR    (DIR holds cert.pem, key.pem and password)

Writes DIR/port once it listens. Recipients it answers specially:
    refused@...   refused at RCPT with 550
    drop@...      the connection is cut once the message is sent, before
                  the server answers it (a server going down mid-message)
"""
import asyncio
import email
import email.policy
import json
import os
import signal
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder = sys.argv[1]
user = "quarnel"
with open(os.path.join(folder, "password"), encoding="utf-8") as f:
    password = f.read().strip()


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user and \
        auth_data.password.decode() == password
    return AuthResult(success=ok, handled=False, auth_data=auth_data.login.decode() if ok else None)


class Keeper:
    count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refused@"):
            return f"550 5.1.1 <{address}>: Recipient address rejected: no such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 2.1.5 Ok"

    async def handle_DATA(self, server, session, envelope):
        if any(a.lower().startswith("drop@") for a in envelope.rcpt_tos):
            server.transport.abort()
            return "421 4.3.0 going down"
        Keeper.count += 1
        place = os.path.join(folder, "mail", str(Keeper.count))
        os.makedirs(os.path.join(place, "attachments"))
        raw = envelope.original_content or envelope.content
        with open(os.path.join(place, "message.eml"), "wb") as f:
            f.write(raw)
        message = email.message_from_bytes(raw, policy=email.policy.default)
        for part in message.walk():
            if part.is_multipart():
                continue
            name = part.get_filename()
            payload = part.get_payload(decode=True)
            if name:
                target = os.path.join(place, "attachments", os.path.basename(name))
            elif part.get_content_type() == "text/html":
                target = os.path.join(place, "body.html")
            else:
                target = os.path.join(place, "body.txt")
            with open(target, "wb") as f:
                f.write(payload)
        meta = {
            "tls": session.ssl is not None,
            "auth_user": session.auth_data if session.authenticated else None,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "subject": str(message["subject"]),
            "message_id": str(message["message-id"]),
        }
        with open(os.path.join(place, "meta.json"), "w", encoding="utf-8") as f:
            json.dump(meta, f)
        return f"250 2.0.0 Ok: queued as Q{Keeper.count}"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem"))
port = free_port()
controller = Controller(Keeper(), hostname="127.0.0.1", port=port, tls_context=context, require_starttls=True,
                        auth_required=True, auth_require_tls=True, authenticator=authenticator)
controller.start()
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(port))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
signal.sigwait({signal.SIGTERM, signal.SIGINT})
controller.stop()
