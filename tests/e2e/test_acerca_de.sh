#!/usr/bin/env bash
# The options menu's maintenance windows on the demo account, with "Usar KVS" on so that the HTTP
# server starts, on a loopback address of this run alone (DireccionServidorLAN): a waiters' device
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

# --- A device registers itself and waits -------------------------------------------------------------
registro="$(curl -sS --max-time 60 -H 'Content-Type: application/json' \
  -d "{\"macAddress\":\"$MAC\",\"manufacturer\":\"Acme\",\"model\":\"T9\",\"appType\":\"mozos\",\"appVersion\":\"2.0\"}" \
  "http://$DIRECCION:8000/api/register-device")" || e2e_falla "register-device no respondió"
case "$registro" in *'"status": "pending"'*) ;; *) e2e_falla "el registro no quedó pendiente: $registro" ;; esac
me() { curl -sS --max-time 60 -H "x-device-mac: $MAC" "http://$DIRECCION:8000/api/me"; }
antes="$(me)" || e2e_falla "me no respondió"
case "$antes" in *'pending'*) ;; *) e2e_falla "me no dice pendiente al dispositivo recién registrado: $antes" ;; esac

# --- "Autorizacion de Dispositivos": the eighth live entry of the options menu is "Dispositivos",
# whose first entry is the command ----------------------------------------------------------------
e2e_activar "$principal"
xdotool key --clearmodifiers ctrl+o
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "Ctrl+O no abrió el menú de opciones"
opciones="$menu"
xdotool key Down Down Down Down Down Down Down Down Right
e2e_hasta 10 e2e_menu_nuevo "$opciones" || e2e_falla "el submenú Dispositivos no se abrió"
xdotool key Return
dispositivos="$(e2e_ventana '^Dispositivos$' 30)" || e2e_falla "el menú no abrió Autorizacion de Dispositivos"
e2e_activar "$dispositivos"
e2e_pantalla_quieta || true

# The pending list has the keyboard, on its first line: Space selects it, which asks at once.
xdotool key space
otra_ventana() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Dispositivos$' 2>/dev/null || true); do
    [ "$w" != "$dispositivos" ] && { pregunta="$w"; return 0; }
  done
  return 1
}
pregunta=""
e2e_hasta 20 otra_ventana || {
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
