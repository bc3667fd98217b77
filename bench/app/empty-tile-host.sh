# Sourced by the app benchmarks: starts, in "$work", a tile host that answers every tile with 404, so the map stays
# empty and, as tiles that do not exist, asks no more; sets $server to its process and $port to its port.
mkdir -p "$work/tiles"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/tiles" >"$work/server.out" 2>&1 &
server=$!
for _ in $(seq 50); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.out" | head -1)
    [[ -n "$port" ]] && break
    sleep 0.1
done
