#!/usr/bin/python3
# A real HTTP proxy for tests: Debian's squid on 127.0.0.1, unpacked by scripts/fetch-test-servers
# (not installed), with a configuration of its own in the work folder given. It serves 127.0.0.1
# only, caches nothing, passes plain requests (ftp:// URLs included, which it fetches itself) and
# tunnels CONNECT to any port (or refuses every CONNECT, --deny-connect). Its access log is <work>/access.log. The port is printed on the
# first line of standard output once the proxy takes connections. The proxy ends with this script:
# on SIGTERM, or by itself after its lifetime.
import argparse
import glob
import os
import pwd
import signal
import subprocess
import sys

from tls_ftp_test_server import library_environment, servers_folder
from vsftpd_test_server import free_port, wait_until_listening


def write_config(work, servers, port, deny_connect):
    errors = os.path.join(work, "errors")
    os.makedirs(errors, exist_ok=True)
    config = os.path.join(work, "squid.conf")
    with open(config, "w") as f:
        f.write("""http_port 127.0.0.1:{port}
acl here src 127.0.0.1
acl tunnel method CONNECT
{deny}http_access allow here
http_access deny all
cache deny all
cache_mem 8 MB
access_log stdio:{work}/access.log squid
cache_log {work}/cache.log
pid_filename {work}/squid.pid
coredump_dir {work}
logfile_rotate 0
shutdown_lifetime 0 seconds
netdb_filename none
pinger_enable off
icon_directory {work}
error_directory {errors}
mime_table {servers}/usr/share/squid/mime.conf
unlinkd_program {servers}/usr/lib/squid/unlinkd
""".format(port=port, work=work, errors=errors, servers=servers,
           deny="http_access deny tunnel\n" if deny_connect else ""))
        if os.getuid() == 0:
            # squid refuses to run as root.
            f.write("cache_effective_user nobody\n")
    return config


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--deny-connect", action="store_true", help="tunnels refused (403)")
    parser.add_argument("--lifetime", type=float, default=300.0)
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    if os.getuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(work, nobody.pw_uid, nobody.pw_gid)
    servers = servers_folder()
    # The shared memory segments are named after the service: one name per proxy.
    service = "qvtest%d" % os.getpid()
    server = None

    def stop(*_):
        if server is not None:
            try:
                os.killpg(server.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            server.wait()
        for segment in glob.glob("/dev/shm/%s-*" % service):
            try:
                os.remove(segment)
            except OSError:
                pass
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    for _ in range(5):
        port = free_port()
        config = write_config(work, servers, port, args.deny_connect)
        with open(os.path.join(work, "squid.out"), "wb") as out:
            server = subprocess.Popen([os.path.join(servers, "usr", "sbin", "squid"), "-N", "-n", service, "-f", config],
                                      stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                      env=library_environment(servers), start_new_session=True)
        if wait_until_listening(port, server, 30):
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
