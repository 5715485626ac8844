# Shared steps of the end-to-end runs: the real program, started as `make run` starts it
# (tools/run-demo.sh: the cloud stand-in and the mostrova executable), on a temporary data folder,
# in a virtual X server, driven with xdotool as a person would drive it.
# Sourced by the runs; they set BUILD (the build folder) and call the functions below.
#
# The virtual screen is E2E_PANTALLA (width x height; 1366x768 by default, the most common
# counter screen) under the window manager E2E_GESTOR_VENTANAS ("openbox" by default, as a shop's
# desktop has one; "ninguno" runs the program on the bare X server). E2E_MONITORES=2 gives the
# display two monitors of E2E_PANTALLA side by side (the second one to the right).

set -euo pipefail

E2E_PANTALLA="${E2E_PANTALLA:-1366x768}"
E2E_GESTOR_VENTANAS="${E2E_GESTOR_VENTANAS:-openbox}"
E2E_MONITORES="${E2E_MONITORES:-1}"

# Runs may share the machine with other runs and the unit tests, so a step never waits a fixed
# time: it waits for the state it stands for (a window shown, the keyboard on a window, a log line,
# a row, a settled screen), bounded by a wall-clock time generous enough that a loaded machine
# makes a run slower, not wrong.

# Every bound a run gives is multiplied by E2E_HOLGURA (3 by default): a bound only decides how
# long a failing step takes to be reported, never whether a working one passes.
E2E_HOLGURA="${E2E_HOLGURA:-3}"
e2e_plazo() { echo $((SECONDS + $1 * E2E_HOLGURA)); }

# Runs the command until it succeeds, for up to the seconds given (wall clock); a status of 2 from
# it ends the wait at once.
e2e_hasta() {
  local segundos="$1" fin
  shift
  fin="$(e2e_plazo "$segundos")"
  local estado
  while :; do
    estado=0
    "$@" || estado=$?
    [ "$estado" = 0 ] && return 0
    # Status 2: what was waited for can no longer come (its process ended).
    [ "$estado" != 2 ] || return 1
    [ "$SECONDS" -lt "$fin" ] || return 1
    sleep 0.1
  done
}

e2e_falla() {
  echo "FALLA: $*" >&2
  if [ -n "${E2E_DATOS:-}" ]; then
    echo "--- log del programa ---" >&2
    tail -n 60 "$E2E_DATOS"/log/debug-*.log >&2 2>/dev/null || true
    echo "--- salida de run-demo ---" >&2
    tail -n 30 "$E2E_TMP/run-demo.out" >&2 2>/dev/null || true
    echo "--- salida del servidor X ---" >&2
    tail -n 15 "$E2E_TMP/xvfb.log" >&2 2>/dev/null || true
    echo "--- salida de nube-local ---" >&2
    tail -n 15 "$E2E_DATOS/nube-local/nube-local.log" "$E2E_TMP/nube.log" >&2 2>/dev/null || true
    echo "--- salida de afip-local ---" >&2
    tail -n 15 "$E2E_DATOS/afip-local/afip-local.log" >&2 2>/dev/null || true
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
  E2E_PID_X=""
  E2E_PROCESOS=()
  trap e2e_terminar EXIT
  export QT_QPA_PLATFORM=xcb
  unset QT_QPA_PLATFORMTHEME
  # The tax authority's clients refuse every host but loopback: no run reaches the real authority.
  export MOSTROVA_SOLO_LOOPBACK=1
  # With several runs starting and ending X servers at once, a display number just given up by one
  # run and taken by the next has been seen to leave the new server out of a client's reach. Each
  # run therefore takes a display of its own at random among high numbers, which the desktop's and
  # the first-free choice of other X servers leave alone; a number in use (the server refuses it)
  # or a server no client reaches is replaced by another, before anything of the run has started.
  local intento
  for intento in 1 2 3 4 5; do
    e2e_iniciar_x && e2e_iniciar_gestor && return 0
    echo "e2e: el servidor X $DISPLAY no atendió (intento $intento), se arranca otro" >&2
    [ -z "$E2E_PID_GESTOR" ] || { kill "$E2E_PID_GESTOR" 2>/dev/null || true; wait "$E2E_PID_GESTOR" 2>/dev/null || true; }
    E2E_PID_GESTOR=""
    kill "$E2E_PID_X" 2>/dev/null || true
    wait "$E2E_PID_X" 2>/dev/null || true
  done
  e2e_falla "no arrancó un servidor X que atienda: $(cat "$E2E_TMP/xvfb.log" "$E2E_TMP/gestor.log" 2>/dev/null || true)"
}

# A virtual X server on a display of this run (it writes the number once it is ready), waited for
# until a client can reach it.
e2e_iniciar_x() {
  : >"$E2E_TMP/display"
  export DISPLAY=":$((200 + RANDOM % 3800))"
  # -noreset: without a window manager the program is often the server's only client, and a
  # server that resets when its last client leaves refuses the next start's connection meanwhile.
  if [ "$E2E_MONITORES" = 2 ]; then
    e2e_iniciar_x_dos_monitores
    return
  fi
  Xvfb "$DISPLAY" -displayfd 4 -screen 0 "${E2E_PANTALLA}x24" -nolisten tcp -noreset 4>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PID_X=$!
  e2e_hasta 10 e2e_x_listo || return 1
  e2e_hasta 10 e2e_x_atiende
}

# Two monitors: Xvfb's screens (with or without Xinerama) reach Qt as one screen, so the X server
# is Xorg's dummy driver with one framebuffer twice as wide, split into two RandR monitors.
e2e_iniciar_x_dos_monitores() {
  local ancho="${E2E_PANTALLA%x*}" alto="${E2E_PANTALLA#*x}"
  local total=$((ancho * 2))
  cat >"$E2E_TMP/xorg.conf" <<XORG
Section "Device"
  Identifier "video"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "${total}x${alto}" 170.00 ${total} $((total + 68)) $((total + 168)) $((total + 268)) ${alto} $((alto + 3)) $((alto + 13)) $((alto + 32))
EndSection
Section "Screen"
  Identifier "pantalla"
  Device "video"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "${total}x${alto}"
    Virtual ${total} ${alto}
  EndSubSection
EndSection
XORG
  Xorg "$DISPLAY" -config "$E2E_TMP/xorg.conf" -displayfd 4 -nolisten tcp -noreset -logfile "$E2E_TMP/xorg.log" \
    4>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PID_X=$!
  e2e_hasta 20 e2e_x_listo || return 1
  e2e_hasta 10 e2e_x_atiende || return 1
  local salida
  salida="$(xrandr --listmonitors | awk 'NR == 2 { print $NF }')"
  xrandr --setmonitor izquierda "${ancho}/361x${alto}/203+0+0" "$salida" >>"$E2E_TMP/xvfb.log" 2>&1 &&
    xrandr --setmonitor derecha "${ancho}/361x${alto}/203+${ancho}+0" none >>"$E2E_TMP/xvfb.log" 2>&1
}
e2e_x_listo() {
  [ -s "$E2E_TMP/display" ] && return 0
  kill -0 "$E2E_PID_X" 2>/dev/null || return 2
  return 1
}
e2e_x_atiende() { xprop -root -display "$DISPLAY" >/dev/null 2>&1; }

# The window manager names itself on the root window once it has taken the screen; one that died
# ends the wait at once.
e2e_gestor_listo() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
  kill -0 "$E2E_PID_GESTOR" 2>/dev/null || return 2
  return 1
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
  e2e_hasta 10 e2e_gestor_listo && return 0
  # One that could not reach the display is tried again on a new server.
  grep -q "Failed to open the display" "$E2E_TMP/gestor.log" 2>/dev/null && return 1
  e2e_falla "el gestor de ventanas no arrancó: $(cat "$E2E_TMP/gestor.log")"
}

# A process of the run's own (a device or a peer it plays): ended with the run, before the program.
e2e_proceso_propio() { E2E_PROCESOS+=("$1"); }

e2e_terminar() {
  local pid
  for pid in "${E2E_PROCESOS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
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
  if [ -n "${E2E_PID_X:-}" ]; then
    kill "$E2E_PID_X" 2>/dev/null || true
    wait "$E2E_PID_X" 2>/dev/null || true
  fi
  [ -n "${E2E_CONSERVAR:-}" ] && echo "conservado: $E2E_TMP" >&2 || rm -rf "$E2E_TMP"
}

e2e_nube_lista() {
  grep -q "nube-local: API" "$E2E_TMP/nube.log" 2>/dev/null && return 0
  kill -0 "$E2E_PID_NUBE" 2>/dev/null || return 2
  return 1
}

# Starts the stand-in here, with one table answering the bytes of a file (RECURSO ARCHIVO), the
# settings pointed at it; the program is then started with MOSTROVA_SIN_NUBE_LOCAL=1 e2e_arrancar.
e2e_nube_con_respuesta() {
  mkdir -p "$E2E_DATOS"
  "$BUILD/tools/nube-local/nube-local" --puerto 0 --puerto-web 0 --datos "$E2E_TMP/nube" --semilla demo \
    --apuntar-config "$E2E_DATOS/config.json" --respuesta-tabla "$1=$2" >"$E2E_TMP/nube.log" 2>&1 &
  E2E_PID_NUBE=$!
  e2e_hasta 60 e2e_nube_lista && return 0
  e2e_falla "nube-local no arrancó: $(cat "$E2E_TMP/nube.log")"
}

# Starts `tools/run-demo.sh BUILD [arguments of the program]` and waits for the program's process.
# E2E_MARCA_ARRANQUE notes where the log stood before it.
e2e_arrancar() {
  E2E_MARCA_ARRANQUE="$(e2e_marca)"
  "$E2E_FUENTE/tools/run-demo.sh" "$BUILD" "$@" >"$E2E_TMP/run-demo.out" 2>&1 &
  E2E_PID_DEMO=$!
  E2E_PID_PROGRAMA=""
  # run-demo.sh first waits up to a minute for its stand-in of the cloud.
  local fin
  fin="$(e2e_plazo 60)"
  while :; do
    E2E_PID_PROGRAMA="$(pgrep -P "$E2E_PID_DEMO" -x mostrova || true)"
    [ -n "$E2E_PID_PROGRAMA" ] && break
    kill -0 "$E2E_PID_DEMO" 2>/dev/null || e2e_falla "run-demo.sh terminó antes de arrancar el programa"
    [ "$SECONDS" -lt "$fin" ] || e2e_falla "el programa no arrancó"
    sleep 0.1
  done
}

# The id of the visible window whose title matches the pattern, waiting up to the seconds given.
e2e_ventana() {
  local patron="$1" segundos="${2:-60}" id="" fin
  fin="$(e2e_plazo "$segundos")"
  while :; do
    id="$(xdotool search --onlyvisible --name "$patron" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$fin" ] || return 1
    sleep 0.1
  done
}

# Like e2e_ventana, for a second window of the same title: the first shown one whose id is not
# Excluida (a question titled as the window that asks it).
e2e_otra_ventana() {
  local patron="$1" excluida="$2" segundos="${3:-60}" w fin
  fin="$(e2e_plazo "$segundos")"
  while :; do
    for w in $(xdotool search --onlyvisible --name "$patron" 2>/dev/null || true); do
      [ "$w" != "$excluida" ] && { echo "$w"; return 0; }
    done
    kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$fin" ] || return 1
    sleep 0.1
  done
}

# True while the X keyboard focus is on the window (the top-level window holding the focus).
e2e_con_teclado() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }

# Gives the window the keyboard as a click on it would (through the window manager where there is
# one) and waits until the X server has put the focus on it: every key sent afterwards reaches it.
e2e_activar() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
  e2e_hasta 20 e2e_con_teclado "$1" || {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    e2e_hasta 20 e2e_con_teclado "$1"
  } || e2e_falla "la ventana $1 no tomó el teclado (lo tiene $(xdotool getwindowfocus 2>/dev/null || echo ninguna))"
}

# The window that has the keyboard: the active one where a window manager says which, else the
# X focus.
e2e_ventana_activa() { xdotool getactivewindow 2>/dev/null || xdotool getwindowfocus 2>/dev/null || true; }

# Whether the start has cleared the sale once the main window was shown (the clearing before it,
# while the window is built, does not count): the last step before the program waits for keys.
e2e_venta_lista() {
  e2e_log_desde "$E2E_MARCA_ARRANQUE" |
    awk '/Mainform Show/ { mostrada = 1 } mostrada && /BroadcastCustomerDisplay desde: Limpiar Form/ { lista = 1 } END { exit !lista }'
}

# After a login: waits for the main window and for the start's first clearing of the sale, after
# which the product field has the keyboard (the screen is ready for a product), then gives the
# window the keyboard. Sets E2E_PRINCIPAL to its id.
e2e_esperar_principal() {
  E2E_PRINCIPAL="$(e2e_ventana '^Mostrova [0-9]' "${1:-180}")" || e2e_falla "no apareció la ventana principal"
  e2e_hasta 60 e2e_venta_lista || e2e_falla "la venta no quedó lista después de abrir la ventana principal"
  e2e_activar "$E2E_PRINCIPAL"
}

# Types the login into the login window as a person does: the user field has the focus. A third
# argument names a screenshot of the login window taken before typing.
e2e_ingresar() {
  local usuario="$1" clave="$2" captura="${3:-}" id
  id="$(e2e_ventana '^Mostrova - Acceso$' 60)" || e2e_falla "no apareció la ventana de acceso"
  e2e_activar "$id"
  [ -z "$captura" ] || e2e_captura_quieta "$captura"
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

# The screen's pixels as one checksum (raw pixels: no dates of a file format in them).
e2e_huella_pantalla() { import -display "$DISPLAY" -window root rgb:- 2>/dev/null | md5sum; }

# Waits until the screen has stopped changing (two looks a moment apart see the same pixels): what
# the last step drew is on it. False when it still changes after the seconds given (5 by default).
e2e_pantalla_quieta() {
  local antes ahora fin
  fin="$(e2e_plazo "${1:-5}")"
  antes="$(e2e_huella_pantalla)"
  while [ "$SECONDS" -lt "$fin" ]; do
    sleep 0.2
    ahora="$(e2e_huella_pantalla)"
    [ "$ahora" = "$antes" ] && return 0
    antes="$ahora"
  done
  return 1
}
# The screenshot once the screen has stopped changing, so that it shows what the last step drew; a
# screen still changing after the bound is taken as it stands.
e2e_captura_quieta() {
  e2e_pantalla_quieta || true
  e2e_captura "$1"
}

# The screen differs from the fingerprint given (e2e_huella_pantalla taken before a step).
e2e_distinta() { [ "$(e2e_huella_pantalla)" != "$1" ]; }

# A click that changes the screen: the window, the point in it ("X Y"), and the failure's text;
# then a wait until the screen differs from before the click and has settled.
e2e_clic_que_cambia() {
  local antes
  antes="$(e2e_huella_pantalla)"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$1" $2 click 1
  e2e_hasta 10 e2e_distinta "$antes" || e2e_falla "$3"
  e2e_pantalla_quieta || true
}

e2e_programa_terminado() { ! kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null; }

# Sends a signal to the program and waits for it (and run-demo.sh) to end.
e2e_senal() {
  local senal="$1"
  kill -s "$senal" "$E2E_PID_PROGRAMA"
  e2e_hasta 30 e2e_programa_terminado ||
    e2e_falla "el programa sigue corriendo $((30 * E2E_HOLGURA)) s después de $senal"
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
  local marca="$1" patron="$2" segundos="${3:-20}" fin
  fin="$(e2e_plazo "$segundos")"
  while :; do
    # Read whole first: grep -q stops at the first match, which under pipefail fails the pipe.
    grep -qE "$patron" <<<"$(e2e_log_desde "$marca")" && return 0
    kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$fin" ] || return 1
    sleep 0.1
  done
}

# The stand-ins print the requests they answered a moment after answering them (pagos-local every
# 200 ms), so what the program already got may not be in their log yet: wait for the line.
e2e_en_archivo() { grep -q -- "$2" "$1"; }
e2e_esperar_en_archivo() { e2e_hasta "${3:-10}" e2e_en_archivo "$1" "$2"; }

# Waits until the log written after the mark shows the promotions pass that follows every change of
# a counter sale's lines (a timer runs it a moment after the change): the lines and totals on the
# screen are then the ones the next step works on.
e2e_esperar_promociones() { e2e_esperar_log "$1" "desde: Desde Aplicar Promociones" "${2:-10}"; }

# One value (or one row per line) of the account's encrypted database, read while the program runs.
e2e_consulta() { "$BUILD/tests/mostrova_consulta_base" "$E2E_DATOS/${E2E_CUENTA:-demo}" "$1"; }

# Waits up to the seconds given until the statement answers the value; prints the last answer.
# E2E_CONSULTA names another query function (another program's database).
e2e_esperar_consulta() {
  local sql="$1" valor="$2" segundos="${3:-20}" leido="" fin
  fin="$(e2e_plazo "$segundos")"
  while :; do
    leido="$("${E2E_CONSULTA:-e2e_consulta}" "$sql" 2>/dev/null || true)"
    [ "$leido" = "$valor" ] && { echo "$leido"; return 0; }
    [ "$SECONDS" -lt "$fin" ] || break
    sleep 0.1
  done
  echo "$leido"
  return 1
}

# Waits up to the seconds given until no visible window matches the title pattern.
e2e_sin_ventana() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
e2e_esperar_cierre() { e2e_hasta "${2:-20}" e2e_sin_ventana "$1"; }

# Types the text on the window that has the keyboard, then Return: on the sale screen Return
# searches at once, without the product field's timer.
e2e_teclear() {
  xdotool type --delay 40 "$1"
  xdotool key Return
}

# Adds products on the sale screen (the main window has the keyboard), each given as "CODE:NAME":
# the code typed, then a wait for the product's line and for the promotions applied after it.
e2e_agregar_productos() {
  local par marca
  for par in "$@"; do
    marca="$(e2e_marca)"
    e2e_teclear "${par%%:*}"
    e2e_esperar_log "$marca" "Producto: ${par#*:}" 10 || e2e_falla "el código ${par%%:*} no agregó ${par#*:}"
    e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del código ${par%%:*}"
  done
}

# The open box's counters of deleted lines, as "lines|total" (the clearing of a sale adds its lines
# and total to them).
E2E_SQL_ELIMINADAS="SELECT CAST(IFNULL(rCanVentasEliminadas,0) AS INTEGER) || '|' || printf('%.2f', IFNULL(rTotVentasEliminadas,0)) FROM Cajas WHERE fCierre IS NULL"
e2e_eliminadas() { e2e_consulta "$E2E_SQL_ELIMINADAS"; }

# The demo with a fiscal printer (MOSTROVA_DEMO_FISCAL): run-demo.sh keeps its data folder apart
# from the plain demo's, so the program's folder, the printer's journal and the reader of the
# database (which finds the folder's key the way the program does) point there. Call after
# e2e_iniciar.
e2e_demo_fiscal() {
  E2E_BASE_FISCAL="$XDG_DATA_HOME/mostrova-demo-fiscal"
  E2E_DATOS="$E2E_BASE_FISCAL/Mostrova"
  E2E_DIARIO_FISCAL="$E2E_DATOS/impresora-fiscal-local/diario.jsonl"
}
e2e_consulta_fiscal() { XDG_DATA_HOME="$E2E_BASE_FISCAL" e2e_consulta "$1"; }
e2e_esperar_consulta_fiscal() { XDG_DATA_HOME="$E2E_BASE_FISCAL" e2e_esperar_consulta "$@"; }

# The e-invoicing demo (MOSTROVA_DEMO_FE=homologacion|produccion, the mode given): run-demo.sh keeps
# one data folder for each mode, so the program's folder, the fake tax authority's output and the
# reader of the database point there. Call after e2e_iniciar.
e2e_demo_fe() {
  E2E_BASE_FE="$XDG_DATA_HOME/mostrova-demo-fe-$1"
  E2E_DATOS="$E2E_BASE_FE/Mostrova"
  E2E_AFIP="$E2E_DATOS/afip-local"
}
e2e_consulta_fe() { XDG_DATA_HOME="$E2E_BASE_FE" e2e_consulta "$1"; }
e2e_esperar_consulta_fe() { XDG_DATA_HOME="$E2E_BASE_FE" e2e_esperar_consulta "$@"; }

# A B invoice of point of sale 1 in the fake authority's own store (a plain SQLite file): CAE|due
# date of that number, or nothing when it issued none.
e2e_documento_afip() {
  python3 - "$E2E_AFIP/afip-local.db" "$1" <<'EOF'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
fila = db.execute("SELECT codautorizacion, fchvto FROM comprobantes WHERE ptovta = 1 AND cbtetipo = 6 "
                  "AND cbtenro = ? AND resultado = 'A'", (int(sys.argv[2]),)).fetchone()
print("|".join(fila) if fila else "")
EOF
}

# The menus the program has open: popup windows carry the application's name alone.
e2e_menus_abiertos() {
  local w
  for w in $(xdotool search --onlyvisible --class mostrova 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null || true)" = Mostrova ] && echo "$w"
  done
}
# Sets $menu to an open menu other than the ones given.
e2e_menu_nuevo() {
  local w
  for w in $(e2e_menus_abiertos); do
    case " $* " in *" $w "*) ;; *) menu="$w"; return 0 ;; esac
  done
  return 1
}

# The product list opened from the options menu (Ctrl+O) with the arrow keys: "Stock" is the menu's
# seventh live entry, "Listado de Productos" the eighth of Stock. $1 is the main window; E2E_LISTA is
# set to the list's window, active and settled.
e2e_abrir_listado_productos() {
  local opciones
  e2e_activar "$1"
  xdotool key --clearmodifiers ctrl+o
  menu=""
  e2e_hasta 10 e2e_menu_nuevo || e2e_falla "Ctrl+O no abrió el menú de opciones"
  opciones="$menu"
  xdotool key Down Down Down Down Down Down Down Right
  e2e_hasta 10 e2e_menu_nuevo "$opciones" || e2e_falla "el submenú Stock no se abrió"
  xdotool key Down Down Down Down Down Down Down Return
  E2E_LISTA="$(e2e_ventana '^Listado de Productos$' 30)" || e2e_falla "el menú no abrió el Listado de Productos"
  e2e_activar "$E2E_LISTA"
  e2e_pantalla_quieta || true
}

# F10 on the sale, the amount typed into the payment window as one cash line (Return), F10 to
# confirm, and the window closed. The payment window takes the keyboard by itself: what is typed
# goes to its amount field. E2E_MARCA_CONFIRMACION is the log's mark just before the confirming F10.
e2e_cobrar_en_efectivo() {
  local importe="$1" pago marca
  xdotool key F10
  pago="$(e2e_ventana '^Pagar$' 30)" || e2e_falla "F10 no abrió la ventana de pago"
  con_el_pago() { [ "$(e2e_ventana_activa)" = "$pago" ]; }
  e2e_hasta 10 con_el_pago ||
    e2e_falla "la ventana de pago no tiene el teclado (activa: $(e2e_ventana_activa), pago: $pago)"
  marca="$(e2e_marca)"
  xdotool type --delay 40 "$importe"
  xdotool key Return  # the cash line
  e2e_esperar_log "$marca" "Agregar Medio de Pago" 10 || e2e_falla "Return no agregó el pago en efectivo"
  E2E_MARCA_CONFIRMACION="$(e2e_marca)"
  xdotool key F10     # confirm
  e2e_esperar_cierre '^Pagar$' 20 || e2e_falla "la ventana de pago no se cerró"
}
