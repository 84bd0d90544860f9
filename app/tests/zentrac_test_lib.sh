# Shell helpers the launch tests of the real program share; sourced, not run.

# use_work_folder <prefix>: makes the test's own folder under /tmp in $work
# and clears $pid; at exit the program whose id $pid then holds (if any) is
# killed and the folder removed.
use_work_folder() {
  work=$(mktemp -d "/tmp/${1}_XXXXXX")
  pid=
  trap remove_work_folder EXIT
}
remove_work_folder() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}

# free_base: prints a base port whose whole channel range (at most 33 ports)
# is free now, on 127.0.0.1 and (where the machine has it) on ::1.
free_base() {
  python3 - <<'PY'
import random, socket
for _ in range(200):
    base = random.randrange(20000, 60000)
    held = []
    try:
        for port in range(base, base + 33):
            s = socket.socket()
            s.bind(("127.0.0.1", port))
            held.append(s)
            # The program listens on ::1 too (IPv6-only sockets).
            if socket.has_ipv6:
                try:
                    s6 = socket.socket(socket.AF_INET6)
                    s6.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
                    held.append(s6)
                    s6.bind(("::1", port))
                except OSError as e:
                    if e.errno != 99:  # no ::1 on this machine: nothing to check
                        raise
        print(base)
        break
    except OSError:
        pass
    finally:
        for s in held:
            s.close()
PY
}

# serving_port <output file> <pid>: waits for the program's "Serving" line
# and prints the IPv4 port it names; fails when the program ends first.
serving_port() {
  local out=$1 pid=$2
  for _ in $(seq 1 900); do
    if grep -q "^Serving Zentrac on " "$out"; then
      sed -n 's|^Serving Zentrac on http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$out" | head -1
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# outside_connections <pid>: prints each connection of the process that
# neither listens nor talks to this host (nothing when all stay local).
outside_connections() {
  python3 - "$1" <<'PY'
import os, sys
pid = sys.argv[1]
inodes = set()
for fd in os.listdir(f"/proc/{pid}/fd"):
    try:
        link = os.readlink(f"/proc/{pid}/fd/{fd}")
    except OSError:
        continue
    if link.startswith("socket:["):
        inodes.add(link[8:-1])
loopback = {"0100007F", "00000000000000000000000001000000", "0000000000000000FFFF00000100007F"}
for table in ("tcp", "tcp6", "udp", "udp6"):
    try:
        rows = open(f"/proc/{pid}/net/{table}").read().splitlines()[1:]
    except OSError:
        continue
    for row in rows:
        f = row.split()
        remote, state, inode = f[2], f[3], f[9]
        address = remote.split(":")[0]
        if inode not in inodes or state == "0A" or set(address) == {"0"}:
            continue
        if address not in loopback:
            print(table, remote)
PY
}
