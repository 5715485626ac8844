#!/usr/bin/env bash
# A sale charged in cash at an electronic-invoice point of sale, as a cashier charges it, on the
# e-invoicing demo in homologation (MOSTROVA_DEMO_FE=homologacion: run-demo.sh starts the fake tax
# authority afip-local, pointed at by the settings, and the cloud's stand-in with an e-invoicing
# point of sale signing with afip-local's certificate) on an empty data folder: two product codes
# typed, F10, the cash typed in the payment window, Return and F10. Checked from outside: the sale
# read back from the account's encrypted database is an FCB carrying the CAE, its due date and the
# number the fake issued (read from the fake's own store); config.json holds this fortnight's CAEA,
# which the first login fetched; afip-local's output shows the login, the service check, the last
# number and the CAE request. Screenshot cobro_fe_e2e.png. Then the fake's process is stopped and a
# second sale charged: it is stored under the CAEA (its point of sale 5, the CAEA as its code)
# without a question.
#   test_cobro_fe.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

e2e_demo_fe homologacion
consulta() { e2e_consulta_fe "$1"; }
esperar_consulta() { e2e_esperar_consulta_fe "$@"; }
salida_afip() { cat "$E2E_AFIP/afip-local.log" 2>/dev/null || true; }

# The fortnight's CAEA as config.json holds it: code|period (the settings of today's fortnight).
caea_configurado() {
  python3 - "$E2E_DATOS/config.json" "$(date +%d)" <<'EOF'
import json, sys
def buscar(nodo, clave):
    if isinstance(nodo, dict):
        if clave in nodo:
            return nodo[clave]
        for v in nodo.values():
            r = buscar(v, clave)
            if r is not None:
                return r
    return None
cfg = json.load(open(sys.argv[1], encoding="utf-8"))
q = "1" if int(sys.argv[2]) <= 15 else "2"
print("%s|%s" % (buscar(cfg, "AFIPCAEA" + q + "Q") or "", buscar(cfg, "AFIPCAEA" + q + "QFECHA") or ""))
EOF
}

vender() {  # the product codes given, each waited for on the sale, then charged in cash
  e2e_agregar_productos "$@"
  e2e_activar "$principal"
  e2e_cobrar_en_efectivo 10000
}

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
MOSTROVA_DEMO_FE=homologacion e2e_arrancar
grep -qE "^afip-local: https://127\.0\.0\.1:[0-9]+ " "$E2E_TMP/run-demo.out" ||
  e2e_falla "run-demo.sh no anunció afip-local: $(cat "$E2E_TMP/run-demo.out")"
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

[ "$(consulta "SELECT iTipo || '|' || bFEEnProduccion || '|' || idPVCAEA FROM PuntosVenta WHERE idPV = 1")" = "3|F|5" ] ||
  e2e_falla "el punto de venta no es de factura electrónica en homologación: $(consulta 'SELECT * FROM PuntosVenta')"
# The account comes with its two pending sales ("PSP"), which the charges below leave alone, and
# with the demo's sales of the day; the charges are the sales stored after those.
[ "$(consulta "SELECT count(*) FROM Ventas WHERE idtipodoc = 'PSP'")" = 2 ] ||
  e2e_falla "la cuenta nueva no trae sus dos ventas pendientes: $(consulta 'SELECT idtipodoc, idnumdoc FROM Ventas')"
ultima="$(consulta 'SELECT IFNULL(MAX(rowid), 0) FROM Ventas')"
cobradas="SELECT count(*) FROM Ventas WHERE rowid > $ultima"

# --- The first sale: the fake authorises it ---
vender "7:CAFE MOLIDO 500 G" "8:TE EN SAQUITOS X 50"
marca="$E2E_MARCA_CONFIRMACION"
ventas="$(esperar_consulta "$cobradas" 1 60)" || e2e_falla "Ventas tiene $ventas ventas cobradas, no 1"
id="$(consulta "SELECT id FROM Ventas WHERE rowid > $ultima")"
fila="$(consulta "SELECT idtipodoc || '|' || idnumdoc || '|' || cae || '|' || caefchvto || '|' || idpvcaea FROM Ventas WHERE id = '$id'")"
IFS='|' read -r tipo numero cae vencimiento pvcaea <<<"$fila"
[ "$tipo" = FCB ] || e2e_falla "la venta al consumidor final es $tipo, no FCB ($fila)"
[[ "$cae" =~ ^[0-9]{14}$ ]] || e2e_falla "la venta no tiene un CAE de 14 dígitos: $fila"
[ "$pvcaea" = 0 ] || e2e_falla "la venta autorizada quedó bajo el CAEA: $fila"
[ "$(e2e_documento_afip "$numero")" = "$cae|$vencimiento" ] ||
  e2e_falla "la venta ($fila) no tiene el CAE, el vencimiento y el número que emitió afip-local ($(e2e_documento_afip "$numero"))"
salida_afip | grep -qE "FECAESolicitar 200 PtoVta 1, CbteTipo 6, CbteNro $numero: A CAE $cae" ||
  e2e_falla "afip-local no muestra el CAE $cae del número $numero: $(salida_afip | tail -5)"
for operacion in loginCms FEDummy FECompUltimoAutorizado FECAESolicitar; do
  salida_afip | grep -q "^$operacion \|$operacion 200" || e2e_falla "afip-local no muestra $operacion: $(salida_afip)"
done
[ "$(consulta "SELECT count(*) FROM VentasItems WHERE idventa = '$id'")" = 2 ] || e2e_falla "VentasItems no tiene los dos renglones"
# The first login fetched this fortnight's CAEA into the settings file.
IFS='|' read -r caea periodo <<<"$(caea_configurado)"
[[ "$caea" =~ ^[0-9]{14}$ ]] && [ "$periodo" = "$(date +%Y%m)" ] ||
  e2e_falla "config.json no tiene el CAEA de esta quincena: \"$caea\" del período \"$periodo\""
e2e_esperar_log "$marca" "LimpiarComponentes" 20 || e2e_falla "la venta cobrada no limpió la pantalla"
e2e_captura_quieta cobro_fe_e2e

# --- The authority gone: the second sale is numbered under the fortnight's CAEA, unasked ---
pid_afip="$(pgrep -P "$E2E_PID_DEMO" -x afip-local || true)"
[ -n "$pid_afip" ] || e2e_falla "no se encontró el proceso de afip-local"
kill "$pid_afip"
parado() { ! kill -0 "$pid_afip" 2>/dev/null; }
e2e_hasta 20 parado || e2e_falla "afip-local no terminó"
e2e_activar "$principal"
vender "7:CAFE MOLIDO 500 G"
marca="$E2E_MARCA_CONFIRMACION"
ventas="$(esperar_consulta "$cobradas" 2 90)" || e2e_falla "Ventas tiene $ventas ventas cobradas, no 2"
fila="$(consulta "SELECT idtipodoc || '|' || idnumdoc || '|' || cae || '|' || idpvcaea FROM Ventas WHERE id <> '$id' AND rowid > $ultima")"
IFS='|' read -r tipo numero cae pvcaea <<<"$fila"
[ "$tipo|$pvcaea|$cae" = "FCB|5|$caea" ] || e2e_falla "la venta sin ARCA no quedó bajo el CAEA $caea del punto 5: $fila"
[ "$numero" -ge 1 ] || e2e_falla "la venta bajo el CAEA no tiene número: $fila"
if grep -q "¿Desea guardar la venta como PSP?" <<<"$(e2e_log_desde "$marca")"; then
  e2e_falla "la venta sin ARCA preguntó por PSP aunque hay CAEA"
fi
e2e_esperar_log "$marca" "LimpiarComponentes" 20 || e2e_falla "la venta bajo el CAEA no limpió la pantalla"

e2e_senal TERM
grep -q "Finalization" <<<"$(e2e_log_desde "$E2E_MARCA_ARRANQUE")" || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
