#!/usr/bin/env bash
# The pending sales of an electronic-invoice point of sale converted from the pending-invoicing
# window, as an operator does it, on the e-invoicing demo in homologation (MOSTROVA_DEMO_FE=
# homologacion: the fake tax authority afip-local, and an account that brings two sales kept as
# "PSP") on an empty data folder. After the login, ☰ › "Ventas" › "Facturación de pendientes" opens
# the window; "PSP por facturar" and "Mostrar" list the two seeded sales (screenshot
# convertirpspafv_e2e.png); the second row selected, "Informar uno" converts it. Checked from
# outside: read back from the encrypted database, that sale is an FCB with the 14-digit CAE the fake
# issued (read from the fake's own store) and its items carry the new number; the other sale is
# still pending, and the window lists it alone.
#   test_pendientes_fe.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

e2e_demo_fe homologacion
consulta() { e2e_consulta_fe "$1"; }
esperar_consulta() { e2e_esperar_consulta_fe "$@"; }

# Where things are, inside their windows: the ☰ button of the main window, the "Ventas" row of its
# menu and the row of "Facturación de pendientes" in that submenu (a menu row is 22 pixels high).
# The pending-invoicing window is brought to one size, so that its controls stand where they are
# measured here: the kind of pending sale, "Mostrar", "Informar uno" and the list's second row.
BOTON_MENU="210 33"
RENGLON_VENTAS="60 122"
ALTO_RENGLON=22
RENGLON_PENDIENTES=3
TAMANO_PENDIENTES="1250 740"
COMBO_PENDIENTES="117 102"
BOTON_MOSTRAR="996 116"
BOTON_INFORMAR_UNO="1085 116"
SEGUNDA_FILA="80 226"

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
MOSTROVA_DEMO_FE=homologacion e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# The account's two pending sales came down with the first synchronisation.
pendientes="SELECT count(*) FROM Ventas WHERE idtipodoc = 'PSP' AND deletedon IS NULL"
[ "$(consulta "$pendientes")" = 2 ] ||
  e2e_falla "la cuenta no trajo sus dos ventas pendientes: $(consulta 'SELECT idtipodoc, idnumdoc FROM Ventas')"
id="$(consulta "SELECT id FROM Ventas WHERE idtipodoc = 'PSP' AND idnumdoc = 2")"
[ -n "$id" ] || e2e_falla "no está la venta pendiente número 2"

# --- ☰ › Ventas › Facturación de pendientes ---
e2e_activar "$principal"
# shellcheck disable=SC2086
xdotool mousemove --window "$principal" $BOTON_MENU click 1
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "el botón ☰ no abrió el menú"
opciones="$menu"
# shellcheck disable=SC2086
xdotool mousemove --window "$opciones" $RENGLON_VENTAS click 1
e2e_hasta 10 e2e_menu_nuevo "$opciones" || e2e_falla "el menú no abrió el submenú Ventas"
xdotool mousemove --window "$menu" 100 $((ALTO_RENGLON / 2 + RENGLON_PENDIENTES * ALTO_RENGLON)) click 1
ventana="$(e2e_ventana '^Facturacion de pendientes$' 30)" || e2e_falla "Facturación de pendientes no abrió su ventana"
e2e_activar "$ventana"

# "PSP por facturar", the second kind of the list, then "Mostrar".
dimensionar() {
  # shellcheck disable=SC2086
  xdotool windowmove --sync "$ventana" 0 0 windowsize --sync "$ventana" $TAMANO_PENDIENTES 2>/dev/null || true
}
dimensionar
# shellcheck disable=SC2086
xdotool mousemove --window "$ventana" $COMBO_PENDIENTES click 1
sleep 1
xdotool key Down Return
sleep 1
dimensionar
marca="$(e2e_marca)"
# shellcheck disable=SC2086
xdotool mousemove --window "$ventana" $BOTON_MOSTRAR click 1
e2e_esperar_log "$marca" "Facturacion pendientes: PSP por facturar, 2 ventas" 20 ||
  e2e_falla "la ventana no listó las dos ventas pendientes: $(e2e_log_desde "$marca" | tail -5)"
e2e_captura_quieta convertirpspafv_e2e

# --- "Informar uno" on the second sale ---
# shellcheck disable=SC2086
xdotool mousemove --window "$ventana" $SEGUNDA_FILA click 1
sleep 0.5
marca="$(e2e_marca)"
# shellcheck disable=SC2086
xdotool mousemove --window "$ventana" $BOTON_INFORMAR_UNO click 1
quedan="$(esperar_consulta "$pendientes" 1 90)" || e2e_falla "quedan $quedan ventas pendientes, no 1"
fila="$(consulta "SELECT idtipodoc || '|' || idnumdoc || '|' || cae || '|' || caefchvto FROM Ventas WHERE id = '$id'")"
IFS='|' read -r tipo numero cae vencimiento <<<"$fila"
[ "$tipo" = FCB ] || e2e_falla "la venta pendiente 2 quedó como $tipo, no FCB ($fila)"
[[ "$cae" =~ ^[0-9]{14}$ ]] || e2e_falla "la venta convertida no tiene un CAE de 14 dígitos: $fila"
[ "$(e2e_documento_afip "$numero")" = "$cae|$vencimiento" ] ||
  e2e_falla "la venta convertida ($fila) no tiene el CAE, el vencimiento y el número que emitió afip-local ($(e2e_documento_afip "$numero"))"
[ "$(consulta "SELECT count(*) FROM VentasItems WHERE idventa = '$id' AND idnumdoc = $numero")" = 2 ] ||
  e2e_falla "los renglones de la venta convertida no llevan el número $numero: $(consulta "SELECT idnumdoc FROM VentasItems WHERE idventa = '$id'")"
# The account's other documents (the demo's sales of the day beside them) are not pending ones.
[ "$(consulta "SELECT idtipodoc || '|' || idnumdoc FROM Ventas WHERE id <> '$id' AND idtipodoc IN ('PSP', 'NCP')")" = "PSP|1" ] ||
  e2e_falla "la otra venta pendiente cambió: $(consulta "SELECT idtipodoc, idnumdoc FROM Ventas WHERE id <> '$id'")"
e2e_esperar_log "$marca" "Facturacion pendientes: PSP por facturar, 1 ventas" 30 ||
  e2e_falla "la ventana no volvió a listar la venta que queda: $(e2e_log_desde "$marca" | tail -5)"

e2e_senal TERM
grep -q "Finalization" <<<"$(e2e_log_desde "$E2E_MARCA_ARRANQUE")" || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
