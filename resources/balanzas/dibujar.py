#!/usr/bin/env python3
"""Draws the scale set-up assistant's pictures and manual pages as SVG files beside this script.

Run it again after changing a model or a text: python3 resources/balanzas/dibujar.py
"""
import os
from xml.sax.saxutils import escape

CARPETA = os.path.dirname(os.path.abspath(__file__))

# maker, model, body colour, display text, (picture name, manual lines)
SERIE_KRETZ = "8 bits de datos, sin paridad, 1 bit de parada, sin control de flujo."
MODELOS = [
    ("Kretz", "Aura Eco", "#2E7D32", "0.000", [
        "Conexión: puerto serie o adaptador USB.",
        "Velocidad: 9600 baudios; " + SERIE_KRETZ,
        "Línea de cajas: la balanza envía el peso en forma continua",
        "(líneas terminadas en CR) o lo responde al pedido \"P\" + CR.",
        "Envío de PLUs: por el mismo puerto serie (saludo con la letra H).",
    ]),
    ("Kretz", "Elite", "#1565C0", "0.000", [
        "Conexión: puerto serie o adaptador USB.",
        "Velocidad: 9600 baudios; " + SERIE_KRETZ,
        "Uso: solo lectura de peso en la línea de cajas.",
        "Envío continuo (líneas terminadas en CR) o a pedido \"P\" + CR.",
        "No recibe PLUs.",
    ]),
    ("Kretz", "Novel Eco 2", "#00838F", "0.000", [
        "Conexión: puerto serie o adaptador USB.",
        "Velocidad: 9600 baudios; " + SERIE_KRETZ,
        "Línea de cajas: peso continuo o a pedido \"P\" + CR.",
        "Envío de PLUs: por el puerto serie (saludo con la letra J).",
    ]),
    ("Kretz", "Report NX", "#6A1B9A", "PLU", [
        "Conexión: puerto serie a 115200 baudios, o red TCP en el puerto 1001.",
        "Serie: " + SERIE_KRETZ,
        "Red: configure en la balanza una dirección IP fija de la red local.",
        "Envío de PLUs: saludo con la letra C.",
    ]),
    ("Kretz", "Report TV", "#AD1457", "TV", [
        "Conexión: solo red TCP.",
        "Prueba de conexión: puerto 1001 (saludo con la letra D).",
        "Envío de productos: puerto 9101.",
        "Configure en la balanza una dirección IP fija de la red local.",
    ]),
    ("Systel", "Croma o Clipse", "#EF6C00", "0.000", [
        "Conexión: puerto serie o adaptador USB.",
        "Lectura de peso: 9600 baudios, 8 bits, sin paridad, 1 bit de parada.",
        "La balanza responde al pedido ENQ (05) con el peso en gramos hasta ETX.",
        "Envío de PLUs: 115200 baudios, número de equipo 20; responde \"00\".",
    ]),
    ("Systel", "Cuora Max", "#C62828", "PLU", [
        "Conexión: puerto serie a 115200 baudios (8 bits, sin paridad,",
        "1 bit de parada) o red TCP en el puerto 10001.",
        "Número de equipo: 20. Cada mensaje aceptado se responde \"ACK\".",
        "Configure en la balanza una dirección IP fija de la red local.",
    ]),
    ("Systel", "Cuora Neo", "#4E342E", "NEO", [
        "Conexión: solo red.",
        "Los productos y precios se guardan en su base de datos PostgreSQL \"cuora\".",
        "La clave de la base se ingresa en la lista de balanzas.",
        "Configure en la balanza una dirección IP fija de la red local.",
    ]),
]


def nombre(marca, modelo):
    return (marca + modelo).replace(" ", "").upper()


def guardar(archivo, svg):
    with open(os.path.join(CARPETA, archivo + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg)


def balanza(color, pantalla):
    """A label scale: base, platter, the display tower with its reading, a label coming out."""
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">
  <rect x="10" y="150" width="180" height="34" rx="6" fill="{color}"/>
  <rect x="20" y="130" width="120" height="16" rx="3" fill="#B0BEC5" stroke="#546E7A" stroke-width="2"/>
  <rect x="145" y="40" width="40" height="110" rx="5" fill="{color}"/>
  <rect x="150" y="48" width="30" height="20" rx="2" fill="#263238"/>
  <text x="165" y="63" font-family="DejaVu Sans Mono, monospace" font-size="9" fill="#76FF03" text-anchor="middle">{escape(pantalla)}</text>
  <g fill="#ECEFF1">
    <rect x="150" y="76" width="8" height="6"/><rect x="161" y="76" width="8" height="6"/><rect x="172" y="76" width="8" height="6"/>
    <rect x="150" y="86" width="8" height="6"/><rect x="161" y="86" width="8" height="6"/><rect x="172" y="86" width="8" height="6"/>
  </g>
  <rect x="152" y="100" width="26" height="18" fill="#FFFFFF" stroke="#90A4AE"/>
  <g stroke="#263238" stroke-width="1"><line x1="156" y1="104" x2="156" y2="114"/><line x1="159" y1="104" x2="159" y2="114"/><line x1="163" y1="104" x2="163" y2="114"/><line x1="168" y1="104" x2="168" y2="114"/><line x1="171" y1="104" x2="171" y2="114"/></g>
  <circle cx="40" cy="167" r="5" fill="#FFFFFF"/>
</svg>
"""


def usbcom():
    return """<svg xmlns="http://www.w3.org/2000/svg" width="220" height="160" viewBox="0 0 220 160">
  <path d="M30 40 h70 l-8 40 h-54 z" fill="#455A64"/>
  <g fill="#CFD8DC"><circle cx="45" cy="52" r="3"/><circle cx="57" cy="52" r="3"/><circle cx="69" cy="52" r="3"/><circle cx="81" cy="52" r="3"/>
  <circle cx="51" cy="66" r="3"/><circle cx="63" cy="66" r="3"/><circle cx="75" cy="66" r="3"/></g>
  <rect x="58" y="80" width="14" height="50" fill="#263238"/>
  <rect x="130" y="60" width="60" height="30" rx="3" fill="#90A4AE"/>
  <rect x="190" y="66" width="22" height="18" fill="#ECEFF1" stroke="#546E7A"/>
  <rect x="196" y="70" width="4" height="4" fill="#546E7A"/><rect x="203" y="70" width="4" height="4" fill="#546E7A"/>
  <rect x="150" y="90" width="12" height="40" fill="#263238"/>
  <path d="M65 130 C 65 150, 156 150, 156 130" fill="none" stroke="#263238" stroke-width="5"/>
</svg>
"""


def ethernet():
    return """<svg xmlns="http://www.w3.org/2000/svg" width="220" height="160" viewBox="0 0 220 160">
  <rect x="70" y="20" width="80" height="60" rx="6" fill="#1565C0"/>
  <path d="M88 44 h44 v20 h-8 v6 h-28 v-6 h-8 z" fill="#E3F2FD"/>
  <g fill="#1565C0"><rect x="96" y="48" width="3" height="8"/><rect x="102" y="48" width="3" height="8"/><rect x="108" y="48" width="3" height="8"/><rect x="114" y="48" width="3" height="8"/><rect x="120" y="48" width="3" height="8"/></g>
  <line x1="110" y1="80" x2="110" y2="110" stroke="#263238" stroke-width="5"/>
  <line x1="40" y1="110" x2="180" y2="110" stroke="#263238" stroke-width="5"/>
  <g fill="#455A64"><rect x="20" y="115" width="40" height="28" rx="3"/><rect x="90" y="115" width="40" height="28" rx="3"/><rect x="160" y="115" width="40" height="28" rx="3"/></g>
  <g stroke="#263238" stroke-width="5"><line x1="40" y1="110" x2="40" y2="115"/><line x1="180" y1="110" x2="180" y2="115"/></g>
</svg>
"""


def manual(marca, modelo, color, lineas):
    alto = 120 + 34 * len(lineas)
    filas = "\n".join(
        f'  <text x="40" y="{130 + 34 * i}" font-family="Roboto, sans-serif" font-size="18" fill="#263238">{escape(t)}</text>'
        for i, t in enumerate(lineas))
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="760" height="{alto}" viewBox="0 0 760 {alto}">
  <rect width="760" height="{alto}" fill="#FFFFFF"/>
  <rect width="760" height="70" fill="{color}"/>
  <text x="40" y="46" font-family="Roboto, sans-serif" font-size="28" fill="#FFFFFF">{escape(marca + " " + modelo)}</text>
  <text x="40" y="100" font-family="Roboto, sans-serif" font-size="16" fill="#607D8B">Datos de conexión</text>
{filas}
</svg>
"""


def main():
    guardar("IMGUSBCOM", usbcom())
    guardar("IMGETHERNET", ethernet())
    for marca, modelo, color, pantalla, lineas in MODELOS:
        guardar(nombre(marca, modelo), balanza(color, pantalla))
        guardar(nombre(marca, modelo) + "MANUAL", manual(marca, modelo, color, lineas))


if __name__ == "__main__":
    main()
