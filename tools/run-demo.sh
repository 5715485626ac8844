#!/usr/bin/env bash
# Starts the local stand-ins on free ports of 127.0.0.1 (the fake tax authority, then the cloud with
# the demo account, then the payment providers' APIs), points the "local" section of the settings
# file at them (on every run, so a new port never leaves a stale address behind), runs the
# program, and stops the stand-ins when the program ends.
#   MOSTROVA_PUERTO_NUBE / MOSTROVA_PUERTO_NUBE_WEB   fixed ports instead of free ones
#   MOSTROVA_PUERTO_AFIP                              a fixed port for the fake tax authority
#   MOSTROVA_SIN_NUBE_LOCAL=1                         use the cloud already named in config.json
#   MOSTROVA_SIN_AFIP_LOCAL=1                         use the tax-authority addresses already in
#                                                     config.json (no afip-local)
#   MOSTROVA_PUERTO_PAGOS                             a fixed port for the payment providers' APIs
#   MOSTROVA_SIN_PAGOS_LOCAL=1                        use the providers' addresses already in
#                                                     config.json (no pagos-local)
#   MOSTROVA_DEMORA_PAGO=MS                           how long after a payment is asked (a Yappy code
#                                                     shown, a Mercado Pago order) the demo pays it
#                                                     (pagos-local's --demora-pago, 4000)
#   MOSTROVA_PUERTO_CLOVER                            the demo Clover LAN terminal's port (12345 when
#                                                     free, else a free one); its address is printed
#   MOSTROVA_DEMO_FISCAL=MARCA                        a stand-in fiscal printer for the demo account
#     (epson, epson2g-serial, hasar, bematech, bixolon, fiscat on a pseudo-terminal; hasar2g, epson2g
#     on the network), with the demo's point of sale 1 a fiscal-printer one
#   MOSTROVA_DEMO_FE=homologacion|produccion          the demo's point of sale 1 an e-invoicing one,
#     with afip-local's certificate, against its homologation or its production services
#   MOSTROVA_DEMO_SERVICIOS=1                         the cloud's "demo-servicios" seed: the demo's
#     point of sale serves price-checker terminals on port 9101 (tools/nube-local/README.md)
#   MOSTROVA_DEMO_PANTALLA=1                          the demo's point of sale 1 shows a customer display,
#     which the settings window can open on a second monitor by itself
#   MOSTROVA_PEDIDO_WEB=ARCHIVO|demo|no               the web order the cloud's stand-in pushes once the
#     program's order connector logs in (default demo: a delivery of two demo products; it arrives
#     once "Recibir pedidos en este dispositivo" is on); no: none
#   MOSTROVA_NUBE_SMTP=URL                            the cloud's stand-in mails vouchers through this
#     SMTP server (smtp://[user:pass@]host:port); MOSTROVA_NUBE_REMITENTE=ADDRESS their sender
set -euo pipefail
build="${1:-build}"
fiscal="${MOSTROVA_DEMO_FISCAL:-}"
fe="${MOSTROVA_DEMO_FE:-}"
case "$fe" in
  "" | homologacion | produccion) ;;
  *)
    echo "MOSTROVA_DEMO_FE=$fe no es un modo de factura electrónica: homologacion o produccion" >&2
    exit 2
    ;;
esac
if [ -n "$fe" ] && [ -n "$fiscal" ]; then
  echo "MOSTROVA_DEMO_FE y MOSTROVA_DEMO_FISCAL no van juntos: el punto de venta es de un solo tipo" >&2
  exit 2
fi

# The brand's arguments of impresora-fiscal-local. The stand-in's own "epson2g" is the serial
# second generation; here that name goes to the network printer, as "hasar2g" does, so the serial
# one is "epson2g-serial".
argumentos_impresora=()
case "$fiscal" in
  "") ;;
  epson | hasar | bematech | bixolon | fiscat) argumentos_impresora=(--marca "$fiscal") ;;
  epson2g-serial) argumentos_impresora=(--marca epson2g) ;;
  hasar2g) argumentos_impresora=(--http hasar) ;;
  epson2g) argumentos_impresora=(--http epson) ;;
  *)
    echo "MOSTROVA_DEMO_FISCAL=$fiscal no es una impresora fiscal conocida: epson, epson2g-serial, hasar, bematech," \
      "bixolon, fiscat (serie) o hasar2g, epson2g (red)" >&2
    exit 2
    ;;
esac
# The cloud's stand-in serves an existing data file as it is, and an account keeps the point of
# sale it first downloaded, so the plain demo's folder stays a ticket point of sale for good. The
# demo with a fiscal printer therefore keeps a whole data folder of its own, made on its first run
# with a fiscal-printer point of sale. Against a cloud of one's own the folder is the usual one.
# The e-invoicing demo does the same, one folder for each mode.
if [ "${MOSTROVA_SIN_NUBE_LOCAL:-0}" != "1" ]; then
  if [ -n "$fiscal" ]; then
    export XDG_DATA_HOME="${XDG_DATA_HOME:-$HOME/.local/share}/mostrova-demo-fiscal"
  elif [ -n "$fe" ]; then
    export XDG_DATA_HOME="${XDG_DATA_HOME:-$HOME/.local/share}/mostrova-demo-fe-$fe"
  fi
fi
# The price checkers' demo keeps a data folder of its own too, for the same reason.
semilla=demo
if [ "${MOSTROVA_DEMO_SERVICIOS:-0}" = "1" ]; then
  semilla=demo-servicios
  [ "${MOSTROVA_SIN_NUBE_LOCAL:-0}" = "1" ] ||
    export XDG_DATA_HOME="${XDG_DATA_HOME:-$HOME/.local/share}/mostrova-demo-servicios"
fi
# So does the demo whose point of sale shows a customer display.
pantalla=()
if [ "${MOSTROVA_DEMO_PANTALLA:-0}" = "1" ]; then
  if [ -n "$fiscal$fe" ] || [ "$semilla" != demo ]; then
    echo "MOSTROVA_DEMO_PANTALLA va sola: no con MOSTROVA_DEMO_FISCAL, MOSTROVA_DEMO_FE ni MOSTROVA_DEMO_SERVICIOS" >&2
    exit 2
  fi
  pantalla=(--pantalla-cliente)
  [ "${MOSTROVA_SIN_NUBE_LOCAL:-0}" = "1" ] ||
    export XDG_DATA_HOME="${XDG_DATA_HOME:-$HOME/.local/share}/mostrova-demo-pantalla"
fi
datos="${XDG_DATA_HOME:-$HOME/.local/share}/Mostrova"
nube="$datos/nube-local"
afip="$datos/afip-local"
pagos="$datos/pagos-local"
impresora="$datos/impresora-fiscal-local"
mkdir -p "$nube"

pids=()
parar() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap parar EXIT

# Waits up to a minute for the stand-in's start line in its log: a loaded machine (a test run beside
# other builds) starts it slowly. One that ended shows its log and ends the run.
esperar_inicio() {
  local pid="$1" log="$2" linea="$3" nombre="$4"
  for _ in $(seq 600); do
    grep -q "$linea" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.1
  done
  grep -q "$linea" "$log" || { echo "$nombre did not start" >&2; exit 1; }
}

# The fake tax authority first: its data folder holds the point of sale's certificate and key,
# which the e-invoicing demo's seed reads, and its addresses replace the authority's real ones, so
# no run reaches the real services.
if [ "${MOSTROVA_SIN_AFIP_LOCAL:-0}" != "1" ]; then
  mkdir -p "$afip"
  "$build/tools/afip-local/afip-local" --puerto "${MOSTROVA_PUERTO_AFIP:-0}" --datos "$afip" \
    --apuntar-config "$datos/config.json" >"$afip/afip-local.log" 2>&1 &
  pids+=($!)
  esperar_inicio "${pids[-1]}" "$afip/afip-local.log" "^afip-local: http" afip-local
  echo "$(grep -m1 '^afip-local: http' "$afip/afip-local.log") (fake tax authority: see tools/afip-local/README.md)"
fi

if [ "${MOSTROVA_SIN_NUBE_LOCAL:-0}" != "1" ]; then
  tipo_pv=()
  [ -z "$fiscal" ] || tipo_pv=(--tipo-pv 2)
  if [ -n "$fe" ]; then
    tipo_pv=(--tipo-pv 3 --factura-electronica "$afip")
    [ "$fe" = homologacion ] || tipo_pv+=(--fe-produccion)
  fi
  pedido_web=()
  [ "${MOSTROVA_PEDIDO_WEB:-demo}" = no ] || pedido_web=(--pedido-web "${MOSTROVA_PEDIDO_WEB:-demo}")
  correo=()
  [ -z "${MOSTROVA_NUBE_SMTP:-}" ] || correo+=(--smtp "$MOSTROVA_NUBE_SMTP")
  [ -z "${MOSTROVA_NUBE_REMITENTE:-}" ] || correo+=(--remitente "$MOSTROVA_NUBE_REMITENTE")
  "$build/tools/nube-local/nube-local" --puerto "${MOSTROVA_PUERTO_NUBE:-0}" --puerto-web "${MOSTROVA_PUERTO_NUBE_WEB:-0}" \
    --datos "$nube" --semilla "$semilla" "${tipo_pv[@]}" "${pantalla[@]}" "${pedido_web[@]}" "${correo[@]}" --apuntar-config "$datos/config.json" >"$nube/nube-local.log" 2>&1 &
  pids+=($!)
  esperar_inicio "${pids[-1]}" "$nube/nube-local.log" "nube-local: API" nube-local
  sed -n 's/^nube-local: API \([^ ]*\).*/nube-local: \1 (demo account: see tools\/nube-local\/README.md)/p' "$nube/nube-local.log" | head -1
fi

# Started after the cloud's stand-in has written its addresses: both rewrite the same settings file.
if [ -n "$fiscal" ]; then
  mkdir -p "$impresora"
  # Every run's printer starts afresh (its counters too), and so does its journal.
  : >"$impresora/diario.jsonl"
  "$build/tools/impresora-fiscal-local/impresora-fiscal-local" "${argumentos_impresora[@]}" \
    --diario "$impresora/diario.jsonl" --apuntar-config "$datos/config.json" >"$impresora/impresora.log" 2>&1 &
  pids+=($!)
  esperar_inicio "${pids[-1]}" "$impresora/impresora.log" "^impresora-fiscal-local: " impresora-fiscal-local
  echo "$(grep -m1 '^impresora-fiscal-local: ' "$impresora/impresora.log") (journal: $impresora/diario.jsonl)"
fi

# The payment providers' APIs (Yappy, Payway, Unicobros, BIND QR, Mercado Pago and its Point
# terminals), after the cloud's stand-in for the same reason. With the demo account's Yappy wallet
# the payment window offers "Yappy", and a code shown is paid a few seconds later; with its BIND
# till "Bind (QR)", credited at the first poll; with its Mercado Pago token the Mercado Pago media
# are offered, the Point Plus/Smart one once a terminal is chosen in the settings window
# (tools/pagos-local/README.md).
if [ "${MOSTROVA_SIN_PAGOS_LOCAL:-0}" != "1" ]; then
  mkdir -p "$pagos"
  clover=()
  [ -z "${MOSTROVA_PUERTO_CLOVER:-}" ] || clover=(--clover-puerto "$MOSTROVA_PUERTO_CLOVER")
  "$build/tools/pagos-local/pagos-local" --puerto "${MOSTROVA_PUERTO_PAGOS:-0}" "${clover[@]}" \
    --demora-pago "${MOSTROVA_DEMORA_PAGO:-4000}" --apuntar-config "$datos/config.json" >"$pagos/pagos-local.log" 2>&1 &
  pids+=($!)
  esperar_inicio "${pids[-1]}" "$pagos/pagos-local.log" "^pagos-local: http" pagos-local
  echo "$(grep -m1 '^pagos-local: http' "$pagos/pagos-local.log") (payment providers: see tools/pagos-local/README.md)"
  # The demo Clover terminal on the LAN: its address is what the settings window's Clover host takes.
  sed -n 's/^pagos-local: clover \(.*\)/pagos-local: Clover LAN terminal \1 (settings window, Integraciones, Clover: host \1, its box ticked, F10)/p' \
    "$pagos/pagos-local.log" | head -1
  # Cashlogy: its cash machine, used once "Usar Cashlogy" is on.
  grep -m1 '^pagos-local: cashlogy' "$pagos/pagos-local.log" || true
fi

"$build/app/mostrova" "${@:2}"
