#!/usr/bin/env bash
# A login whose account name is one of the program's own files (the database key, the settings
# file, the log folder, the lock or write-ahead files of another account) is refused like any
# wrong login, and leaves every file of the data folder as it was: afterwards the real account
# still logs in. Typed into the real program, as a careless or hostile person would.
#   test_cuentas_con_nombres_propios.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# The files a refused login must not touch: everything but what every start rewrites (the log,
# the settings file the stand-in is pointed at, the stand-in's own folder).
huellas() {
  (cd "$E2E_DATOS" && find . -type f ! -path './log/*' ! -path './nube-local/*' ! -name 'config*' \
     ! -name 'notif.json' -print0 | sort -z | xargs -0 sha256sum)
}

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_ventana '^Mostrova [0-9]' 120 >/dev/null || e2e_falla "no apareció la ventana principal"
e2e_senal TERM
[ -s "$E2E_DATOS/clave_bd" ] || e2e_falla "no hay clave de la base"
antes="$(huellas)"

# One name of each kind (the routines' own tests take the whole table): the keys, the settings
# file and its backups, the folders, another account's lock and write-ahead files, capitals.
for realm in clave_bd clave_textos config.json config.back1 log demo.lck demo-wal CLAVE_BD; do
  e2e_arrancar
  e2e_ingresar "admin@$realm" "cualquiera"
  # The refusal is a message over the login window.
  mensaje=""
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)" -gt 1 ] && { mensaje=1; break; }
    sleep 0.2
  done
  [ -n "$mensaje" ] || e2e_falla "admin@$realm no mostró ningún mensaje"
  e2e_captura "e2e_realm_rechazado"
  # Whatever it asks is answered with Enter, as a hurried operator would (a "Sí" to a repair
  # included), until only the login window is left.
  for _ in $(seq 10); do
    [ "$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)" -gt 1 ] || break
    xdotool key Return
    sleep 1
  done
  e2e_ventana '^Mostrova [0-9]' 1 >/dev/null 2>&1 && e2e_falla "admin@$realm entró a la ventana principal"
  kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || e2e_falla "el programa terminó con admin@$realm"
  e2e_senal TERM
  despues="$(huellas)"
  [ "$antes" = "$despues" ] || e2e_falla "admin@$realm cambió archivos: $(diff <(echo "$antes") <(echo "$despues"))"
done

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_ventana '^Mostrova [0-9]' 120 >/dev/null || e2e_falla "la cuenta ya no entra"
e2e_senal TERM
echo "1 passed, 0 failed"
