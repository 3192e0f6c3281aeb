#!/usr/bin/python3
# A real FTPS server for tests: Debian's vsftpd on 127.0.0.1, with a configuration, a certificate
# authority and a server certificate of its own, all in the work folder given. TLS is required for
# the login and for every data connection; anonymous users log in (any password) and may upload
# into the root folder's subfolders. Data connections are passive, on ports of a range picked
# here. The control port is printed on the first line of standard output once the server takes
# connections. vsftpd writes every command and reply to <work>/vsftpd.log. The server (its whole
# process group) ends with this script: on SIGTERM, or by itself after its lifetime.
#
#   <work>/ca.pem     the authority that signed the server's certificate (for the client to trust)
import argparse
import os
import random
import signal
import socket
import subprocess
import sys
import time

from OpenSSL import crypto


def new_key():
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    return key


def new_certificate(common_name, key, issuer, extensions, expired=False):
    """A certificate for `key` valid from a minute ago for a day (expired: from two days ago
    until yesterday); `issuer` is None for a self-signed one. The extensions are made once the
    certificate exists, because the key identifiers are taken from it."""
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = common_name
    cert.set_serial_number(random.randrange(1, 2**62))
    cert.gmtime_adj_notBefore(-2 * 24 * 3600 if expired else -60)
    cert.gmtime_adj_notAfter(-24 * 3600 if expired else 24 * 3600)
    cert.set_issuer((issuer or cert).get_subject())
    cert.set_pubkey(key)
    cert.add_extensions(extensions(cert))
    return cert


def make_certificates(work, host="127.0.0.1", expired=False):
    """The authority (<work>/ca.pem) and the server's certificate and key (<work>/server.pem)
    for `host` (an IP address or a DNS name); expired: the server's certificate has run out."""
    ca_key = new_key()
    ca = new_certificate("Test FTPS authority", ca_key, None, lambda ca: [
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"keyUsage", True, b"keyCertSign, cRLSign"),
        crypto.X509Extension(b"subjectKeyIdentifier", False, b"hash", subject=ca),
    ])
    ca.sign(ca_key, "sha256")

    key = new_key()
    san = ("IP:" if host.replace(".", "").isdigit() else "DNS:") + host
    cert = new_certificate(host, key, ca, lambda cert: [
        crypto.X509Extension(b"basicConstraints", True, b"CA:FALSE"),
        crypto.X509Extension(b"keyUsage", True, b"digitalSignature, keyEncipherment"),
        crypto.X509Extension(b"extendedKeyUsage", False, b"serverAuth"),
        crypto.X509Extension(b"subjectAltName", False, san.encode()),
        crypto.X509Extension(b"authorityKeyIdentifier", False, b"keyid", issuer=ca),
    ], expired)
    cert.sign(ca_key, "sha256")

    with open(os.path.join(work, "ca.pem"), "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, ca))
    server = os.path.join(work, "server.pem")
    with open(server, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    os.chmod(server, 0o600)
    return server


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def bindable(port):
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
            return True
        except OSError:
            return False


def passive_range(count=20):
    # Below the system's ephemeral ports, so that no connection of the machine takes them meanwhile.
    for _ in range(100):
        low = random.randrange(20000, 30000 - count)
        if all(bindable(p) for p in range(low, low + count)):
            return low, low + count - 1
    raise SystemExit("no free passive port range")


def write_config(work, root, port, certificate, low, high):
    empty = os.path.join(work, "empty")
    os.makedirs(empty, exist_ok=True)
    lines = {
        # one process in the foreground, listening on 127.0.0.1 only, as the user that started it
        "listen": "YES", "listen_ipv6": "NO", "listen_address": "127.0.0.1", "listen_port": str(port),
        "background": "NO", "run_as_launching_user": "YES", "secure_chroot_dir": empty,
        "seccomp_sandbox": "NO", "use_localtime": "NO",
        # anonymous uploads into the root's folders, with a password asked for
        "anonymous_enable": "YES", "local_enable": "NO", "no_anon_password": "NO",
        "write_enable": "YES", "anon_upload_enable": "YES", "anon_root": root,
        # TLS required for the login and for data
        "ssl_enable": "YES", "allow_anon_ssl": "YES", "force_anon_logins_ssl": "YES",
        "force_anon_data_ssl": "YES", "ssl_tlsv1": "NO", "ssl_sslv2": "NO", "ssl_sslv3": "NO",
        "rsa_cert_file": certificate, "rsa_private_key_file": certificate,
        # passive data connections on the range picked here
        "pasv_enable": "YES", "pasv_min_port": str(low), "pasv_max_port": str(high),
        # every command and reply in the log
        "log_ftp_protocol": "YES", "xferlog_enable": "YES", "xferlog_std_format": "NO",
        "vsftpd_log_file": os.path.join(work, "vsftpd.log"),
    }
    path = os.path.join(work, "vsftpd.conf")
    with open(path, "w") as f:
        for key, value in lines.items():
            f.write(key + "=" + value + "\n")
    os.chmod(path, 0o600)
    return path


def wait_until_listening(port, server, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if server.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def serve_on_free_port(launch, seconds, lifetime, cleanup=lambda: None):
    """Runs the server launch(port) starts on a port that was free a moment ago (another one when
    the port is taken before the server binds it), prints the port, and keeps the server until
    SIGTERM or the lifetime ends; then ends it and calls cleanup. 1 when no port could be had."""
    server = None

    # Runs as the SIGTERM handler, perhaps while the main line is inside server.wait(), which holds
    # a lock that a second server.wait() would wait for for ever: reap with the bare call instead.
    def stop(*_):
        if server is not None:
            try:
                os.killpg(server.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            try:
                os.waitpid(server.pid, 0)
            except ChildProcessError:
                pass
        cleanup()
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    for _ in range(5):
        port = free_port()
        server = launch(port)
        if wait_until_listening(port, server, seconds):
            break
        if server.poll() is None:
            os.killpg(server.pid, signal.SIGKILL)
        server.wait()
        server = None
    if server is None:
        return 1
    print(port, flush=True)
    try:
        server.wait(timeout=lifetime)
    except subprocess.TimeoutExpired:
        pass
    stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--vsftpd", default="/usr/sbin/vsftpd")
    parser.add_argument("--lifetime", type=float, default=300.0)
    args = parser.parse_args()

    certificate = make_certificates(args.work)
    low, high = passive_range()

    def launch(port):
        config = write_config(args.work, os.path.abspath(args.root), port, certificate, low, high)
        return subprocess.Popen([args.vsftpd, config], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)

    return serve_on_free_port(launch, 20, args.lifetime)


if __name__ == "__main__":
    sys.exit(main())
