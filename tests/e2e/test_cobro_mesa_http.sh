#!/usr/bin/env bash
# A table charged from the waiters' app with two payments, on the demo account: the program serves
# on 127.0.0.2 (DireccionServidorLAN) with a setting that starts its servers (UsarKVS). Table 5 is
# opened with F9, two product codes typed into it, and F9 twice goes back to the counter. Then curl
# posts "cobrar-mesa" with the demo waiter PEREZ's pair (his id read from the account's database),
# cash for part of the bill and a card for the rest, and posts the same body again, as an app that
# lost the first answer does: the second reply is the first. Checked from outside: one new sale in
# Ventas with its two items and two MovCaja rows, table 5 without an order; the cash-box closing
# window opened from its button lists the box with both movements once (e2e_cobro_mesa_caja.png),
# and the table picker shows table 5 free (e2e_cobro_mesa_http.png).
#   test_cobro_mesa_http.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

SERVIDOR_IP="127.0.0.2"
# The main window's "CERRAR CAJA" on the 1366 x 768 screen.
BOTON_CERRAR_CAJA="627 674"

consulta() { e2e_consulta "$1"; }

elegir_mesa() {
  e2e_activar "$principal"
  xdotool key F9
  selector="$(e2e_ventana '^Mesas$' 20)" || e2e_falla "F9 no abrió el selector de mesas"
  e2e_activar "$selector"
  if [ "$1" = 0 ]; then xdotool key F9; else e2e_teclear "$1"; fi
  e2e_esperar_cierre '^Mesas$' 10 || e2e_falla "el selector no se cerró al elegir la mesa $1"
}

# --- The cloud stand-in, and the settings: the servers on 127.0.0.2 ------------------------------
mkdir -p "$E2E_DATOS"
"$BUILD/tools/nube-local/nube-local" --puerto 0 --puerto-web 0 --datos "$E2E_TMP/nube" --semilla demo \
  --apuntar-config "$E2E_DATOS/config.json" >"$E2E_TMP/nube.log" 2>&1 &
E2E_PID_NUBE=$!
e2e_hasta 60 e2e_nube_lista || e2e_falla "nube-local no arrancó: $(cat "$E2E_TMP/nube.log")"
python3 - "$E2E_DATOS/config.json" "$SERVIDOR_IP" <<'PY'
import json, sys
ruta, ip = sys.argv[1:]
with open(ruta, encoding="utf-8") as f:
    c = json.load(f)
c["local"]["DireccionServidorLAN"] = ip
c.setdefault("demo", {})["UsarKVS"] = "T"
with open(ruta, "w", encoding="utf-8") as f:
    json.dump(c, f, ensure_ascii=False)
PY

MOSTROVA_SIN_NUBE_LOCAL=1 e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"
http_listo() { (exec 3<>"/dev/tcp/$SERVIDOR_IP/8000") 2>/dev/null; }
e2e_hasta 60 http_listo || e2e_falla "el servidor HTTP no atiende en $SERVIDOR_IP:8000"

# --- Table 5, opened at the till and left for the counter -----------------------------------------
[ "$(consulta 'SELECT count(*) FROM Pedidos WHERE iMesa = 5')" = 0 ] || e2e_falla "la cuenta nueva ya tiene la mesa 5"
marca="$(e2e_marca)"
elegir_mesa 5
e2e_esperar_log "$marca" "CambiarAMesa 5" 10 || e2e_falla "el selector no cambió a la mesa 5"
e2e_activar "$principal"
for par in "1:YERBA MATE 1 KG" "7:CAFE MOLIDO 500 G"; do
  marca="$(e2e_marca)"
  e2e_teclear "${par%%:*}"
  e2e_esperar_log "$marca" "Producto: ${par#*:}" 10 || e2e_falla "el código ${par%%:*} no agregó ${par#*:} en la mesa 5"
done
items="$(e2e_esperar_consulta "SELECT count(*) FROM PedidosItems WHERE idPedido = (SELECT id FROM Pedidos WHERE iMesa = 5)" 2 10)" ||
  e2e_falla "el pedido de la mesa 5 tiene $items ítems, no 2"
marca="$(e2e_marca)"
elegir_mesa 0
e2e_esperar_log "$marca" "CambiarAMesa 0" 10 || e2e_falla "el selector no volvió al mostrador"

# --- The charge over HTTP, and the same body again ------------------------------------------------
mozo="$(consulta "SELECT id FROM Vendedores WHERE sApellido = 'PEREZ'")"
codigo="$(consulta "SELECT sCodigoEmparejamiento FROM Vendedores WHERE sApellido = 'PEREZ'")"
[ -n "$mozo" ] && [ -n "$codigo" ] || e2e_falla "la demo no tiene al mozo PEREZ con su código"
total="$(consulta "SELECT printf('%.2f', TOTAL(rTotal)) FROM PedidosItems WHERE idPedido = (SELECT id FROM Pedidos WHERE iMesa = 5)")"
ventas_antes="$(consulta 'SELECT count(*) FROM Ventas')"
movimientos_antes="$(consulta 'SELECT count(*) FROM MovCaja')"
cuerpo="$(python3 - "$mozo" "$codigo" "$total" <<'PY'
import json, sys
mozo, codigo, total = sys.argv[1], sys.argv[2], float(sys.argv[3])
efectivo = round(total / 2, 2)
print(json.dumps({"param_idvendedor": mozo, "param_codigo": codigo, "mesa": 5, "total": total,
                  "pagos_detalle": [{"metodo": "efectivo", "monto": efectivo},
                                    {"metodo": "tarjeta", "monto": round(total - efectivo, 2),
                                     "referencia": "POS-0001", "tarjeta_nombre": "TARJETA DE CREDITO"}]}))
PY
)"
cobrar() { curl -sS --max-time 60 -H 'Content-Type: application/json' -d "$cuerpo" "http://$SERVIDOR_IP:8000/api/cobrar-mesa"; }
primera="$(cobrar)" || e2e_falla "cobrar-mesa no respondió"
case "$primera" in '{"ok":true,'*) ;; *) e2e_falla "cobrar-mesa no cobró la mesa 5: $primera" ;; esac
segunda="$(cobrar)" || e2e_falla "el reenvío de cobrar-mesa no respondió"
[ "$segunda" = "$primera" ] || e2e_falla "el reenvío no recibió la primera respuesta: $segunda"

[ "$(consulta 'SELECT count(*) FROM Ventas')" = $((ventas_antes + 1)) ] || e2e_falla "el cobro no guardó una sola venta"
venta="$(consulta "SELECT id FROM Ventas WHERE sOperadorCreacion = 'api'")"
[ -n "$venta" ] || e2e_falla "no está la venta del cobro"
[ "$(consulta "SELECT count(*) FROM VentasItems WHERE idVenta = '$venta'")" = 2 ] || e2e_falla "la venta no tiene sus dos ítems"
[ "$(consulta 'SELECT count(*) FROM MovCaja')" = $((movimientos_antes + 2)) ] || e2e_falla "el cobro no guardó dos movimientos"
pagos="$(consulta "SELECT group_concat(sCondPago, ' ') FROM (SELECT sCondPago FROM MovCaja WHERE idVenta = '$venta' ORDER BY sCondPago)")"
[ "$pagos" = "EFECTIVO TARJETA DE CREDITO" ] || e2e_falla "los movimientos del cobro son «$pagos»"
[ "$(consulta 'SELECT count(*) FROM Pedidos WHERE iMesa = 5')" = 0 ] || e2e_falla "la mesa 5 sigue con su pedido"

# --- The tables: table 5 free (the picker F9 opens shows every table's state) ----------------------
e2e_activar "$principal"
xdotool key F9
selector="$(e2e_ventana '^Mesas$' 20)" || e2e_falla "F9 no abrió el selector de mesas después del cobro"
e2e_activar "$selector"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_cobro_mesa_http
xdotool key F9
e2e_esperar_cierre '^Mesas$' 10 || e2e_falla "el selector no volvió al mostrador después del cobro"

# --- The cash-box closing lists the two movements once ----------------------------------------------
en_caja="$(consulta "SELECT count(*) FROM MovCaja WHERE idVenta = '$venta' AND idCaja = (SELECT id FROM Cajas WHERE fCierre IS NULL AND idPV = 1)")"
[ "$en_caja" = 2 ] || e2e_falla "la caja abierta tiene $en_caja movimientos del cobro, no 2"
# shellcheck disable=SC2086
xdotool mousemove --window "$principal" $BOTON_CERRAR_CAJA click 1
cierre="$(e2e_ventana '^Cerrar Caja$' 30)" || e2e_falla "CERRAR CAJA no abrió el cierre de caja"
e2e_activar "$cierre"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_cobro_mesa_caja
xdotool key Escape
e2e_esperar_cierre '^Cerrar Caja$' 20 || e2e_falla "el cierre de caja no se cerró con Escape"

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
