#!/usr/bin/env bash
# Updates on the demo account, as `make run` builds the program: without a package key. An update
# site on a loopback address of this run alone (python3's http.server over a folder) holds a newer
# version, signed with a key made here; config.json's UrlActualizaciones points at it.
# "Buscar actualizaciones..." (the options menu's second entry) says the build cannot verify
# updates, the log says so too, and the site's log shows that nothing was asked of it. Screenshot
# e2e_actualizacion.png.
#   test_actualizacion.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# The run with a window manager and the one without may run at the same time.
if [ "$E2E_GESTOR_VENTANAS" = ninguno ]; then DIRECCION=127.0.0.71; else DIRECCION=127.0.0.70; fi
# The refusal's text as an extended regular expression (its parentheses stand for themselves).
RECHAZO="Esta instalación no puede verificar actualizaciones \\(falta la clave pública de paquetes\\): no se descarga ni se instala ninguna\\."

# --- The update site: a newer version, its manifest signed as a release is -----------------------------
SITIO="$E2E_TMP/sitio"
mkdir -p "$SITIO/update" "$E2E_TMP/claves" "$E2E_TMP/paquete"
openssl genpkey -algorithm ED25519 -out "$E2E_TMP/claves/paquetes.key" 2>/dev/null
printf '#!/bin/sh\necho nuevo >> "%s/iniciado"\n' "$E2E_TMP" >"$E2E_TMP/paquete/mostrova"
chmod 755 "$E2E_TMP/paquete/mostrova"
paquete="LINUX$(uname -m | sed 's/x86_64/x64/').zip"
(cd "$E2E_TMP/paquete" && zip -q "$SITIO/update/$paquete" mostrova)
printf '[Mostrova]\nVersion=999.0.0\nPaquete=%s\nSHA256=%s\n' "$paquete" \
  "$(sha256sum "$SITIO/update/$paquete" | cut -d' ' -f1)" >"$SITIO/update/update.ini"
openssl pkeyutl -sign -rawin -inkey "$E2E_TMP/claves/paquetes.key" -in "$SITIO/update/update.ini" \
  -out "$SITIO/update/update.ini.sig"

python3 -u -m http.server --bind "$DIRECCION" --directory "$SITIO" 0 >"$E2E_TMP/sitio.log" 2>&1 &
E2E_PID_SITIO=$!
e2e_proceso_propio "$E2E_PID_SITIO"
puerto_sitio() { sed -n 's/.* port \([0-9][0-9]*\).*/\1/p' "$E2E_TMP/sitio.log" | head -1; }
sitio_listo() { [ -n "$(puerto_sitio)" ] && curl -sf -o /dev/null "http://$DIRECCION:$(puerto_sitio)/update/update.ini"; }
e2e_hasta 20 sitio_listo || e2e_falla "el sitio de actualizaciones no atiende: $(cat "$E2E_TMP/sitio.log")"
URL="http://$DIRECCION:$(puerto_sitio)/"
# What the site was asked so far: the readiness check above, nothing of the program's.
pedidos_antes="$(grep -c '"GET ' "$E2E_TMP/sitio.log" || true)"

mkdir -p "$E2E_DATOS"
printf '{"local": {"UrlActualizaciones": "%s"}}\n' "$URL" >"$E2E_DATOS/config.json"

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"
e2e_esperar_log 0 "sin clave pública de paquetes no se buscan versiones nuevas" 30 ||
  e2e_falla "el arranque no dijo que sin clave no busca versiones nuevas"

# --- "Buscar actualizaciones...": the second live entry of the options menu -------------------------
marca="$(e2e_marca)"
e2e_activar "$principal"
xdotool key --clearmodifiers ctrl+o
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "Ctrl+O no abrió el menú de opciones"
xdotool key Down Down
e2e_pantalla_quieta 2 || true
xdotool key Return
aviso="$(e2e_ventana '^Mostrova$' 30)" || {
  e2e_captura e2e_actualizacion
  e2e_falla "Buscar actualizaciones... no mostró ningún mensaje"
}
e2e_activar "$aviso"
e2e_pantalla_quieta || true
e2e_captura e2e_actualizacion
e2e_esperar_log "$marca" "$RECHAZO" 10 || e2e_falla "el mensaje no es el del rechazo sin clave: $(e2e_log_desde "$marca" | tail -n 5)"
xdotool key Return
e2e_esperar_cierre '^Mostrova$' 10 || e2e_falla "Return no cerró el mensaje"

pedidos="$(grep -c '"GET ' "$E2E_TMP/sitio.log" || true)"
[ "$pedidos" = "$pedidos_antes" ] || e2e_falla "el programa pidió al sitio sin poder verificar: $(tail -n 5 "$E2E_TMP/sitio.log")"
[ ! -e "$E2E_TMP/iniciado" ] || e2e_falla "se inició un paquete sin verificar"
[ ! -e "$E2E_DATOS/update" ] || e2e_falla "se descargó algo en $E2E_DATOS/update"

e2e_senal TERM
echo "1 passed, 0 failed"
