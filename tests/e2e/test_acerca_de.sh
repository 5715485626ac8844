#!/usr/bin/env bash
# The options menu's maintenance windows on the demo account, with "Usar KVS" on so that the HTTP
# server starts, on a loopback address of this run alone (DireccionServidorLAN). "Acerca de..."
# opens the about window; four clicks on the version as the demo admin show the hidden tabs, and
# the "Herramientas" tab is the screenshot e2e_acerca_de.png. Then a waiters' device
# registers over HTTP with curl and "me" answers it pending; "Autorizacion de Dispositivos" (the
# options menu's "Dispositivos") lists it, selecting it asks "¿Asociar dispositivo ...?", Return
# answers Yes; read back from whitelist it is authorised, pending_devices no longer holds it and
# "me" answers it as an authorised device.
#   test_acerca_de.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# The run with a window manager and the one without may run at the same time.
if [ "$E2E_GESTOR_VENTANAS" = ninguno ]; then DIRECCION=127.0.0.47; else DIRECCION=127.0.0.46; fi
MAC="E2:E2:00:00:00:77"
consulta() { e2e_consulta "$1"; }

mkdir -p "$E2E_DATOS"
printf '{"local": {"DireccionServidorLAN": "%s"}, "demo": {"UsarKVS": "T"}}\n' "$DIRECCION" >"$E2E_DATOS/config.json"

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"
http_listo() { (exec 3<>"/dev/tcp/$DIRECCION/8000") 2>/dev/null; }
e2e_hasta 60 http_listo || e2e_falla "el servidor HTTP no atiende en $DIRECCION:8000"

# --- "Acerca de...": the one before the last live entry of the options menu ("Cerrar Sesión"), Up twice
# from none ------------------------------------------------------------------------------------------
# In the about window (760 x 560, window coordinates) the version's two labels lie under the logos,
# across the whole width.
VERSION="380 347"
e2e_activar "$principal"
xdotool key --clearmodifiers ctrl+o
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "Ctrl+O no abrió el menú de opciones"
xdotool key Up Up
e2e_pantalla_quieta 2 || true
xdotool key Return
acerca="$(e2e_ventana '^Acerca de$' 30)" || {
  e2e_captura e2e_acerca_de
  e2e_falla "el menú no abrió Acerca de"
}
e2e_activar "$acerca"
e2e_pantalla_quieta || true
e2e_captura e2e_acerca_de_general
# shellcheck disable=SC2086
for _ in 1 2 3 4; do xdotool mousemove --window "$acerca" $VERSION click 1; done
e2e_pantalla_quieta || true
# The fifth tab, shown by the fourth click: the tab bar has the keyboard.
antes_de_herramientas="$(e2e_huella_pantalla)"
xdotool key ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
e2e_hasta 10 e2e_distinta "$antes_de_herramientas" || e2e_falla "las pestañas no cambiaron"
e2e_pantalla_quieta || true
e2e_captura e2e_acerca_de
xdotool key Escape
e2e_esperar_cierre '^Acerca de$' 10 || e2e_falla "Escape no cerró Acerca de"

# --- A device registers itself and waits -------------------------------------------------------------
registro="$(curl -sS --max-time 60 -H 'Content-Type: application/json' \
  -d "{\"macAddress\":\"$MAC\",\"manufacturer\":\"Acme\",\"model\":\"T9\",\"appType\":\"mozos\",\"appVersion\":\"2.0\"}" \
  "http://$DIRECCION:8000/api/register-device")" || e2e_falla "register-device no respondió"
case "$registro" in *'"status": "pending"'*) ;; *) e2e_falla "el registro no quedó pendiente: $registro" ;; esac
me() { curl -sS --max-time 60 -H "x-device-mac: $MAC" "http://$DIRECCION:8000/api/me"; }
antes="$(me)" || e2e_falla "me no respondió"
case "$antes" in *'pending'*) ;; *) e2e_falla "me no dice pendiente al dispositivo recién registrado: $antes" ;; esac

# --- "Autorizacion de Dispositivos": the tenth live entry of the options menu is "Dispositivos",
# whose first entry is the command ----------------------------------------------------------------
e2e_activar "$principal"
xdotool key --clearmodifiers ctrl+o
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "Ctrl+O no abrió el menú de opciones"
opciones="$menu"
xdotool key Down Down Down Down Down Down Down Down Down Down Right
e2e_hasta 10 e2e_menu_nuevo "$opciones" || e2e_falla "el submenú Dispositivos no se abrió"
xdotool key Return
dispositivos="$(e2e_ventana '^Dispositivos$' 30)" || e2e_falla "el menú no abrió Autorizacion de Dispositivos"
e2e_activar "$dispositivos"
e2e_pantalla_quieta || true

# The pending list has the keyboard, on its first line: Space selects it, which asks at once.
xdotool key space
pregunta="$(e2e_otra_ventana '^Dispositivos$' "$dispositivos" 20)" || {
  e2e_captura e2e_dispositivos
  e2e_falla "elegir el pendiente no preguntó si asociarlo"
}
e2e_activar "$pregunta"
e2e_pantalla_quieta || true
e2e_captura e2e_dispositivos_pregunta
xdotool key Return
estado="$(e2e_esperar_consulta "SELECT status FROM whitelist WHERE macAddress = '$MAC'" authorized 20)" ||
  e2e_falla "el dispositivo quedó «$estado» en whitelist, no autorizado"
[ "$(consulta "SELECT count(*) FROM pending_devices WHERE macAddress = '$MAC'")" = 0 ] ||
  e2e_falla "el dispositivo autorizado sigue en pending_devices"
nombre="$(consulta "SELECT device_name FROM whitelist WHERE macAddress = '$MAC'")"
[ "$nombre" = "Acme T9" ] || e2e_falla "el dispositivo sin nombre propio se guardó como «$nombre»"
e2e_activar "$dispositivos"
e2e_pantalla_quieta || true
e2e_captura e2e_dispositivos
xdotool key F10
e2e_esperar_cierre '^Dispositivos$' 10 || e2e_falla "F10 no cerró la ventana de dispositivos"

despues="$(me)" || e2e_falla "me no respondió después de autorizar"
case "$despues" in '{"id":0'*) ;; *) e2e_falla "me no atiende al dispositivo autorizado: $despues" ;; esac

e2e_senal TERM
echo "1 passed, 0 failed"
