/*
 * Turns a set of checked boxes into deletions in three stages. The first settles which boxes may
 * stay checked, the second lists the matching steps without touching any data, and the third runs
 * the list in order. The step builder does not apply the box rules itself, so it should be given
 * the boxes that the first stage returned.
 */
#include "settings/uborrardatos_logica.h"

#include "data/dmConexion.h"
#include "data/globales_retencion.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/usincronismo_logica.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Example: with all boxes checked except TodasLasVentas, the first pass clears families, products
// and customers, but suppliers survive because products were still checked when their flag was
// computed. The second pass clears suppliers, and the third changes nothing and ends the loop.
TEstadoBorrarDatos RevisarCasillasBorrarDatos(TCasillasBorrarDatos c) {
  TEstadoBorrarDatos e;
  // Unchecking one master box can disable another: run until nothing changes (at most four times).
  for (;;) {
    // The four flags are computed before this pass clears any box. They match the returned boxes
    // because the loop ends only on a pass that cleared nothing.
    e.FamiliasHabilitada =
        c.TodasLasVentas && c.TodasLasCompras && c.TodosLosComprobantesDeStock && c.TodosLosProductos;
    e.ProductosHabilitada = c.TodasLasVentas && c.TodasLasCompras && c.TodosLosComprobantesDeStock;
    e.ClientesHabilitada = c.TodasLasVentas;
    e.ProveedoresHabilitada = c.TodasLasCompras && c.TodosLosProductos;
    const TCasillasBorrarDatos antes = c;
    // The "&&" with the old value means a box can be cleared here but never set, so the loop must
    // end.
    c.TodasLasFamilias = c.TodasLasFamilias && e.FamiliasHabilitada;
    c.TodosLosProductos = c.TodosLosProductos && e.ProductosHabilitada;
    c.TodosLosClientes = c.TodosLosClientes && e.ClientesHabilitada;
    c.TodosLosProveedores = c.TodosLosProveedores && e.ProveedoresHabilitada;
    if (c == antes) break;
  }
  e.Casillas = c;
  e.BorrarHabilitado = c.TodasLasVentas || c.TodasLasVentasPendientes || c.TodasLasVentasManuales ||
                       c.TodasLasCompras || c.TodasLasComprasManuales || c.TodosLosComprobantesDeStock ||
                       c.StockEnFecha || c.TodasLasFamilias || c.TodosLosProductos || c.TodosLosClientes ||
                       c.TodosLosProveedores || c.Registro || c.Configuracion;
  return e;
}

std::vector<TPasoBorrado> PasosBorrarDatos(const TCasillasBorrarDatos& c, const QDate& Hasta,
                                           const QString& CarpetaDatos, const QString& Realm) {
  std::vector<TPasoBorrado> r;
  // Adds one step per table in the order written, which puts item tables ahead of the table of
  // their documents.
  const auto porAntiguedad = [&](std::initializer_list<const char*> tablas, int dias) {
    for (const char* t : tablas) {
      TPasoBorrado p;
      p.Tipo = TTipoPasoBorrado::LimpiarTablaPorAntiguedad;
      p.Tabla = QString::fromLatin1(t);
      p.Dias = dias;
      r.push_back(p);
    }
  };
  // Dias is not set here, so these steps carry its default of 0.
  const auto noFiscales = [&](std::initializer_list<const char*> tablas) {
    for (const char* t : tablas) {
      TPasoBorrado p;
      p.Tipo = TTipoPasoBorrado::LimpiarDocumentosNoFiscales;
      p.Tabla = QString::fromLatin1(t);
      r.push_back(p);
    }
  };
  if (c.TodasLasVentas) porAntiguedad({"VentasStock", "VentasItems", "Ventas"}, 0);
  if (c.TodasLasVentasPendientes) {
    TPasoBorrado p;
    p.Tipo = TTipoPasoBorrado::EliminarVentasCAEASinInformar;
    p.Hasta = FinDelDia(Hasta);
    r.push_back(p);
  }
  if (c.TodasLasVentasManuales) noFiscales({"VentasStock", "VentasItems", "Ventas"});
  // With an age no row reaches, the table is emptied.
  if (c.StockEnFecha) porAntiguedad({"Stockenfecha"}, 99999);
  if (c.TodasLasCompras) porAntiguedad({"ComprasItems", "Compras"}, 0);
  if (c.TodasLasComprasManuales) noFiscales({"ComprasItems", "Compras"});
  if (c.TodosLosComprobantesDeStock) porAntiguedad({"MovStockItems", "MovStock"}, 0);
  if (c.TodasLasFamilias) porAntiguedad({"Familias"}, 0);
  if (c.TodosLosProductos) porAntiguedad({"Productos"}, 0);
  if (c.TodosLosClientes) porAntiguedad({"Clientes"}, 0);
  if (c.TodosLosProveedores) porAntiguedad({"Proveedores"}, 0);
  if (c.Registro) porAntiguedad({"Registro"}, 999999);
  if (c.Configuracion) {
    TPasoBorrado descartar;
    descartar.Tipo = TTipoPasoBorrado::DescartarConfiguracion;
    r.push_back(descartar);
    const QString cuenta = NombreArchivoRealm(Realm);
    const QStringList nombres = {QStringLiteral("config.json"), QStringLiteral("notif.json"),
                                 cuenta + QStringLiteral("_pp.json"), cuenta + QStringLiteral("_mesas.json"),
                                 cuenta + QStringLiteral("_asignarmesas.json")};
    for (const QString& nombre : nombres) {
      TPasoBorrado p;
      p.Tipo = TTipoPasoBorrado::BorrarArchivo;
      // No separator is added, so CarpetaDatos must already end with "/": "/datos/" gives
      // "/datos/config.json".
      p.Archivo = CarpetaDatos + nombre;
      r.push_back(p);
    }
  }
  return r;
}

void EjecutarPasoBorrado(const TPasoBorrado& Paso) {
  try {
    // The routines log their own failures; the wipe goes on whatever each one answers.
    switch (Paso.Tipo) {
      case TTipoPasoBorrado::LimpiarTablaPorAntiguedad:
        (void)LimpiarTablaPorAntiguedad(Paso.Tabla, Paso.Dias);
        break;
      case TTipoPasoBorrado::EliminarVentasCAEASinInformar:
        (void)EliminarVentasCAEASinInformar(Paso.Hasta);
        break;
      case TTipoPasoBorrado::LimpiarDocumentosNoFiscales:
        (void)LimpiarDocumentosNoFiscales(Paso.Tabla, Paso.Dias);
        break;
      case TTipoPasoBorrado::DescartarConfiguracion:
        TArchivoConfiguracion::DescartarConfiguracion();
        break;
      case TTipoPasoBorrado::BorrarArchivo:
        // A file that was never created is simply passed over, and the answer of the removal is
        // dropped on purpose.
        if (QFileInfo::exists(Paso.Archivo)) (void)QFile::remove(Paso.Archivo);
        break;
    }
  } catch (...) {
  }
}

void EjecutarPasosBorrado(const std::vector<TPasoBorrado>& Pasos, const std::function<void(const TPasoBorrado&)>& Ejecutar) {
  for (const TPasoBorrado& p : Pasos) {
    // Needed besides the catch inside EjecutarPasoBorrado, because a function supplied by the
    // caller may raise too.
    try {
      if (Ejecutar) Ejecutar(p);
      else EjecutarPasoBorrado(p);
    } catch (...) {
    }
  }
}
