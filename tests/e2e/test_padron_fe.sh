#!/usr/bin/env bash
# A new customer filled in from the tax authority's taxpayer registry, as a cashier does it, on the
# e-invoicing demo in production (MOSTROVA_DEMO_FE=produccion: run-demo.sh starts the fake tax
# authority afip-local, pointed at by the settings, and the cloud's stand-in with an e-invoicing
# point of sale signing with afip-local's certificate) on an empty data folder: F3 opens the
# new-customer dialog, a CUIT is typed into its CUIT field and the field left, F10 saves. Checked
# from outside: the point of sale the account downloaded; the customer's name, address and VAT
# condition, as the fake's registry has that taxpayer, read back from the account's encrypted
# database; the fake's output shows the login and the registry's lookup; neither its output nor
# the program's log holds the point of sale's key or certificate. Screenshot padron_e2e.png.
#   test_padron_fe.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

e2e_demo_fe produccion
consulta() { e2e_consulta_fe "$1"; }
esperar_consulta() { e2e_esperar_consulta_fe "$@"; }
salida_afip() { cat "$E2E_AFIP/afip-local.log" 2>/dev/null || true; }

# The fake registry's taxpayer in the general regime, as the dialog writes it: surname and first
# name, street, locality, province, and the condition its VAT tax gives.
CUIT=20123456786
ESPERADO="PEREZ JUAN CARLOS|AV CORRIENTES 1234 Piso:5 Dpto:A|SAN NICOLAS|CIUDAD AUTONOMA BUENOS AIRES|Responsable Inscripto"

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
MOSTROVA_DEMO_FE=produccion e2e_arrancar
grep -qE "^afip-local: https://127\.0\.0\.1:[0-9]+ " "$E2E_TMP/run-demo.out" ||
  e2e_falla "run-demo.sh no anunció afip-local: $(cat "$E2E_TMP/run-demo.out")"
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# The point of sale the account downloaded: an e-invoicing one in production, with the fake's
# certificate and key.
[ "$(consulta "SELECT iTipo || '|' || bFEEnProduccion || '|' || idPVCAEA FROM PuntosVenta WHERE idPV = 1")" = "3|T|5" ] ||
  e2e_falla "el punto de venta no es de factura electrónica en producción: $(consulta 'SELECT * FROM PuntosVenta')"
[ "$(consulta 'SELECT sAfipCrt FROM PuntosVenta WHERE idPV = 1')" = "$(cat "$E2E_AFIP/pv.crt")" ] ||
  e2e_falla "el punto de venta no tiene el certificado de afip-local"
[ "$(consulta "SELECT count(*) FROM Clientes WHERE sCUIT = '$CUIT'")" = 0 ] || e2e_falla "la cuenta nueva ya tiene el cliente"

# F3, the CUIT typed into its field (two fields after the business name, which has the keyboard
# when the dialog opens) and the field left: the lookup runs as the field is left.
xdotool key F3
dialogo="$(e2e_ventana '^Clientes$' 30)" || e2e_falla "F3 no abrió el diálogo de nuevo cliente"
e2e_activar "$dialogo"
e2e_pantalla_quieta || true
xdotool key Tab Tab
xdotool type --delay 40 "$CUIT"
antes="$(salida_afip | grep -c getPersona_v2 || true)"
xdotool key Tab
consultado() { [ "$(salida_afip | grep -c getPersona_v2 || true)" -gt "$antes" ]; }
e2e_hasta 30 consultado || e2e_falla "dejar el campo CUIT no consultó el padrón: $(salida_afip | tail -5)"
e2e_captura_quieta padron_e2e

# Saved with F10, read back from the encrypted database.
xdotool key F10
e2e_esperar_cierre '^Clientes$' 20 || e2e_falla "F10 no guardó el cliente (el diálogo sigue abierto)"
SQL="SELECT sRazonSocial || '|' || sDomicilio || '|' || sLocalidad || '|' || sProvincia || '|' || sCondicionIVA FROM Clientes WHERE sCUIT = '$CUIT'"
guardado="$(esperar_consulta "$SQL" "$ESPERADO" 20)" ||
  e2e_falla "el cliente guardado es \"$guardado\", no \"$ESPERADO\" del padrón"

# The fake saw the login and the lookup; the point of sale's key and certificate reached neither
# its output nor the program's log (one line of each, well inside the Base64 body).
salida_afip | grep -q "loginCms" || e2e_falla "afip-local no muestra el login: $(salida_afip)"
salida_afip | grep -q "getPersona_v2" || e2e_falla "afip-local no muestra la consulta del padrón: $(salida_afip)"
for archivo in pv.key pv.crt; do
  linea="$(sed -n 3p "$E2E_AFIP/$archivo")"
  [ -n "$linea" ] || e2e_falla "$archivo no tiene una línea 3"
  if { salida_afip; e2e_log; } | grep -qF -- "$linea"; then e2e_falla "$archivo aparece en un log"; fi
done

e2e_senal TERM
grep -q "Finalization" <<<"$(e2e_log_desde "$E2E_MARCA_ARRANQUE")" || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
