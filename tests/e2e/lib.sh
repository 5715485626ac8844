# Shared steps of the end-to-end runs: the real program, started as `make run` starts it
# (tools/run-demo.sh: the cloud stand-in and the mostrova executable), on a temporary data folder,
# in a virtual X server, driven with xdotool as a person would drive it.
# Sourced by the runs; they set BUILD (the build folder) and call the functions below.
#
# The virtual screen is E2E_PANTALLA (width x height; 1366x768 by default, the most common
# counter screen) under the window manager E2E_GESTOR_VENTANAS ("openbox" by default, as a shop's
# desktop has one; "ninguno" runs the program on the bare X server).

set -euo pipefail

E2E_PANTALLA="${E2E_PANTALLA:-1366x768}"
E2E_GESTOR_VENTANAS="${E2E_GESTOR_VENTANAS:-openbox}"

e2e_falla() {
  echo "FALLA: $*" >&2
  if [ -n "${E2E_DATOS:-}" ]; then
    echo "--- log del programa ---" >&2
    tail -n 60 "$E2E_DATOS"/log/debug-*.log >&2 2>/dev/null || true
    echo "--- salida de run-demo ---" >&2
    tail -n 30 "$E2E_TMP/run-demo.out" >&2 2>/dev/null || true
  fi
  exit 1
}

# A fresh home, data folder and X server; everything is removed when the run ends.
e2e_iniciar() {
  E2E_TMP="$(mktemp -d /tmp/mostrova-e2e.XXXXXX)"
  export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/.local/share" XDG_RUNTIME_DIR="$E2E_TMP/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  E2E_DATOS="$XDG_DATA_HOME/Mostrova"
  E2E_PID_PROGRAMA=""
  E2E_PID_DEMO=""
  E2E_PID_NUBE=""
  E2E_PID_GESTOR=""
  Xvfb -displayfd 4 -screen 0 "${E2E_PANTALLA}x24" -nolisten tcp 4>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PID_X=$!
  trap e2e_terminar EXIT
  for _ in $(seq 100); do [ -s "$E2E_TMP/display" ] && break; sleep 0.1; done
  [ -s "$E2E_TMP/display" ] || e2e_falla "Xvfb no arrancó: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$(head -1 "$E2E_TMP/display")"
  export QT_QPA_PLATFORM=xcb
  unset QT_QPA_PLATFORMTHEME
  e2e_iniciar_gestor
}

# The window manager on the new X server, waited for until it has taken the screen (it names
# itself on the root window); nothing with "ninguno".
e2e_iniciar_gestor() {
  case "$E2E_GESTOR_VENTANAS" in
    ninguno) return 0 ;;
    openbox) openbox --sm-disable >"$E2E_TMP/gestor.log" 2>&1 & ;;
    *) e2e_falla "gestor de ventanas desconocido: $E2E_GESTOR_VENTANAS (openbox o ninguno)" ;;
  esac
  E2E_PID_GESTOR=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$E2E_PID_GESTOR" 2>/dev/null || break
    sleep 0.1
  done
  e2e_falla "el gestor de ventanas no arrancó: $(cat "$E2E_TMP/gestor.log")"
}

e2e_terminar() {
  if [ -n "$E2E_PID_DEMO" ] && kill -0 "$E2E_PID_DEMO" 2>/dev/null; then
    kill -KILL "$E2E_PID_PROGRAMA" 2>/dev/null || true
    kill -TERM "$E2E_PID_DEMO" 2>/dev/null || true
    wait "$E2E_PID_DEMO" 2>/dev/null || true
  fi
  if [ -n "$E2E_PID_NUBE" ]; then
    kill "$E2E_PID_NUBE" 2>/dev/null || true
    wait "$E2E_PID_NUBE" 2>/dev/null || true
  fi
  if [ -n "${E2E_PID_GESTOR:-}" ]; then
    kill "$E2E_PID_GESTOR" 2>/dev/null || true
    wait "$E2E_PID_GESTOR" 2>/dev/null || true
  fi
  kill "$E2E_PID_X" 2>/dev/null || true
  wait "$E2E_PID_X" 2>/dev/null || true
  [ -n "${E2E_CONSERVAR:-}" ] && echo "conservado: $E2E_TMP" >&2 || rm -rf "$E2E_TMP"
}

# Starts the stand-in here, with one table answering the bytes of a file (RECURSO ARCHIVO), the
# settings pointed at it; the program is then started with MOSTROVA_SIN_NUBE_LOCAL=1 e2e_arrancar.
e2e_nube_con_respuesta() {
  mkdir -p "$E2E_DATOS"
  "$BUILD/tools/nube-local/nube-local" --puerto 0 --puerto-web 0 --datos "$E2E_TMP/nube" --semilla demo \
    --apuntar-config "$E2E_DATOS/config.json" --respuesta-tabla "$1=$2" >"$E2E_TMP/nube.log" 2>&1 &
  E2E_PID_NUBE=$!
  for _ in $(seq 600); do
    grep -q "nube-local: API" "$E2E_TMP/nube.log" 2>/dev/null && return 0
    kill -0 "$E2E_PID_NUBE" 2>/dev/null || break
    sleep 0.1
  done
  e2e_falla "nube-local no arrancó: $(cat "$E2E_TMP/nube.log")"
}

# Starts `tools/run-demo.sh BUILD [arguments of the program]` and waits for the program's process.
e2e_arrancar() {
  "$E2E_FUENTE/tools/run-demo.sh" "$BUILD" "$@" >"$E2E_TMP/run-demo.out" 2>&1 &
  E2E_PID_DEMO=$!
  E2E_PID_PROGRAMA=""
  for _ in $(seq 300); do
    E2E_PID_PROGRAMA="$(pgrep -P "$E2E_PID_DEMO" -x mostrova || true)"
    [ -n "$E2E_PID_PROGRAMA" ] && break
    kill -0 "$E2E_PID_DEMO" 2>/dev/null || e2e_falla "run-demo.sh terminó antes de arrancar el programa"
    sleep 0.1
  done
  [ -n "$E2E_PID_PROGRAMA" ] || e2e_falla "el programa no arrancó"
}

# The id of the visible window whose title matches the pattern, waiting up to the seconds given.
e2e_ventana() {
  local patron="$1" segundos="${2:-60}" id=""
  for _ in $(seq $((segundos * 5))); do
    id="$(xdotool search --onlyvisible --name "$patron" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Types the login into the login window as a person does: the user field has the focus. A third
# argument names a screenshot of the login window taken before typing.
e2e_ingresar() {
  local usuario="$1" clave="$2" captura="${3:-}" id
  id="$(e2e_ventana '^Mostrova - Acceso$' 60)" || e2e_falla "no apareció la ventana de acceso"
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  sleep 0.5
  [ -z "$captura" ] || e2e_captura "$captura"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 30 "$usuario"
  xdotool key Tab
  xdotool type --delay 30 "$clave"
  xdotool key Return
}

# The file of the screenshot NOMBRE: BUILD/capturas/NOMBRE.png, with "_sin_gestor" before the
# extension in a run without a window manager, so that the two runs keep theirs apart.
e2e_archivo_captura() {
  local sufijo=""
  [ "$E2E_GESTOR_VENTANAS" = ninguno ] && sufijo="_sin_gestor"
  echo "$BUILD/capturas/$1$sufijo.png"
}

# Writes a screenshot of the whole screen into that file.
e2e_captura() {
  mkdir -p "$BUILD/capturas"
  import -display "$DISPLAY" -window root "$(e2e_archivo_captura "$1")"
}

# Sends a signal to the program and waits for it (and run-demo.sh) to end.
e2e_senal() {
  local senal="$1"
  kill -s "$senal" "$E2E_PID_PROGRAMA"
  for _ in $(seq 300); do
    kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null && e2e_falla "el programa sigue corriendo 30 s después de $senal"
  wait "$E2E_PID_DEMO" 2>/dev/null || true
  E2E_PID_DEMO=""
}

# --- The log and the database as state ------------------------------------------------------------
# A step is checked on what it wrote: e2e_marca notes where the program's log stands (its daily
# files in order, as one text), e2e_log_desde prints what was written after a mark.
e2e_log() { cat "$E2E_DATOS"/log/debug-*.log 2>/dev/null || true; }
e2e_marca() { e2e_log | wc -c; }
e2e_log_desde() { e2e_log | tail -c +$(($1 + 1)); }

# Waits up to the seconds given until the log written after the mark holds the pattern (grep -E).
e2e_esperar_log() {
  local marca="$1" patron="$2" segundos="${3:-20}"
  for _ in $(seq $((segundos * 5))); do
    # Read whole first: grep -q stops at the first match, which under pipefail fails the pipe.
    grep -qE "$patron" <<<"$(e2e_log_desde "$marca")" && return 0
    kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# One value (or one row per line) of the account's encrypted database, read while the program runs.
e2e_consulta() { "$BUILD/tests/mostrova_consulta_base" "$E2E_DATOS/${E2E_CUENTA:-demo}" "$1"; }

# Waits up to the seconds given until the statement answers the value; prints the last answer.
e2e_esperar_consulta() {
  local sql="$1" valor="$2" segundos="${3:-20}" leido=""
  for _ in $(seq $((segundos * 5))); do
    leido="$(e2e_consulta "$sql" 2>/dev/null || true)"
    [ "$leido" = "$valor" ] && { echo "$leido"; return 0; }
    sleep 0.2
  done
  echo "$leido"
  return 1
}

# Waits up to the seconds given until no visible window matches the title pattern.
e2e_esperar_cierre() {
  local patron="$1" segundos="${2:-20}"
  for _ in $(seq $((segundos * 5))); do
    xdotool search --onlyvisible --name "$patron" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}

# The open box's counters of deleted lines, as "lines|total" (the clearing of a sale adds its lines
# and total to them).
E2E_SQL_ELIMINADAS="SELECT CAST(IFNULL(rCanVentasEliminadas,0) AS INTEGER) || '|' || printf('%.2f', IFNULL(rTotVentasEliminadas,0)) FROM Cajas WHERE fCierre IS NULL"
e2e_eliminadas() { e2e_consulta "$E2E_SQL_ELIMINADAS"; }
