#!/usr/bin/env bash
# The diagnostics window on the demo account, as `make run` starts it: "Acerca de..." from the
# options menu, its "Diagnostico" button, "Probar" (F10) and Return for Yes to the question. The
# five checks run against the local stand-ins: the Internet through the stand-in's time route
# (config.json's ServidorHoraInternet, written by nube-local --apuntar-config), the cloud login,
# the tax authority (the demo is a ticket point of sale: "Error"), the $1 sale and its credit note,
# both read back from Ventas. Screenshot e2e_diagnostico.png.
#   test_diagnostico.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# The run with a window manager and the one without may run at the same time.
if [ "$E2E_GESTOR_VENTANAS" = ninguno ]; then DIRECCION=127.0.0.49; else DIRECCION=127.0.0.48; fi
consulta() { e2e_consulta "$1"; }

mkdir -p "$E2E_DATOS"
printf '{"local": {"DireccionServidorLAN": "%s"}}\n' "$DIRECCION" >"$E2E_DATOS/config.json"

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# The stand-in pointed the installation's time service at itself: nothing leaves the machine.
hora="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["local"].get("ServidorHoraInternet", ""))' \
  "$E2E_DATOS/config.json")"
case "$hora" in http://127.0.0.1:*) ;; *) e2e_falla "config.json no apunta el servicio de hora a nube-local: «$hora»" ;; esac

ventas_antes="$(consulta "SELECT count(*) FROM Ventas")"

# --- "Acerca de...": the one before the last live entry of the options menu ("Cerrar Sesión"), Up twice
# from none ------------------------------------------------------------------------------------------
# In the about window (window coordinates) the "Diagnostico" button lies centred under the version.
DIAGNOSTICO="378 411"
e2e_activar "$principal"
xdotool key --clearmodifiers ctrl+o
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "Ctrl+O no abrió el menú de opciones"
xdotool key Up Up
e2e_pantalla_quieta 2 || true
xdotool key Return
acerca="$(e2e_ventana '^Acerca de$' 30)" || e2e_falla "el menú no abrió Acerca de"
e2e_activar "$acerca"
e2e_pantalla_quieta || true
# shellcheck disable=SC2086
xdotool mousemove --window "$acerca" $DIAGNOSTICO click 1
diagnostico="$(e2e_ventana '^Diagn.*stico$' 30)" || {
  e2e_captura e2e_diagnostico
  e2e_falla "el botón Diagnostico no abrió la ventana"
}
e2e_activar "$diagnostico"
e2e_pantalla_quieta || true

# --- "Probar" asks first; Return answers Yes ---------------------------------------------------------
marca="$(e2e_marca)"
xdotool key F10
pregunta="$(e2e_otra_ventana '^Diagn.*stico$' "$diagnostico" 20)" || {
  e2e_captura e2e_diagnostico
  e2e_falla "Probar no preguntó antes de emitir los comprobantes"
}
e2e_activar "$pregunta"
e2e_pantalla_quieta || true
xdotool key Return

# Each check logs its result as its label shows it.
esperado=("Conexión a Internet: OK" "Conexión a Mostrova: OK" "Conexión a AFIP: Error" "Emisión de Factura: OK"
  "Emisión de Nota de Crédito: OK")
for linea in "${esperado[@]}"; do
  e2e_esperar_log "$marca" "Diagnóstico: $linea" 120 || {
    e2e_captura e2e_diagnostico
    e2e_falla "el diagnóstico no dio «$linea»: $(e2e_log_desde "$marca" | grep 'Diagnóstico: ' | tail -n 5)"
  }
done
e2e_activar "$diagnostico"
e2e_pantalla_quieta || true
e2e_captura e2e_diagnostico

# The sale of $1 and its credit note, stored one after the other.
e2e_esperar_consulta "SELECT count(*) FROM Ventas" "$((ventas_antes + 2))" 30 >/dev/null ||
  e2e_falla "el diagnóstico no guardó la venta y su nota de crédito"
documentos="$(consulta "SELECT substr(idTipoDoc, 1, 2) || ' ' || printf('%.2f', ABS(rTotBruto)) FROM Ventas ORDER BY rowid DESC LIMIT 2")"
venta="$(sed -n 2p <<<"$documentos")"
nota="$(sed -n 1p <<<"$documentos")"
case "$venta" in NC*) e2e_falla "la venta de prueba se guardó como nota de crédito: $venta" ;; *" 1.00") ;; *) e2e_falla "la venta de prueba no es de 1.00: $venta" ;; esac
case "$nota" in "NC 1.00") ;; *) e2e_falla "la nota de crédito de prueba no es de 1.00: $nota" ;; esac

# Escape closes it, and the about window after it.
xdotool key Escape
e2e_esperar_cierre '^Diagn.*stico$' 10 || e2e_falla "Escape no cerró el diagnóstico"
e2e_activar "$acerca"
xdotool key Escape
e2e_esperar_cierre '^Acerca de$' 10 || e2e_falla "Escape no cerró Acerca de"

e2e_senal TERM
echo "1 passed, 0 failed"
