#!/usr/bin/env bash
# Starts a local cluster of room servers: a redis-server on a free loopback port (keeping nothing on
# disk) and N celloma-rooms processes on free ports sharing it. Prints the addresses; Ctrl-C stops
# them all. Desktops reach any of the servers with --rooms 127.0.0.1:PORT.
#   scripts/rooms-cluster.sh N        (BUILD_DIR: the build folder, build by default)
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-2}"
if ! [[ "$count" =~ ^[1-9][0-9]?$ ]]; then
  echo "usage: scripts/rooms-cluster.sh N   (1 to 99 room servers)" >&2
  exit 2
fi
rooms="${BUILD_DIR:-build}/host/rooms/celloma-rooms"
[ -x "$rooms" ] || { echo "no $rooms: build first (scripts/build.sh)" >&2; exit 1; }
command -v redis-server >/dev/null || { echo "redis-server is not installed (scripts/install-deps.sh)" >&2; exit 1; }

work="$(mktemp -d)"
pids=()
stop() {
  trap - INT TERM EXIT
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop INT TERM EXIT

# A free loopback port for Redis: the kernel's pick for a socket bound to port 0.
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
redis-server --port "$port" --bind 127.0.0.1 --save '' --appendonly no --dir "$work" >"$work/redis.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.05
done
echo "redis: 127.0.0.1:$port"

for i in $(seq "$count"); do
  "$rooms" --port 0 --redis "127.0.0.1:$port" >"$work/rooms$i.out" 2>"$work/rooms$i.err" &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q "listening on" "$work/rooms$i.out" 2>/dev/null && break
    sleep 0.05
  done
  address="$(sed -n 's/.*listening on \([0-9.:]*\).*/\1/p' "$work/rooms$i.out")"
  [ -n "$address" ] || { echo "room server $i did not start:" >&2; cat "$work/rooms$i.err" >&2; exit 1; }
  echo "rooms $i: $address"
done
echo "Ctrl-C stops them all."
wait
