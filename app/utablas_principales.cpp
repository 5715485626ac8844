// The sale screen's in-memory tables: their names and their creation from the local tables.
#include "app/utablas_principales.h"

#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"

// The spellings are the members' own, and TablaEnMemoria resolves each of them because it ignores
// letter case. Its shorter aliases, such as "ventas" for tblVentas, are left out. The two "Atach"
// names lead to the same objects as Productos and ProductosExtendido, so a walk over this list
// meets those two tables twice.
QStringList TTablasPrincipales::NombresTablasEnMemoria() const {
  return {QStringLiteral("Impuestos"),
          QStringLiteral("TiposMovStock"),
          QStringLiteral("PuntosVenta"),
          QStringLiteral("Empresas"),
          QStringLiteral("Depositos"),
          QStringLiteral("Operadores"),
          QStringLiteral("Productos"),
          QStringLiteral("ProductosAtach"),
          QStringLiteral("ProductosExtendido"),
          QStringLiteral("ProductosExtendidoAtach"),
          QStringLiteral("tblVentasstock"),
          QStringLiteral("Clientes"),
          QStringLiteral("Vendedores"),
          QStringLiteral("Delivery"),
          QStringLiteral("WebApps"),
          QStringLiteral("tblRenglones"),
          QStringLiteral("tblMovCaja"),
          QStringLiteral("tblMovStock"),
          QStringLiteral("tblMovStockItems"),
          QStringLiteral("tblVentas"),
          QStringLiteral("tblVentasItems"),
          QStringLiteral("tblPedidos"),
          QStringLiteral("FPErrores"),
          QStringLiteral("Promociones"),
          QStringLiteral("Proveedores")};
}

// Trims and lowers the name once, then compares it with each key in turn: " Ventas " becomes
// "ventas" and gives tblVentas, the same table "tblVentas" gives. The pointer belongs to this
// object, so the caller must not delete it.
TMemTable* TTablasPrincipales::TablaEnMemoria(const QString& Nombre) {
  const QString n = Nombre.trimmed().toLower();
  struct Par {
    const char* Nombre;
    TMemTable* Tabla;
  };
  // Keys must be written in lower case, since the name is lowered before the comparison and a
  // capital here would never match. The companions take no "&" because they are already pointers.
  const Par pares[] = {
      {"impuestos", &Impuestos},
      {"tiposmovstock", &TiposMovStock},
      {"puntosventa", &PuntosVenta},
      {"empresas", &Empresas},
      {"depositos", &Depositos},
      {"operadores", &Operadores},
      {"productos", &Productos},
      {"productosatach", ProductosAtach},
      {"productosextendido", &ProductosExtendido},
      {"productosextendidoatach", ProductosExtendidoAtach},
      {"tblventasstock", &tblVentasstock},
      {"ventasstock", &tblVentasstock},
      {"clientes", &Clientes},
      {"vendedores", &Vendedores},
      {"delivery", &Delivery},
      {"webapps", &WebApps},
      {"tblrenglones", &tblRenglones},
      {"renglones", &tblRenglones},
      {"tblmovcaja", &tblMovCaja},
      {"movcaja", &tblMovCaja},
      {"tblmovstock", &tblMovStock},
      {"movstock", &tblMovStock},
      {"tblmovstockitems", &tblMovStockItems},
      {"movstockitems", &tblMovStockItems},
      {"tblventas", &tblVentas},
      {"ventas", &tblVentas},
      {"tblventasitems", &tblVentasItems},
      {"ventasitems", &tblVentasItems},
      {"tblpedidos", &tblPedidos},
      {"pedidos", &tblPedidos},
      {"fperrores", &FPErrores},
      {"promociones", &Promociones},
      {"proveedores", &Proveedores},
  };
  for (const Par& p : pares)
    if (n == QLatin1String(p.Nombre)) return p.Tabla;
  return nullptr;
}

bool TTablasPrincipales::CrearTabla(TMemTable& Tabla, const QString& Estructura, bool Cargar) {
  if (Tabla.Active()) Tabla.Close();
  // With no structure the table stays closed, and only this case returns false; an exception from
  // the load below goes through to the caller.
  if (!CreaEstructura(Estructura, Tabla)) {
    EscribirLog(QStringLiteral("Incializar: sin estructura para ") + Estructura);
    return false;
  }
  if (Cargar) CargarTablaEnMemoria(Estructura, Tabla);
  else Tabla.Open();
  return true;
}
