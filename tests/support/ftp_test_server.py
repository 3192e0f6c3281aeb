#!/usr/bin/python3
# A real FTP server for tests (Debian's python3-pyftpdlib), on 127.0.0.1 with a port of the
# system's choosing, printed on the first line of standard output once it listens. It serves one
# user in one folder, writes every command it receives (the command word only, never its
# argument) to a log file, and ends by itself after its lifetime.
#
#   --refuse-active        answers PORT and EPRT as a server does that sees another address (NAT)
#   --die-after-bytes N    the whole server goes away once an upload has brought N bytes
#   --tls                  offers AUTH TLS with a self-signed certificate made at start
import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(folder):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(0)
    cert.gmtime_adj_notAfter(3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.sign(key, "sha256")
    path = os.path.join(folder, "server.pem")
    with open(path, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--refuse-active", action="store_true")
    parser.add_argument("--die-after-bytes", type=int, default=-1)
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--lifetime", type=float, default=60.0)
    args = parser.parse_args()
    logging.basicConfig(level=logging.CRITICAL)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        base_handler, base_dtp = TLS_FTPHandler, TLS_DTPHandler
    else:
        base_handler, base_dtp = FTPHandler, DTPHandler

    log = open(args.log, "a", buffering=1)

    class Dtp(base_dtp):
        def handle_read(self):
            base_dtp.handle_read(self)
            if 0 <= args.die_after_bytes <= self.tot_bytes_received:
                os._exit(0)

        handle_read_event = handle_read

    class Handler(base_handler):
        def pre_process_command(self, line, cmd, arg):
            log.write(cmd + "\n")
            return base_handler.pre_process_command(self, line, cmd, arg)

        def ftp_PORT(self, line):
            if args.refuse_active:
                self.respond("501 Rejected data connection to foreign address.")
                return
            return base_handler.ftp_PORT(self, line)

        def ftp_EPRT(self, line):
            if args.refuse_active:
                self.respond("501 Rejected data connection to foreign address.")
                return
            return base_handler.ftp_EPRT(self, line)

    Handler.authorizer = authorizer
    Handler.dtp_handler = Dtp
    Handler.permit_foreign_addresses = False
    if args.tls:
        Handler.certfile = make_certificate(os.path.dirname(os.path.abspath(args.log)))

    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    sys.exit(main())
