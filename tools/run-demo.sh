#!/usr/bin/env bash
# Starts the local stand-in of the cloud with the demo account on a free port of 127.0.0.1, points
# the "local" section of the settings file at it (on every run, so a new port never leaves a stale
# address behind), runs the program, and stops the stand-in when the program ends.
#   MOSTROVA_PUERTO_NUBE / MOSTROVA_PUERTO_NUBE_WEB   fixed ports instead of free ones
#   MOSTROVA_SIN_NUBE_LOCAL=1                         use the cloud already named in config.json
set -euo pipefail
build="${1:-build}"
datos="${XDG_DATA_HOME:-$HOME/.local/share}/Mostrova"
nube="$datos/nube-local"
mkdir -p "$nube"

if [ "${MOSTROVA_SIN_NUBE_LOCAL:-0}" != "1" ]; then
  "$build/tools/nube-local/nube-local" --puerto "${MOSTROVA_PUERTO_NUBE:-0}" --puerto-web "${MOSTROVA_PUERTO_NUBE_WEB:-0}" \
    --datos "$nube" --semilla demo --apuntar-config "$datos/config.json" >"$nube/nube-local.log" 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
  # Up to a minute: a loaded machine (a test run beside other builds) starts it slowly.
  for _ in $(seq 600); do
    grep -q "nube-local: API" "$nube/nube-local.log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || { cat "$nube/nube-local.log" >&2; exit 1; }
    sleep 0.1
  done
  grep -q "nube-local: API" "$nube/nube-local.log" || { echo "nube-local did not start" >&2; exit 1; }
  sed -n 's/^nube-local: API \([^ ]*\).*/nube-local: \1 (demo account: see tools\/nube-local\/README.md)/p' "$nube/nube-local.log" | head -1
fi

"$build/app/mostrova" "${@:2}"
