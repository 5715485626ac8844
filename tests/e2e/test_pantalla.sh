#!/usr/bin/env bash
# The sale screen on the common counter screen (1366 x 768) and on a large one (1920 x 1080), the
# real program under the window manager (openbox unless E2E_GESTOR_VENTANAS says otherwise):
# fourteen products without promotions (18,500.00 in all, below the seed's 20,000 threshold)
# typed into the product field as a cashier types them. The first window lies inside the screen
# with its frame and title bar, and its lines list shows at least six lines whole (counted on the
# screenshot, pantalla_*.png, by the delete button each whole line shows). A fifteenth product takes
# the sale past 20,000: every line shows its promotion chip and as many lines still show whole.
# Maximised with a double click on its title bar it shows more; closed and started again it opens
# maximised, the same size. Without a window manager the window is moved and sized instead, and
# opens again where it was left.
#   test_pantalla.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

# Runs of one colour on a screenshot, down any one column below the header: the most a column
# holds. "botones": runs of exactly a delete button's height (32 pixels) in the buttons' colour,
# one per whole sale line (a line the list cuts shows a shorter run, or none). "chips": runs of the
# promotion chip's pale green at least 12 pixels tall, one per line that shows its chip.
corridas() {
  python3 - "$1" "$2" <<'PY'
import subprocess, sys
datos = subprocess.run(["convert", sys.argv[1], "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
cabecera, _, resto = datos.partition(b"\n")
medidas, _, resto = resto.partition(b"\n")
_, _, pixeles = resto.partition(b"\n")
ancho, alto = map(int, medidas.split())
color, tolerancia, cuenta = {
    "botones": ((236, 117, 67), 12, lambda n: n == 32),
    "chips": ((0xE8, 0xF5, 0xE9), 3, lambda n: n >= 12),
}[sys.argv[2]]
# One byte per pixel, 1 where each channel lies within the tolerance of the colour: each channel
# through a table, the three joined as one big number, so that no Python loop visits a pixel.
def canal(k):
    tabla = bytes(1 if abs(v - color[k]) <= tolerancia else 0 for v in range(256))
    return int.from_bytes(pixeles[k::3].translate(tabla), "big")
mascara = (canal(0) & canal(1) & canal(2)).to_bytes(ancho * alto, "big")
mejor = 0
for x in range(ancho):
    # The column below the header; a run counts where a pixel of another colour ends it (a run
    # reaching the bottom edge is not ended, as a cut line is not whole).
    corridas = mascara[90 * ancho + x::ancho].split(b"\0")[:-1]
    mejor = max(mejor, sum(1 for c in corridas if cuenta(len(c))))
print(mejor)
PY
}
lineas_enteras() { corridas "$1" botones; }
chips_de_promocion() { corridas "$1" chips; }

# The client area of a window: "x y width height" on the screen.
cliente() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# The frame the window manager puts around a window: "left right top bottom" (0 0 0 0 without one).
marco() {
  local m
  m="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')"
  echo "${m:-0 0 0 0}"
}

maximizada() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }

entrar() {
  e2e_arrancar
  e2e_ingresar "admin@demo" "demo1234"
  e2e_esperar_principal 180
  principal="$E2E_PRINCIPAL"
}

# Types a product code and Return, as a cashier does, and waits for the log to show the line of
# the product it adds and the promotions pass that follows it.
agregar() {
  local marca
  marca="$(e2e_marca)"
  xdotool type --delay 40 "$1"
  xdotool key Return
  e2e_esperar_log "$marca" "Producto: " 20 || e2e_falla "el código $1 no agregó su renglón"
  e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del código $1"
}

# Takes the screenshot NOMBRE, each time the screen has settled, until the screen it shows passes
# the check (a function given the screenshot's file), for up to the seconds given: the list is
# drawn some time after the last line is added. The last screenshot stays for a reviewer.
captura_hasta() {
  local nombre="$1" segundos="$2" fin
  shift 2
  fin="$(e2e_plazo "$segundos")"
  while :; do
    e2e_pantalla_quieta || true
    e2e_captura "$nombre"
    "$@" "$(e2e_archivo_captura "$nombre")" && return 0
    [ "$SECONDS" -lt "$fin" ] || return 1
  done
}

pantalla() {
  local medida="$1" tope_maximizada="$2" ancho alto x y w h l r t b n c
  ancho="${medida%x*}"
  alto="${medida#*x}"
  E2E_PANTALLA="$medida"
  e2e_iniciar
  entrar
  read -r x y w h <<<"$(cliente "$principal")"
  read -r l r t b <<<"$(marco "$principal")"
  [ "$E2E_GESTOR_VENTANAS" = ninguno ] || [ "$t" -gt 0 ] || e2e_falla "$medida: la ventana no tiene barra de título"
  [ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ] && [ $((x + w + r)) -le "$ancho" ] && [ $((y + h + b)) -le "$alto" ] ||
    e2e_falla "$medida: la ventana ($x,$y ${w}x$h, marco $l $r $t $b) sale de la pantalla"

  for codigo in 2 3 4 6 8 13 14 15 17 18 22 23 24 36; do agregar "$codigo"; done
  seis_lineas() { [ "$(lineas_enteras "$1")" -ge 6 ]; }
  captura_hasta "pantalla_$medida" 20 seis_lineas || true
  n="$(lineas_enteras "$(e2e_archivo_captura "pantalla_$medida")")"
  [ "$n" -ge 6 ] || e2e_falla "$medida: la lista muestra $n renglones enteros, no seis"
  [ "$(chips_de_promocion "$(e2e_archivo_captura "pantalla_$medida")")" -eq 0 ] ||
    e2e_falla "$medida: hay chips de promoción por debajo de los 20.000"

  # Coffee (6,200) takes the sale past the seed's 20,000: the 5 % promotion reaches every line,
  # each shows its chip, and the list shows as many whole lines as before.
  agregar 7
  seis_con_chip() { [ "$(lineas_enteras "$1")" -ge 6 ] && [ "$(chips_de_promocion "$1")" -ge 6 ]; }
  captura_hasta "pantalla_${medida}_promocion" 30 seis_con_chip || true
  n="$(lineas_enteras "$(e2e_archivo_captura "pantalla_${medida}_promocion")")"
  [ "$n" -ge 6 ] || e2e_falla "$medida: con la promoción la lista muestra $n renglones enteros, no seis"
  c="$(chips_de_promocion "$(e2e_archivo_captura "pantalla_${medida}_promocion")")"
  [ "$c" -ge 6 ] || e2e_falla "$medida: con la promoción se ven $c chips, no seis"

  if [ "$E2E_GESTOR_VENTANAS" = ninguno ]; then
    # No title bar to double-click: the window is moved and sized, as a tool would.
    local previo
    previo="$(cliente "$principal")"
    xdotool windowmove "$principal" 30 20
    xdotool windowsize "$principal" $((ancho - 100)) $((alto - 60))
    # The program hears of the new place and size and redraws the window to it.
    cambio() { [ "$(cliente "$principal")" != "$previo" ]; }
    e2e_hasta 10 cambio || e2e_falla "$medida: la ventana no cambió de lugar ni de tamaño"
    e2e_pantalla_quieta || true
  else
    xdotool mousemove $((x + w / 2)) $((y - t / 2))
    xdotool click --repeat 2 --delay 80 1
    e2e_hasta 10 maximizada "$principal" || e2e_falla "$medida: el doble clic en la barra de título no maximizó la ventana"
    mas_lineas() { [ "$(lineas_enteras "$1")" -ge "$tope_maximizada" ]; }
    captura_hasta "pantalla_${medida}_maximizada" 20 mas_lineas || true
    n="$(lineas_enteras "$(e2e_archivo_captura "pantalla_${medida}_maximizada")")"
    [ "$n" -ge "$tope_maximizada" ] || e2e_falla "$medida: maximizada muestra $n renglones enteros, no $tope_maximizada"
  fi
  local antes
  antes="$(cliente "$principal")"
  e2e_senal TERM

  entrar
  if [ "$E2E_GESTOR_VENTANAS" != ninguno ]; then
    e2e_hasta 10 maximizada "$principal" || e2e_falla "$medida: la ventana no volvió maximizada"
  fi
  # The start puts the window back where it was once the sale is ready, which the window manager
  # then carries out.
  donde_estaba() { [ "$(cliente "$principal")" = "$antes" ]; }
  e2e_hasta 10 donde_estaba || e2e_falla "$medida: la ventana volvió en $(cliente "$principal"), no en $antes"
  e2e_senal TERM
  e2e_terminar
  trap - EXIT
}

pantalla 1366x768 6
pantalla 1920x1080 12

echo "1 passed, 0 failed"
