#!/usr/bin/python3
# Real FTPS servers for tests: Debian's proftpd (with mod_tls) or pure-ftpd on 127.0.0.1, unpacked
# by scripts/fetch-test-servers (not installed), with a configuration, a certificate authority and
# a server certificate of their own in the work folder given. TLS is required for the login and
# for every data connection; one user (user name and password given) logs in to the root folder
# and may upload into it. Data connections are passive, on ports of a range picked here. The
# control port is printed on the first line of standard output once the server takes
# connections. The server (its whole process group) ends with this script: on SIGTERM, or by
# itself after its lifetime.
#
#   <work>/ca.pem        the authority that signed the server's certificate (for the client to trust)
#   <work>/commands.log  proftpd: every command with its reply code ("PASS (hidden)"); pure-ftpd: the uploads
#
# Run as root, pure-ftpd gives the user the account "nobody" (it takes no root account), and the
# root folder then belongs to it; proftpd gives it the account of the process.
import argparse
import os
import pwd
import signal
import subprocess
import sys

from vsftpd_test_server import free_port, make_certificates, passive_range, wait_until_listening


def servers_folder():
    configured = os.environ.get("QV_TEST_SERVERS")
    if configured:
        return configured
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(cache, "quarvelin", "test-servers")


def library_environment(servers):
    env = dict(os.environ)
    env["LD_LIBRARY_PATH"] = os.path.join(servers, "usr", "lib", "x86_64-linux-gnu")
    return env


def account(kind):
    if os.getuid() == 0 and kind == "pure-ftpd":
        entry = pwd.getpwnam("nobody")
        return entry.pw_uid, entry.pw_gid
    return os.getuid(), os.getgid()


def hashed(password):
    return subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=password.encode(), check=True,
                          stdout=subprocess.PIPE).stdout.decode().strip()


def proftpd(args, servers, certificate, port, low, high):
    work = args.work
    uid, gid = account("proftpd")
    passwd = os.path.join(work, "passwd")
    with open(passwd, "w") as f:
        f.write("%s:%s:%d:%d::%s:/bin/sh\n" % (args.user, hashed(args.password), uid, gid, args.root))
    os.chmod(passwd, 0o600)
    locked = ""
    if args.locked:
        # Stores in this folder are refused: "550 ...: Permission denied".
        locked = "<Directory %s>\n  <Limit STOR>\n    DenyAll\n  </Limit>\n</Directory>\n" % os.path.join(
            args.root, args.locked)
    config = os.path.join(work, "proftpd.conf")
    with open(config, "w") as f:
        f.write("""ServerType standalone
Port {port}
DefaultAddress 127.0.0.1
SocketBindTight on
UseIPv6 off
ServerName "test"
PidFile {work}/proftpd.pid
ScoreboardFile {work}/proftpd.scoreboard
DelayTable none
WtmpLog off
UseReverseDNS off
RootLogin on
RequireValidShell off
AuthOrder mod_auth_file.c
AuthUserFile {passwd}
DefaultRoot ~
Umask 022
AllowOverwrite on
PassivePorts {low} {high}
SystemLog {work}/system.log
ExtendedLog {work}/commands.log ALL
ModulePath {modules}
ModuleControlsACLs insmod,rmmod allow user root
LoadModule mod_tls.c
TLSEngine on
TLSRequired on
TLSProtocol {protocol}
TLSRSACertificateFile {certificate}
TLSRSACertificateKeyFile {certificate}
TLSOptions NoSessionReuseRequired
TLSLog {work}/tls.log
{locked}""".format(port=port, work=work, passwd=passwd, low=low, high=high,
                   modules=os.path.join(servers, "usr", "lib", "proftpd"), protocol=args.tls_protocol,
                   certificate=certificate, locked=locked))
    os.chmod(config, 0o600)
    return [os.path.join(servers, "usr", "sbin", "proftpd"), "-n", "-q", "-c", config]


def pure_ftpd(args, servers, certificate, port, low, high):
    work = args.work
    uid, gid = account("pure-ftpd")
    for folder, names, files in os.walk(args.root):
        for name in [folder] + [os.path.join(folder, n) for n in names + files]:
            os.chown(name, uid, gid)
    pure_pw = os.path.join(servers, "usr", "bin", "pure-pw")
    passwd, database = os.path.join(work, "pureftpd.passwd"), os.path.join(work, "pureftpd.pdb")
    subprocess.run([pure_pw, "useradd", args.user, "-u", str(uid), "-g", str(gid), "-d", args.root, "-f", passwd],
                   input=(args.password + "\n" + args.password + "\n").encode(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([pure_pw, "mkdb", database, "-f", passwd], check=True, stdout=subprocess.DEVNULL)
    # -Y 2: TLS required for the login; -A: every user kept in its folder; -E: no anonymous logins.
    return [os.path.join(servers, "usr", "sbin", "pure-ftpd"), "-S", "127.0.0.1,%d" % port,
            "-l", "puredb:" + database, "-Y", "2", "-2", certificate, "-p", "%d:%d" % (low, high),
            "-A", "-E", "-O", "clf:" + os.path.join(work, "commands.log")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kind", choices=["proftpd", "pure-ftpd"], required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--user", default="drawings")
    parser.add_argument("--password", default="up-2024")
    parser.add_argument("--tls-protocol", default="TLSv1.2 TLSv1.3", help="proftpd's TLSProtocol")
    parser.add_argument("--certificate-host", default="127.0.0.1", help="the host the certificate names")
    parser.add_argument("--expired", action="store_true", help="the server's certificate has run out")
    parser.add_argument("--locked", default="", help="a folder of the root where stores are refused")
    parser.add_argument("--lifetime", type=float, default=300.0)
    args = parser.parse_args()
    args.root = os.path.abspath(args.root)
    args.work = os.path.abspath(args.work)

    servers = servers_folder()
    certificate = make_certificates(args.work, args.certificate_host, args.expired)
    low, high = passive_range()
    server = None

    def stop(*_):
        if server is not None:
            try:
                os.killpg(server.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            server.wait()
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    make = proftpd if args.kind == "proftpd" else pure_ftpd
    # A port free a moment ago may be taken before the server binds it: then another one.
    for _ in range(5):
        port = free_port()
        command = make(args, servers, certificate, port, low, high)
        with open(os.path.join(args.work, "server.out"), "wb") as out:
            server = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                      env=library_environment(servers), start_new_session=True)
        if wait_until_listening(port, server, 20):
            break
        if server.poll() is None:
            os.killpg(server.pid, signal.SIGKILL)
        server.wait()
        server = None
    if server is None:
        return 1
    print(port, flush=True)
    try:
        server.wait(timeout=args.lifetime)
    except subprocess.TimeoutExpired:
        pass
    stop()


if __name__ == "__main__":
    sys.exit(main())
