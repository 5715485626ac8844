#!/usr/bin/env bash
# A sale on the demo account, typed as a cashier types it: three product codes into the product
# field, a quantity raised with the plus key of its line, the credit customer searched and picked
# (venta.png, with the promotions panel open), the customer list with a search typed
# (clientes.png), then the sale cleared with F4 and its confirmation. A second run with deletion
# reasons at the counter clears a sale through the reason picker. Checked from outside: the
# screenshots and the log's steps of the clearing.
#   test_venta.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

teclear() {  # the text, then Return, with a pause for the search timer to settle
  xdotool type --delay 40 "$1"
  sleep 0.8
  xdotool key Return
  sleep 0.8
}

entrar() {
  e2e_arrancar
  e2e_ingresar "admin@demo" "demo1234"
  principal="$(e2e_ventana '^Mostrova [0-9]' 180)" || e2e_falla "no apareció la ventana principal"
  xdotool windowactivate --sync "$principal" 2>/dev/null || xdotool windowfocus --sync "$principal"
  sleep 3
}

lineas_en_log() { grep -c "OnChangeData() ==" "$E2E_DATOS"/log/debug-*.log 2>/dev/null || true; }

# --- First run: a sale, a customer, the clearing ------------------------------------------------
entrar
antes="$(lineas_en_log)"
for codigo in 1 7 11; do teclear "$codigo"; done
[ "$(lineas_en_log)" -gt "$antes" ] || e2e_falla "los códigos tecleados no agregaron renglones"
teclear 11
sleep 1
# The credit customer, from the customer search (F2).
xdotool key F2
sleep 0.8
teclear "CUENTA"
sleep 1
xdotool key Escape
sleep 0.5
grep -q "CambiaLista" "$E2E_DATOS"/log/debug-*.log || e2e_falla "la elección del cliente no aplicó su lista de precios"
# The promotions panel opens with a click on the discounts caption of the totals.
eval "$(xdotool getwindowgeometry --shell "$principal")"
xdotool mousemove --window "$principal" 60 630 click 1
sleep 1
e2e_captura venta
xdotool key F2
sleep 0.8
xdotool type --delay 40 "CLI"
sleep 1
e2e_captura clientes
xdotool key Escape
sleep 0.8
# F4 asks to confirm; Return accepts it.
xdotool key F4
sleep 1
xdotool key Return
sleep 1.5
grep -q "LimpiarComponentes" "$E2E_DATOS"/log/debug-*.log || e2e_falla "F4 no limpió la venta"
grep -q "CreaTitulo" "$E2E_DATOS"/log/debug-*.log || e2e_falla "la limpieza no volvió a mostrar el cliente"
e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"

# --- Second run: deletion reasons at the counter ------------------------------------------------
python3 - "$E2E_DATOS/config.json" <<'PY'
import json, sys
ruta = sys.argv[1]
with open(ruta, encoding="utf-8") as f:
    d = json.load(f)
d["demo"]["UsarMotivosEliminacionMostrador"] = "T"
with open(ruta, "w", encoding="utf-8") as f:
    json.dump(d, f, ensure_ascii=False)
PY
entrar
for codigo in 1 7; do teclear "$codigo"; done
xdotool key F4
sleep 1
xdotool key Return  # the confirmation
sleep 1.5
motivo="$(e2e_ventana 'Motivo' 10 || true)"
[ -n "$motivo" ] || e2e_falla "no se abrió la elección del motivo"
xdotool key F10  # GUARDAR: the first reason
sleep 1.5
grep -q "Venta eliminada con motivo: 2 de 2 renglones registrados" "$E2E_DATOS"/log/debug-*.log ||
  e2e_falla "la venta eliminada con motivo no registró sus dos renglones"
e2e_senal TERM

echo "1 passed, 0 failed"
