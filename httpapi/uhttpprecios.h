#pragma once
// The POST routes by which other terminals change product data and leave stock counts: the seven
// unit prices ("informarprecios"), the two barcodes ("informarcodigosdebarras") and the dated
// stock-count file ("inventarioproductos").
//
// All three write, so each admits only a caller that EsSolicitudAutorizada accepts on its header
// lines or, for a JSON object body, whose top-level "param_idvendedor" and "param_codigo" pass
// ValidarVendedorApp; anyone else gets 401 and nothing is written.
//
// The product routes check the whole array before any row changes (a malformed element changes
// nothing: 400). Each found product is then saved through ActualizarRegistro on "Productos" (a
// download-only table goes to the cloud first and is then stored locally too); a refused save
// ends the request with {"error": ...} naming the product, and the rows saved before it stay. The
// main window's product table is refreshed for the rows saved.

#include "httpapi/uhttprutas.h"

#include <QString>

// Appends the id, quoted, to a list of changed products ('a','b'), as the window's refresh of its
// product table takes it.
void AgregarProductoModificado(QString& ProductosModificados, const QString& Id);

TRespuestaRuta EndpointInformarPrecios(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointInformarCodigosDeBarras(TSolicitudHttp& Solicitud);
// Saves the body, which must be JSON, as realm + "_inventario_" + "yy-MM-dd_HH-mm-ss" (local
// time, the program's clock) + ".json" in the data folder, replacing a file of the same name.
TRespuestaRuta EndpointInventarioProductos(TSolicitudHttp& Solicitud);
// The file name a stock count posted at that moment gets.
QString ArchivoInventario(const class QDateTime& Momento);

// The waiters' app's price poll ("precioproductos", open to anyone): scodproducto, snombre,
// rpreciou, sean, sean2 and surlimage1 of the products, not deleted, that match any of the
// parameters (no parameter: all of them), as DatasetAJSONColumnas writes them. Every phone of the
// room asks for it several times a minute, so the reply for a parameter list is kept and built
// again only after something was committed to the database (GeneracionEscrituras).
TRespuestaRuta EndpointPrecioProductos(TSolicitudHttp& Solicitud);
// The same reply built from the database every time.
QString ConstruirPrecioProductos(const QStringList& Parametros);

// Installs the three routes.
void InstalarRutasPreciosHTTP(TRutasHttp& Rutas);
