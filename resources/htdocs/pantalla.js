// The customer display page. It keeps a websocket to the point of sale (port 8080 of the host
// that served it, with the credential the program put in this page's address) and redraws itself
// from each document it receives: Base64 of the gzip of the display state.
"use strict";

(function () {
  var REINTENTO_MS = 5000;
  var ROTACION_MS = 8000;

  var socket = null;
  var ultimoRecibido = 0;   // sequence of the last message received
  var ultimoDibujado = 0;   // sequence of the last document drawn
  var imagenes = [];
  var imagenActual = 0;
  var rotacion = null;

  function $(id) { return document.getElementById(id); }

  function elemento(etiqueta, clase, texto) {
    var e = document.createElement(etiqueta);
    if (clase) e.className = clase;
    if (texto !== undefined && texto !== null) e.textContent = String(texto);
    return e;
  }

  function mostrar(e, visible) { e.classList.toggle("oculto", !visible); }

  // Amounts as the counter shows them: "$ 1.234,50". Written here, not through the locale
  // services, so every display shows the same text.
  function importe(valor) {
    var n = Number(valor);
    if (!isFinite(n)) return String(valor);
    var negativo = n < 0;
    var partes = Math.abs(n).toFixed(2).split(".");
    var entera = partes[0].replace(/\B(?=(\d{3})+(?!\d))/g, ".");
    return (negativo ? "- " : "") + "$ " + entera + "," + partes[1];
  }

  function cantidad(valor) {
    var n = Number(valor);
    if (!isFinite(n)) return String(valor);
    if (Math.abs(n - Math.round(n)) < 0.00005) return String(Math.round(n));
    return n.toFixed(3).replace(/0+$/, "").replace(".", ",");
  }

  function ponerEstado(texto) {
    var e = $("estado");
    e.textContent = texto || "";
    e.classList.toggle("conectado", !texto);
  }

  // --- Connection ----------------------------------------------------------------------------

  function direccionSocket() {
    // The query of this page's address carries the credential ("token", or the LAN pair
    // "param_idvendedor" and "param_codigo"); the server admits nobody without one.
    return "ws://" + location.hostname + ":8080/" + location.search;
  }

  function conectar() {
    ponerEstado("Conectando con Mostrova…");
    try {
      socket = new WebSocket(direccionSocket());
    } catch (e) {
      reintentar();
      return;
    }
    socket.onopen = function () { ponerEstado(""); };
    socket.onmessage = function (evento) {
      var orden = ++ultimoRecibido;
      decodificar(evento.data).then(function (documento) {
        // Decoding is asynchronous: an older document that finishes later is not drawn.
        if (orden < ultimoDibujado) return;
        ultimoDibujado = orden;
        dibujar(documento);
      }).catch(function (error) {
        console.error("Documento no válido: " + error);
      });
    };
    socket.onclose = function () {
      socket = null;
      reintentar();
    };
    socket.onerror = function () { /* onclose follows */ };
  }

  function reintentar() {
    ponerEstado("Sin conexión con Mostrova. Reintentando…");
    setTimeout(conectar, REINTENTO_MS);
  }

  function decodificar(texto) {
    var binario = atob(String(texto).trim());
    var bytes = new Uint8Array(binario.length);
    for (var i = 0; i < binario.length; i++) bytes[i] = binario.charCodeAt(i);
    var flujo = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Response(flujo).text().then(function (json) { return JSON.parse(json); });
  }

  // --- Drawing -------------------------------------------------------------------------------

  function dibujar(d) {
    document.body.className = String(d.apariencia || "").toLowerCase() === "oscuro" ? "oscuro" : "claro";

    var productos = Array.isArray(d.productos) ? d.productos : [];
    var promociones = Array.isArray(d.promociones) ? d.promociones : [];
    var pago = "mercadopago" in d || "efectivo" in d || "tarjeta" in d;
    var enVenta = productos.length > 0 || pago;

    dibujarProductos(productos);
    dibujarPromociones(promociones, d.fondopromociones);
    dibujarTotales(d.totales || {});
    mostrar($("venta"), enVenta);
    $("pantalla").classList.toggle("solo-lateral", !enVenta);

    mostrar($("pago"), pago);
    mostrar($("reposo"), !pago);
    if (pago) dibujarPago(d);

    var texto = $("textopredeterminado");
    texto.textContent = d.textopredeterminado || "";
    mostrar(texto, !enVenta && !!d.textopredeterminado);

    var promosPublicidad = Array.isArray(d.promocionespublicidad) ? d.promocionespublicidad : [];
    var enVezDeBanner = d.mostrarpromocionesenvezdebanner === true && promosPublicidad.length > 0;
    dibujarPromocionesPublicidad(enVezDeBanner ? promosPublicidad : []);
    ponerImagenes(enVezDeBanner ? [] : (Array.isArray(d.publicidad) ? d.publicidad : []));
  }

  function dibujarProductos(productos) {
    var lista = $("productos");
    lista.textContent = "";
    productos.forEach(function (p) {
      var li = elemento("li");
      li.appendChild(elemento("span", "texto", p.texto));
      li.appendChild(elemento("span", "importe", importe(p.preciototal)));
      li.appendChild(elemento("span", "cantidad", cantidad(p.unidades) + " x " + importe(p.preciounitario)));
      var opcionales = Array.isArray(p.opcionales) ? p.opcionales : [];
      if (opcionales.length) {
        var ul = elemento("ul", "opcionales");
        opcionales.forEach(function (o) {
          ul.appendChild(elemento("li", "", cantidad(o.cantidad) + " " + o.texto));
        });
        li.appendChild(ul);
      }
      lista.appendChild(li);
    });
    // The newest line is the last: keep it in sight.
    if (lista.lastChild) lista.lastChild.scrollIntoView({block: "end"});
  }

  function dibujarPromociones(promociones, fondo) {
    var caja = $("promociones");
    var lista = $("listapromociones");
    lista.textContent = "";
    promociones.forEach(function (p) {
      var li = elemento("li");
      li.appendChild(elemento("span", "", p.texto));
      li.appendChild(elemento("span", "", p.preciototal));
      lista.appendChild(li);
    });
    caja.style.backgroundImage = fondo ? "url(" + JSON.stringify(String(fondo)) + ")" : "";
    mostrar(caja, promociones.length > 0);
  }

  function dibujarTotales(t) {
    var dl = $("totales");
    dl.textContent = "";
    [["subtotal", "Subtotal"], ["promdesc", "Descuentos"], ["impuestos", "Impuestos"], ["total", "Total"]]
      .forEach(function (par) {
        if (!(par[0] in t)) return;
        var clase = par[0] === "total" ? "total" : "";
        dl.appendChild(elemento("dt", clase, par[1]));
        dl.appendChild(elemento("dd", clase, importe(t[par[0]])));
      });
  }

  function filas(dl, pares) {
    pares.forEach(function (par) {
      if (par[1] === undefined || par[1] === null || par[1] === "") return;
      dl.appendChild(elemento("dt", "", par[0]));
      dl.appendChild(elemento("dd", "", par[1]));
    });
  }

  function dibujarPago(d) {
    var caja = $("pago");
    caja.textContent = "";
    if ("mercadopago" in d) {
      caja.appendChild(elemento("h2", "", "Pague con Mercado Pago"));
      if (d.mercadopago) {
        var qr = elemento("img");
        qr.alt = "Código QR de Mercado Pago";
        qr.src = d.mercadopago;
        caja.appendChild(qr);
      }
      caja.appendChild(elemento("p", "", "Escanee el código QR desde la aplicación"));
    } else if ("efectivo" in d) {
      var e = d.efectivo || {};
      caja.appendChild(elemento("h2", "", "Pago en efectivo"));
      var dl = elemento("dl");
      filas(dl, [["Total", e.total], ["Su pago", e.efectivo], ["Su vuelto", e.vuelto]]);
      caja.appendChild(dl);
    } else {
      var t = d.tarjeta || {};
      caja.appendChild(elemento("h2", "", "Pago con tarjeta"));
      var dt = elemento("dl");
      filas(dt, [["Total", t.total], ["Tarjeta", t.tarjeta], ["Cuotas", t.cuotas]]);
      caja.appendChild(dt);
    }
  }

  function dibujarPromocionesPublicidad(promos) {
    var lista = $("listapromospublicidad");
    lista.textContent = "";
    promos.forEach(function (p) {
      var li = elemento("li", "", p.descripcion);
      var desde = p.vigenciadesde || "", hasta = p.vigenciahasta || "";
      if (desde || hasta) li.appendChild(elemento("span", "vigencia", "Vigencia: " + desde + " al " + hasta));
      lista.appendChild(li);
    });
    mostrar($("promospublicidad"), promos.length > 0);
  }

  // The pictures in turn. Each probe gives new addresses (a fresh query), so a changed list
  // starts over and the browser fetches the pictures again.
  function ponerImagenes(lista) {
    var nuevas = lista.map(String);
    if (nuevas.join("\n") === imagenes.join("\n")) return;
    imagenes = nuevas;
    imagenActual = 0;
    if (rotacion) clearInterval(rotacion);
    rotacion = null;
    mostrar($("publicidad"), imagenes.length > 0);
    if (!imagenes.length) {
      $("imagenpublicidad").removeAttribute("src");
      return;
    }
    $("imagenpublicidad").src = imagenes[0];
    if (imagenes.length > 1) {
      rotacion = setInterval(function () {
        imagenActual = (imagenActual + 1) % imagenes.length;
        $("imagenpublicidad").src = imagenes[imagenActual];
      }, ROTACION_MS);
    }
  }

  conectar();
})();
