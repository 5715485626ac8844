#!/usr/bin/env bash
# Starts the local stand-in of the cloud with the demo account on 127.0.0.1, points a fresh
# installation at it, runs the program, and stops the stand-in when the program ends.
set -euo pipefail
build="${1:-build}"
datos="${XDG_DATA_HOME:-$HOME/.local/share}/Mostrova"
nube="$datos/nube-local"
puerto="${MOSTROVA_PUERTO_NUBE:-3000}"
puerto_web="${MOSTROVA_PUERTO_NUBE_WEB:-3001}"
mkdir -p "$nube"

"$build/tools/nube-local/nube-local" --puerto "$puerto" --puerto-web "$puerto_web" --datos "$nube" --semilla demo \
  >"$nube/nube-local.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q "nube-local: API" "$nube/nube-local.log" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || { cat "$nube/nube-local.log" >&2; exit 1; }
  sleep 0.1
done
echo "nube-local: http://127.0.0.1:$puerto/api/ (demo account: see tools/nube-local/README.md)"

# A fresh installation (no settings file yet) is pointed at the stand-in.
if [ ! -f "$datos/config.json" ]; then
  cat >"$datos/config.json" <<JSON
{
  "local": {
    "UrlApiNube": "http://127.0.0.1:$puerto/api/",
    "UrlModelosNube": "http://127.0.0.1:$puerto/model/",
    "ServidorCorreo": "http://127.0.0.1:$puerto_web/"
  }
}
JSON
fi

"$build/app/mostrova" "${@:2}"
