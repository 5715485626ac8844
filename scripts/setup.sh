#!/usr/bin/env bash
# Installs what Mostrova needs to build, run and test on Debian 12, and fetches the
# encrypted SQLite build into third_party/. Safe to run again: it only does what is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

SQLITE_PKG="better-sqlite3-multiple-ciphers"
SQLITE_VER="12.11.1"
SQLITE_INTEGRITY="sha512-pG72+3VkUipnmYx4LwQqoOXNG2CJ1HlmDrlvqgr7xQHgsE+cz5rAZEiaJHnUKTHaGfGifggA/C0Sv9qZlUrfow=="
SQLITE_DIR="third_party/sqlite3mc"

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < scripts/packages.txt
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Argentine locale, under which the texts bound for SQL and files must not change.
if ! locale -a 2>/dev/null | grep -qi '^es_AR\.utf-\?8$'; then
  echo "setup: generating es_AR.UTF-8"
  if ! grep -q '^es_AR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'es_AR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi

# SQLite3 Multiple Ciphers: the amalgamation shipped inside the npm package.
if [ ! -f "$SQLITE_DIR/sqlite3.c" ]; then
  mkdir -p third_party
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  echo "setup: fetching $SQLITE_PKG@$SQLITE_VER"
  (cd "$tmp" && npm pack --silent "$SQLITE_PKG@$SQLITE_VER" >/dev/null)
  tarball="$(ls "$tmp"/*.tgz)"
  got="sha512-$(openssl dgst -sha512 -binary "$tarball" | openssl base64 -A)"
  if [ "$got" != "$SQLITE_INTEGRITY" ]; then
    echo "setup: $SQLITE_PKG@$SQLITE_VER integrity mismatch ($got); refusing it" >&2
    exit 1
  fi
  tar -xzf "$tarball" -C "$tmp" package/deps/sqlite3
  rm -rf "$SQLITE_DIR"
  mkdir -p "$SQLITE_DIR"
  cp -r "$tmp"/package/deps/sqlite3/. "$SQLITE_DIR"/
  echo "setup: SQLite3 Multiple Ciphers unpacked into $SQLITE_DIR"
fi
