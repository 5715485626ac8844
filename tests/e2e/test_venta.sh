#!/usr/bin/env bash
# A sale on the demo account, typed as a cashier types it: three product codes into the product
# field (the cola twice, which raises its line to 2), the yerba's quantity raised with the plus key
# of its line (its quantity field reached with Tab, then the Up arrow, the line's plus), the credit
# customer searched and picked (venta.png, with the promotions panel open), the customer list with
# a search typed (clientes.png), then the sale cleared with F4 and its confirmation. A second run
# with deletion reasons at the counter clears a sale through the reason picker. Each step is
# checked on what it wrote after it began (the log from a mark on) and on the account's database:
# the clearing adds the sale's lines and total to the open box's counters of deleted lines, which
# tell how many lines the screen held and what they came to; a product typed after the clearing and
# cleared again adds exactly its own line, so the counter was empty.
#   test_venta.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

entrar() {
  e2e_arrancar
  e2e_ingresar "admin@demo" "demo1234"
  e2e_esperar_principal 180
  principal="$E2E_PRINCIPAL"
}

# Types a code and checks in the log written after it that the line of that product was computed
# with that quantity, once the promotions pass after the change has run.
agregar() {
  local codigo="$1" producto="$2" cantidad="$3" marca
  marca="$(e2e_marca)"
  e2e_teclear "$codigo"
  e2e_esperar_log "$marca" "Producto: $producto" 10 || e2e_falla "el código $codigo no agregó $producto"
  e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del código $codigo"
  cantidad_en_log "$marca" "$producto" "$cantidad"
}

# The last quantity the log written after the mark gives the product's line (empty: none).
cantidad_leida() {
  e2e_log_desde "$1" | grep -A3 "Producto: $2\$" | sed -n 's/.*fCantidad: \([0-9.]*\)$/\1/p' | tail -1 || true
}
cantidad_en_log() {
  local leida
  leida="$(cantidad_leida "$1" "$2")"
  [ "$leida" = "$3" ] || e2e_falla "$2 tiene cantidad '$leida', no $3"
}

# Clears the sale with F4 and its confirmation; the box's counters of deleted lines must then read
# "lines|total" (cumulative over the run).
limpiar() {
  local esperado="$1" marca leido
  marca="$(e2e_marca)"
  e2e_activar "$principal"
  xdotool key F4
  pregunta="$(e2e_ventana '^Mostrova$' 10)" || e2e_falla "F4 no pidió confirmación ($2)"
  e2e_activar "$pregunta"
  xdotool key Return
  e2e_esperar_log "$marca" "LimpiarComponentes" 10 || e2e_falla "F4 no limpió la venta ($2)"
  leido="$(e2e_esperar_consulta "$E2E_SQL_ELIMINADAS" "$esperado" 10)" ||
    e2e_falla "la limpieza ($2) dejó en la caja $leido renglones|total eliminados, no $esperado"
}

# --- First run: a sale, a customer, the clearing ------------------------------------------------
entrar
# A new account has no box yet, or one that counts nothing.
case "$(e2e_eliminadas)" in "" | "0|0.00") ;; *) e2e_falla "la caja nueva ya cuenta renglones eliminados: $(e2e_eliminadas)" ;; esac
agregar 1 "YERBA MATE 1 KG" 1.0000
agregar 2 "AZUCAR 1 KG" 1.0000
agregar 11 "GASEOSA COLA 2.25 L" 1.0000
# The same code again raises the cola's line, it adds none.
agregar 11 "GASEOSA COLA 2.25 L" 2.0000
# The plus key of the yerba's line: Tab goes on from the product field until the first line's
# quantity field has the keyboard, where Up is the line's plus (the fields before it take no Up).
# A field that takes no Up writes nothing, so each try waits a while for the raised quantity.
marca="$(e2e_marca)"
subio=""
yerba_en_dos() { [ "$(cantidad_leida "$marca" "YERBA MATE 1 KG")" = 2.0000 ]; }
for _ in $(seq 10); do
  xdotool key Tab
  xdotool key Up
  e2e_hasta 2 yerba_en_dos && { subio=1; break; }
done
[ -n "$subio" ] || e2e_falla "el más del renglón no subió ninguna cantidad"
e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del más del renglón"
cantidad_en_log "$marca" "YERBA MATE 1 KG" 2.0000
cantidad_en_log "$marca" "AZUCAR 1 KG" 1.0000
# The credit customer, from the customer search (F2).
# The field filters the customers as each key is typed, so Return picks the first match.
marca="$(e2e_marca)"
xdotool key F2
e2e_teclear "CUENTA"
e2e_esperar_log "$marca" "CambiaLista" 10 || e2e_falla "la elección del cliente no aplicó su lista de precios"
e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron con el cliente elegido"
xdotool key Escape
# The promotions panel opens with a click on the discounts caption of the totals.
xdotool mousemove --window "$principal" 60 630 click 1
e2e_captura_quieta venta
xdotool key F2
xdotool type --delay 40 "CLI"
e2e_captura_quieta clientes
xdotool key Escape
# F4 and its confirmation: three lines, the credit customer's 5 % added to each line's own
# percentage: the yerba 2 × 4,500 less 15 + 5 % (7,200), the sugar 1,300 less 5 % (1,235), the
# colas 2 × 2,800 less 50 % (the second free) + 5 % (2,520).
marca="$(e2e_marca)"
limpiar "3|10955.00" "la venta"
e2e_esperar_log "$marca" "CreaTitulo" 10 || e2e_falla "la limpieza no volvió a mostrar el cliente"
# The counter is empty: the sugar typed now and cleared adds its one line of 1,300 and nothing else.
agregar 2 "AZUCAR 1 KG" 1.0000
limpiar "4|12255.00" "el mostrador vacío"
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
agregar 1 "YERBA MATE 1 KG" 1.0000
agregar 7 "CAFE MOLIDO 500 G" 1.0000
marca="$(e2e_marca)"
xdotool key F4
pregunta="$(e2e_ventana '^Mostrova$' 10)" || e2e_falla "F4 no pidió confirmación"
e2e_activar "$pregunta"
xdotool key Return  # the confirmation
motivo="$(e2e_ventana 'Motivo' 10 || true)"
[ -n "$motivo" ] || e2e_falla "no se abrió la elección del motivo"
e2e_activar "$motivo"
xdotool key F10  # GUARDAR: the first reason
e2e_esperar_log "$marca" "Venta eliminada con motivo: 2 de 2 renglones registrados" 10 ||
  e2e_falla "la venta eliminada con motivo no registró sus dos renglones"
e2e_esperar_log "$marca" "LimpiarComponentes" 10 || e2e_falla "la venta eliminada con motivo no se limpió"
e2e_senal TERM

echo "1 passed, 0 failed"
