#!/usr/bin/env python3
"""Figures of the running program against a hostile client, each beside the
same measure without the attack (not a test: it prints, it does not judge).

    bench/pageview/hostile_client_figures.py build/app/Zentrac [other/Zentrac ...]

For each program given it starts the program in a run root of its own
(guests permitted, its servers on a free loopback port, render workers set
by --workers) and prints:

  * fair rendering: a second client's p99 latency for its pages alone,
    then while one peer floods the render queue with 4096 x 4096 pages
    (goal: within 2x of alone);
  * guests: resident memory idle, then after 2,000 guest requests from 200
    peers (goal: under 300 MB);
  * chart data: the peak resident memory (VmHWM) idle, then after 12
    concurrent maximal chart requests (800 KB each, 100,000 series), and
    after 12 concurrent requests as large as the value budget takes
    (goal: under 300 MB).

Many peers are loopback addresses 127.x.y.z; every connection binds to the
address of the peer it stands for.
"""

import argparse
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

def free_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def request(port, peer, raw, timeout=300):
    """One raw HTTP exchange from the peer address; (status, seconds)."""
    started = time.monotonic()
    sock = socket.socket()
    sock.settimeout(timeout)
    try:
        sock.bind((peer, 0))
        sock.connect(("127.0.0.1", port))
        sock.sendall(raw)
        data = b""
        while True:
            chunk = sock.recv(65536)
            if not chunk:
                break
            data += chunk
    except OSError:
        return 0, time.monotonic() - started
    finally:
        sock.close()
    status = int(data[9:12]) if data.startswith(b"HTTP/1.1 ") else 0
    return status, time.monotonic() - started


def get(path):
    return ("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" % path).encode()


def post(path, body):
    head = "POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: %d\r\n\r\n" % (path, len(body))
    return head.encode() + body


def status_of(pid, field):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024.0  # MiB
    return 0.0


def make_run_root(program, home, port, workers):
    data = os.path.join(home, "data")
    config = os.path.join(home, "config", "Quorvel")
    os.makedirs(config)
    with open(os.path.join(config, "Zentrac.defaults"), "w") as defaults:
        defaults.write("# Quorvel defaults 1\n")
        defaults.write("i DRU_render_workers %d\n" % workers)
    # A first launch writes the default server preferences; guests are
    # then turned on in them.
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=data, XDG_CONFIG_HOME=os.path.join(home, "config"))
    first = subprocess.Popen([program, "--port", str(port)], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    wait_for_port(port)
    first.send_signal(signal.SIGINT)
    first.wait(60)
    preferences = None
    for root, _, files in os.walk(data):
        for name in files:
            if name == "server.zqidefinition":
                preferences = os.path.join(root, name)
    if preferences:
        with open(preferences, "rb") as f:
            text = f.read()
        # The text coder writes one key a line: the guest permission is
        # turned on.
        lines = text.split(b"\n")
        for at, line in enumerate(lines):
            if line.startswith(b"KOT_guest_requests"):
                lines[at] = line.replace(b"NO", b"YES")
        with open(preferences, "wb") as f:
            f.write(b"\n".join(lines))
    return env


def wait_for_port(port, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            socket.create_connection(("127.0.0.1", port), 1).close()
            return True
        except OSError:
            time.sleep(0.1)
    return False


def start(program, workers):
    home = tempfile.mkdtemp(prefix="hostile_figures_")
    port = free_port()
    env = make_run_root(program, home, port, workers)
    process = subprocess.Popen([program, "--port", str(port)], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    if not wait_for_port(port):
        process.kill()
        raise SystemExit("the program did not start")
    return process, port, home


def stop(process, home):
    process.send_signal(signal.SIGINT)
    try:
        process.wait(60)
    except subprocess.TimeoutExpired:
        process.kill()
    shutil.rmtree(home, ignore_errors=True)


def p99(samples):
    ordered = sorted(samples)
    return ordered[min(len(ordered) - 1, int(round(0.99 * (len(ordered) - 1))))]


def second_client(port, count, side):
    small = get("/direct?1&d&error&1&%d,%d" % (side, side))
    times = []
    statuses = {}
    for _ in range(count):
        status, seconds = request(port, "127.0.0.3", small)
        statuses[status] = statuses.get(status, 0) + 1
        times.append(seconds)
    return times, statuses


def fair_rendering(port, side):
    alone, alone_statuses = second_client(port, 100, side)
    big = get("/direct?1&d&error&1&4096,4096")
    flood_statuses = {}
    lock = threading.Lock()

    def flood_one():
        status, _ = request(port, "127.0.0.2", big)
        with lock:
            flood_statuses[status] = flood_statuses.get(status, 0) + 1

    flooding = [threading.Thread(target=flood_one) for _ in range(400)]
    for thread in flooding:
        thread.start()
    time.sleep(0.5)
    during, during_statuses = second_client(port, 100, side)
    for thread in flooding:
        thread.join()
    print("  fair rendering (%d x %d pages): second client p99 alone %.3f s (median %.3f), during the flood %.3f s "
          "(median %.3f): %.2fx (goal <= 2x); its replies alone %s, during %s; the flood's %s" %
          (side, side, p99(alone), statistics.median(alone), p99(during), statistics.median(during),
           p99(during) / p99(alone), alone_statuses, during_statuses, flood_statuses))


def guests(process, port):
    idle = status_of(process.pid, "VmRSS")
    guest = b"dru_version=1&image_maker=web&image_output_type=1007&image_width=800&image_height=600&operation=login"
    statuses = {}
    for i in range(2000):
        peer = "127.60.%d.%d" % (1 + (i % 200) // 250, 1 + (i % 200) % 250)
        status, _ = request(port, peer, post("/direct", guest))
        statuses[status] = statuses.get(status, 0) + 1
    time.sleep(1.0)
    after = status_of(process.pid, "VmRSS")
    print("  guests: resident %.1f MiB idle, %.1f MiB after 2,000 guest requests from 200 peers (goal < 300 MB); "
          "replies %s" % (idle, after, statuses))


CHART_BODIES = {
    # The attack: 800 KB, 100,000 series of one point.
    "maximal (800 KB, 100,000 series)": b"1&d&chart&1&640,480&chart_type=line&data_values=" + b"0%201%0A" * 100000,
    # The largest the value budget takes in series, and a long series as
    # large as the direct body cap takes.
    "at the budget (2,400 series)": b"1&d&chart&1&640,480&chart_type=line&data_values=" + b"0%201%0A" * 2400,
    "within the body cap (60,000 points)": b"1&d&chart&1&640,480&chart_type=line&data_values=" +
    b"%20".join(b"%d %d" % (i, i % 97) for i in range(60000)).replace(b" ", b"%20"),
}


def charts(process, port, name):
    idle = status_of(process.pid, "VmHWM")
    body = CHART_BODIES[name]
    statuses = {}
    lock = threading.Lock()

    def chart_one(n):
        status, _ = request(port, "127.70.0.%d" % (1 + n), post("/direct", body))
        with lock:
            statuses[status] = statuses.get(status, 0) + 1

    threads = [threading.Thread(target=chart_one, args=(n,)) for n in range(12)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    peak = status_of(process.pid, "VmHWM")
    print("  chart data: peak resident %.1f MiB idle, %.1f MiB after 12 concurrent chart requests %s "
          "(%d KB each; goal < 300 MB); replies %s" % (idle, peak, name, len(body) // 1024, statuses))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--only", choices=["fair", "guests", "charts"])
    parser.add_argument("--second-sides", type=int, nargs="+", default=[200, 1000],
                        help="the second client's page sides for the fair rendering figure")
    arguments = parser.parse_args()
    for program in arguments.programs:
        print(program)
        runs = [("fair", side) for side in arguments.second_sides] + [("guests", None)] + \
            [("charts", name) for name in CHART_BODIES]
        for figure, name in runs:
            if arguments.only and arguments.only != figure:
                continue
            process, port, home = start(program, arguments.workers)
            try:
                if figure == "fair":
                    fair_rendering(port, name)
                elif figure == "guests":
                    guests(process, port)
                else:
                    charts(process, port, name)
            finally:
                stop(process, home)
    return 0


if __name__ == "__main__":
    sys.exit(main())
