#!/usr/bin/env bash
# The fiscal closings of the main window against the stand-in's network printers, reached as a
# cashier reaches them, on the demo with a fiscal printer (MOSTROVA_DEMO_FISCAL: run-demo.sh starts
# the cloud's stand-in with a fiscal-printer point of sale and the printer's stand-in pointed at the
# account) on an empty data folder. On the JSON printer, the ☰ button's "Impresora Fiscal" ›
# "Cierre X" puts the X report in the printer's journal, and "CERRAR CAJA" with "Realizar Cierre
# Fiscal Z" ticked closes the box (read back from the account's encrypted database) and puts one Z
# report in the journal. The program ends on SIGTERM and takes the printer with it; started again
# on the Epson printer, "Probar Impresora Fiscal" sends the printer's test command and shows its
# answer. Screenshots e2e_cierre_x.png, e2e_cierre_z.png and e2e_prueba_fiscal.png.
#   test_cierres_fiscales.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

e2e_demo_fiscal
diario="$E2E_DIARIO_FISCAL"
consulta() { e2e_consulta_fiscal "$1"; }
esperar_consulta() { e2e_esperar_consulta_fiscal "$@"; }

# How many requests the printer executed under that name; for the JSON printer only those whose
# command carried exactly these members (a JSON object), when given.
ejecutados() {
  python3 - "$diario" "$1" "${2:-}" <<'EOF'
import json, sys
archivo, nombre, miembros = sys.argv[1:4]
n = 0
try:
    with open(archivo, encoding="utf-8") as f:
        for linea in f:
            try:
                e = json.loads(linea)
            except ValueError:
                continue  # a line still being written
            if e.get("nombre") != nombre or not e.get("ejecutado"):
                continue
            if miembros and json.loads(e["cuerpo"]).get(nombre) != json.loads(miembros):
                continue
            n += 1
except FileNotFoundError:
    pass
print(n)
EOF
}
ejecutados_son() { [ "$(ejecutados "$2" "${3:-}")" = "$1" ]; }
REPORTE_X='{"Reporte":"ReporteX"}'
REPORTE_Z='{"Reporte":"ReporteZ"}'

# One member of the "demo" section of the settings file.
ajuste_demo() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["demo"].get(sys.argv[2], ""))' \
    "$E2E_DATOS/config.json" "$1"
}

# Where things are on the 1366 x 768 screen, inside their windows: the ☰ button and "CERRAR CAJA"
# of the main window, the row of "Impresora Fiscal" in the ☰ menu, the closing's check box. A menu
# row is 22 pixels high.
BOTON_MENU="210 33"
BOTON_CERRAR_CAJA="627 674"
RENGLON_IMPRESORA_FISCAL="80 210"
CASILLA_CIERRE_Z="60 657"
ALTO_RENGLON=22

# Opens ☰ › "Impresora Fiscal" with the mouse and checks the submenu's rows (the test item shows only
# for the Epson printer); sets $submenu.
abrir_impresora_fiscal() {
  local renglones="$1" opciones alto
  e2e_activar "$E2E_PRINCIPAL"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$E2E_PRINCIPAL" $BOTON_MENU click 1
  menu=""
  e2e_hasta 10 e2e_menu_nuevo || e2e_falla "el botón ☰ no abrió el menú"
  opciones="$menu"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$opciones" $RENGLON_IMPRESORA_FISCAL click 1
  e2e_hasta 10 e2e_menu_nuevo "$opciones" || e2e_falla "el menú no abrió el submenú Impresora Fiscal"
  submenu="$menu"
  alto="$(xdotool getwindowgeometry "$submenu" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')"
  [ "$alto" = $((renglones * ALTO_RENGLON)) ] ||
    e2e_falla "el submenú Impresora Fiscal mide $alto píxeles, no los $renglones renglones esperados"
}
# Points at row N (from 0) of the open submenu, takes the screenshot named (if any) with the row
# lit, and clicks it.
elegir_renglon() {
  xdotool mousemove --window "$submenu" 60 $((ALTO_RENGLON / 2 + $1 * ALTO_RENGLON))
  [ -z "${2:-}" ] || e2e_captura_quieta "$2"
  xdotool click 1
}

# The closing's notice has the closing window's title: sets $aviso once the closing window has gone
# and another window of that title shows.
ventanas_cerrar_caja() { xdotool search --onlyvisible --name '^Cerrar Caja$' 2>/dev/null || true; }
aviso_del_cierre() {
  local ventanas
  ventanas="$(ventanas_cerrar_caja)"
  ! grep -qx "$cierre" <<<"$ventanas" || return 1
  aviso="$(head -1 <<<"$ventanas")"
  [ -n "$aviso" ]
}

# Whether nothing answers on the printer's address any more.
impresora_apagada() { ! (exec 3<>"/dev/tcp/${1%:*}/${1#*:}") 2>/dev/null; }

# --- The JSON printer ---------------------------------------------------------------------------
# A brand the demo does not know ends the run at once, before anything is started or written.
if MOSTROVA_DEMO_FISCAL=hasar-2g "$E2E_FUENTE/tools/run-demo.sh" "$BUILD" >"$E2E_TMP/marca.out" 2>&1; then
  e2e_falla "run-demo.sh aceptó la impresora fiscal hasar-2g"
fi
grep -q "MOSTROVA_DEMO_FISCAL=hasar-2g no es una impresora fiscal conocida" "$E2E_TMP/marca.out" ||
  e2e_falla "run-demo.sh no explicó por qué rechaza hasar-2g: $(cat "$E2E_TMP/marca.out")"
[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
MOSTROVA_DEMO_FISCAL=hasar2g e2e_arrancar
grep -q "^impresora-fiscal-local: HTTP 127.0.0.1:[0-9]* (journal: $diario)" "$E2E_TMP/run-demo.out" ||
  e2e_falla "run-demo.sh no anunció la impresora fiscal y su diario"
[ "$(ajuste_demo ProtocoloImpresora)" = "HASAR 2DA GEN HTTP" ] || e2e_falla "la cuenta no apunta a la impresora Hasar"
direccion_hasar="$(ajuste_demo IPImpresora)"
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
[ "$(consulta 'SELECT group_concat(itipo) FROM PuntosVenta')" = 2 ] ||
  e2e_falla "el punto de venta de la cuenta no es de impresora fiscal"

marca="$(e2e_marca)"
abrir_impresora_fiscal 3
elegir_renglon 0 e2e_cierre_x
e2e_hasta 20 ejecutados_son 1 CerrarJornadaFiscal "$REPORTE_X" ||
  e2e_falla "Cierre X no llegó a la impresora ($(ejecutados CerrarJornadaFiscal "$REPORTE_X") informes X)"
ejecutados_son 0 CerrarJornadaFiscal "$REPORTE_Z" || e2e_falla "Cierre X hizo también un cierre Z"
# A printer that did what it was asked leaves the operator nothing to read.
if e2e_log_desde "$marca" | grep "Mensaje mostrado"; then e2e_falla "Cierre X mostró un mensaje"; fi

# The demo account comes with a shift of its own already closed: the closing adds one to those.
cerradas_antes="$(consulta 'SELECT count(*) FROM Cajas WHERE fcierre IS NOT NULL')"
e2e_activar "$E2E_PRINCIPAL"
# shellcheck disable=SC2086
xdotool mousemove --window "$E2E_PRINCIPAL" $BOTON_CERRAR_CAJA click 1
cierre="$(e2e_ventana '^Cerrar Caja$' 30)" || e2e_falla "CERRAR CAJA no abrió el cierre de caja"
e2e_activar "$cierre"
e2e_pantalla_quieta || true
# shellcheck disable=SC2086
xdotool mousemove --window "$cierre" $CASILLA_CIERRE_Z click 1
e2e_captura_quieta e2e_cierre_z
marca="$(e2e_marca)"
xdotool key F10
pregunta="$(e2e_ventana '^Confirmación$' 20)" || e2e_falla "F10 no pidió confirmar el cierre de la caja"
e2e_activar "$pregunta"
xdotool key Return
e2e_esperar_log "$marca" "Mensaje mostrado: Cerrar Caja: La caja quedó cerrada" 30 ||
  e2e_falla "el cierre de la caja no avisó que quedó cerrada"
cerradas="$(esperar_consulta 'SELECT count(*) FROM Cajas WHERE fcierre IS NOT NULL' $((cerradas_antes + 1)) 20)" ||
  e2e_falla "la base tiene $cerradas cajas cerradas, no $((cerradas_antes + 1))"
e2e_hasta 20 ejecutados_son 1 CerrarJornadaFiscal "$REPORTE_Z" ||
  e2e_falla "el cierre de la caja hizo $(ejecutados CerrarJornadaFiscal "$REPORTE_Z") cierres Z, no 1"
if e2e_log_desde "$marca" | grep "Mensaje mostrado: Mostrova"; then e2e_falla "el cierre Z mostró un error"; fi
e2e_hasta 10 aviso_del_cierre || e2e_falla "no se ve el aviso del cierre de la caja, solo el cierre"
e2e_activar "$aviso"
xdotool key Return
e2e_esperar_cierre '^Cerrar Caja$' 10 || e2e_falla "el aviso del cierre de la caja no se cerró"

e2e_senal TERM
e2e_hasta 10 impresora_apagada "$direccion_hasar" || e2e_falla "la impresora Hasar siguió atendiendo después del programa"

# --- The Epson printer, on the same account -----------------------------------------------------
MOSTROVA_DEMO_FISCAL=epson2g e2e_arrancar
[ "$(ajuste_demo ProtocoloImpresora)" = "EPSON 2DA GEN HTTP" ] || e2e_falla "la cuenta no apunta a la impresora Epson"
direccion_epson="$(ajuste_demo IPImpresora)"
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
marca="$(e2e_marca)"
abrir_impresora_fiscal 4
elegir_renglon 3
e2e_hasta 20 ejecutados_son 1 020A || e2e_falla "Probar Impresora Fiscal no llegó a la impresora Epson"
e2e_esperar_log "$marca" "Mensaje mostrado: Mostrova: Impresora fiscal: Resultado exitoso" 20 ||
  e2e_falla "Probar Impresora Fiscal no mostró el resultado exitoso"
e2e_captura_quieta e2e_prueba_fiscal
resultado="$(e2e_ventana '^Mostrova$' 5)" || e2e_falla "no se ve el resultado de la prueba"
e2e_activar "$resultado"
xdotool key Return
e2e_esperar_cierre '^Mostrova$' 10 || e2e_falla "el resultado de la prueba no se cerró"
e2e_senal TERM
e2e_hasta 10 impresora_apagada "$direccion_epson" || e2e_falla "la impresora Epson siguió atendiendo después del programa"
grep -q "Finalization" <<<"$(e2e_log_desde "$E2E_MARCA_ARRANQUE")" || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
