#!/usr/bin/env bash
# The counter actions on the demo account as a cashier uses them. A serial barcode scanner (a
# pseudo-terminal made here with python3's pty, its master written by this run) and the ticket
# printer (a network printer on a loopback address of its own, in the network list, with the drawer
# pulse on) are set in the account's settings while the program is stopped. On the second start the
# scanner's code of the coffee lands on the sale screen, F1 sells 150 under the department
# "VARIOS", both are charged in cash and read back from VentasItems, and Alt+F2 makes the printer
# receive the drawer pulse ESC p 0 25 250. Screenshot e2e_mostrador.png: the two lines before the
# charge.
#   test_mostrador.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

ESCANER_NOMBRE="$E2E_TMP/escaner.nombre"
ESCANER_ENTRADA="$E2E_TMP/escaner.entrada"
IMPRESORA_DIR="$E2E_TMP/impresora"

entrar() {
  e2e_arrancar
  e2e_ingresar "admin@demo" "demo1234"
  e2e_esperar_principal 180
  principal="$E2E_PRINCIPAL"
}

# --- A first start makes the account's settings; the program then stops ---
entrar
e2e_senal TERM
[ -s "$E2E_DATOS/config.json" ] || e2e_falla "el primer arranque no dejó config.json"

# --- The scanner: a pseudo-terminal whose master writes what arrives on a named pipe ---
mkfifo "$ESCANER_ENTRADA"
python3 - "$ESCANER_NOMBRE" "$ESCANER_ENTRADA" >"$E2E_TMP/escaner.log" 2>&1 <<'PY' &
import os, pty, select, sys, time, tty
ruta_nombre, ruta_entrada = sys.argv[1], sys.argv[2]
maestro, esclavo = pty.openpty()
# The slave stays open here, so the master never reads a hang-up between two opens of the port;
# raw, so nothing written before the program sets the line is echoed back or translated.
tty.setraw(esclavo)
with open(ruta_nombre + ".tmp", "w") as f:
    f.write(os.ttyname(esclavo) + "\n")
os.rename(ruta_nombre + ".tmp", ruta_nombre)
entrada = os.open(ruta_entrada, os.O_RDONLY | os.O_NONBLOCK)
while True:
    listos, _, _ = select.select([maestro, entrada], [], [], 1)
    if maestro in listos:
        try:
            os.read(maestro, 4096)
        except OSError:
            pass
    if entrada in listos:
        datos = os.read(entrada, 4096)
        if datos:
            os.write(maestro, datos)
        else:  # the writer closed: wait for the next one
            os.close(entrada)
            time.sleep(0.05)
            entrada = os.open(ruta_entrada, os.O_RDONLY | os.O_NONBLOCK)
PY
e2e_proceso_propio $!
con_archivo() { [ -s "$1" ]; }
e2e_hasta 10 con_archivo "$ESCANER_NOMBRE" || e2e_falla "el escáner no abrió su terminal: $(cat "$E2E_TMP/escaner.log")"
terminal="$(head -1 "$ESCANER_NOMBRE")"
escanear() { printf '%s\r\n' "$1" >"$ESCANER_ENTRADA"; }

# --- The ticket printer on the network ---
"$BUILD/tests/mostrova_impresora_red" "$IMPRESORA_DIR" >"$E2E_TMP/impresora.log" 2>&1 &
e2e_proceso_propio $!
impresora_lista() { grep -q "^impresora-red: " "$E2E_TMP/impresora.log"; }
e2e_hasta 10 impresora_lista || e2e_falla "la impresora de red no arrancó: $(cat "$E2E_TMP/impresora.log")"
impresora="$(sed -n 's/^impresora-red: //p' "$E2E_TMP/impresora.log" | head -1)"

python3 - "$E2E_DATOS/config.json" "$terminal" "$impresora" <<'PY'
import json, sys
ruta, terminal, impresora = sys.argv[1], sys.argv[2], sys.argv[3]
with open(ruta, encoding="utf-8") as f:
    d = json.load(f)
d["demo"].update({"UsarScannerSerial": "T", "PuertoScannerSerial": terminal, "Impresoras": impresora,
                  "Impresora": impresora, "AbrirCajonDeDinero": "T"})
with open(ruta, "w", encoding="utf-8") as f:
    json.dump(d, f, ensure_ascii=False)
PY

# --- The second start: the scanner reads, its code adds the coffee ---
entrar
e2e_esperar_log "$E2E_MARCA_ARRANQUE" "ActualizarIconoScanner: Estado - Activo" 30 ||
  e2e_falla "el escáner no quedó activo en $terminal"
ean="$(e2e_consulta "SELECT sean FROM Productos WHERE scodproducto = '7'")"
[ -n "$ean" ] || e2e_falla "el café de la demo no tiene código de barras"
marca="$(e2e_marca)"
escanear "$ean"
e2e_esperar_log "$marca" "Producto: CAFE MOLIDO 500 G" 20 || e2e_falla "el código $ean del escáner no agregó el café"
e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del código escaneado"

# --- F1: 150 under "VARIOS", the seed's one department ---
e2e_activar "$principal"
marca="$(e2e_marca)"
xdotool key F1
rubros="$(e2e_ventana '^Rubros$' 20)" || e2e_falla "F1 no abrió la ventana de rubros"
e2e_activar "$rubros"
xdotool type --delay 40 "150"
xdotool key Return
e2e_esperar_cierre '^Rubros$' 10 || e2e_falla "la ventana de rubros no aceptó el monto"
e2e_esperar_log "$marca" "Producto: VARIOS" 10 || e2e_falla "el rubro no agregó su renglón"
e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del rubro"
e2e_activar "$principal"
e2e_captura_quieta e2e_mostrador

# --- Charged in cash: both lines stored, the department at its amount ---
previas="$(e2e_consulta 'SELECT count(*) FROM Ventas')"
e2e_cobrar_en_efectivo 20000
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
venta="$(e2e_consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
items="$(e2e_consulta "SELECT group_concat(c, ';') FROM (SELECT P.scodproducto || '|' || printf('%g', I.rcantidad) || '|' || printf('%.2f', I.rpreciou) AS c FROM VentasItems I JOIN Productos P ON P.id = I.idproducto WHERE I.idventa = '$venta' ORDER BY P.scodproducto)")"
# The seed's cash promotion takes its 10 % off each line: the department's 150 and the coffee's 6,200.
[ "$items" = "3001|1|135.00;7|1|5580.00" ] || e2e_falla "la venta guardó '$items', no el rubro de 150 y el café con el 10 % del efectivo"

# --- Alt+F2: the ticket printer receives the drawer pulse ---
e2e_esperar_log "$marca" "LimpiarComponentes" 20 || e2e_falla "la venta cobrada no limpió la pantalla"
antes="$(compgen -G "$IMPRESORA_DIR/conexion-*.bin" | wc -l || true)"
e2e_activar "$principal"
xdotool key alt+F2
pulso() {
  local f
  for f in "$IMPRESORA_DIR"/conexion-*.bin; do
    [ -e "$f" ] || continue
    [ "$(od -An -tx1 "$f" | tr -d ' \n')" = 1b700019fa0d0a ] && return 0
  done
  return 1
}
e2e_hasta 30 pulso || e2e_falla "la impresora $impresora no recibió el pulso del cajón (antes $antes conexiones): $(for f in "$IMPRESORA_DIR"/conexion-*.bin; do od -An -tx1 "$f"; done 2>/dev/null)"

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
