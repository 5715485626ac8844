#include "settings/ueditarpanel_logica.h"

#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/excepcion.h"
#include "platform/json.h"

#include <QFile>

QStringList NombresAccionesBoton() {
  return {QStringLiteral("Producto"),       QStringLiteral("Cliente"),     QStringLiteral("Familia"),
          QStringLiteral("Rubro"),          QStringLiteral("Ingresos"),    QStringLiteral("Egresos"),
          QStringLiteral("Descuentos"),     QStringLiteral("Lista"),       QStringLiteral("Pago Efectivo"),
          QStringLiteral("Pago Tarjeta"),   QStringLiteral("Pago Cheque"), QStringLiteral("Pago Transferencia")};
}

QString ArmarFiltroBusqueda(const QString& Campo, const QString& Texto) {
  QStringList condiciones;
  for (const QString& palabra : Texto.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts))
    condiciones << QLatin1Char('(') + Campo + QStringLiteral(" LIKE ") +
                       QuotedStr(QLatin1Char('*') + palabra + QLatin1Char('*')) + QLatin1Char(')');
  return condiciones.join(QStringLiteral(" AND "));
}

QString JustificarTexto(const QString& Izquierda, const QString& Derecha, int Ancho) {
  QString izq = Izquierda;
  if (izq.length() + Derecha.length() > Ancho) izq = izq.left(qMax(0, Ancho - int(Derecha.length())));
  QString t = izq + QString(qMax(0, Ancho - int(izq.length() + Derecha.length())), QLatin1Char(' ')) + Derecha;
  while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  return t;
}

QString TextoPlanTarjeta(const QString& Descripcion, int Cuotas) {
  return JustificarTexto(Descripcion, QStringLiteral(" - ") + QString::number(Cuotas), 17);
}

QString SqlPlanesTarjeta() {
  return QStringList{QStringLiteral("SELECT CuotasXCondPago.id,"),
                     QStringLiteral(" TiposCondPago.sDescripcion as sDescripcion,"),
                     QStringLiteral(" CuotasXCondPago.iCuota as iCuota"),
                     QStringLiteral(" FROM TiposCondPago"),
                     QStringLiteral(" LEFT JOIN CuotasXCondPago ON TiposCondPago.sCondPago = CuotasXCondPago.sCondPago"),
                     QStringLiteral("                    AND CuotasXCondPago.iCuota > 0"),
                     QStringLiteral(" WHERE TiposCondPago.iTipo IN (1,2)"),
                     QStringLiteral(" AND TiposCondPago.bActivo <> 'F'"),
                     QStringLiteral(" AND TiposCondPago.DeletedOn IS NULL"),
                     QStringLiteral(" ORDER BY TiposCondPago.sDescripcion, CuotasXCondPago.iCuota")}
      .join(QStringLiteral("\r\n"));
}

QStringList OpcionesAccesoRapido(const QStringList& Usados, const QString& Propio,
                                 const std::function<bool(const QString&)>& EsAtajoValido) {
  QStringList l{QString()};
  auto libre = [&](const QString& t) {
    for (const QString& u : Usados)
      if (u.compare(t, Qt::CaseInsensitive) == 0) return false;
    return true;
  };
  for (int i = 0; i <= 9; ++i)
    if (const QString t = QStringLiteral("Ctrl+%1").arg(i); libre(t)) l << t;
  for (int i = 1; i <= 12; ++i)
    if (const QString t = QStringLiteral("Ctrl+F%1").arg(i); libre(t)) l << t;
  // The button's own shortcut stays offered, unless it names none.
  if (!Propio.trimmed().isEmpty() && !l.contains(Propio, Qt::CaseInsensitive) && EsAtajoValido && EsAtajoValido(Propio))
    l << Propio;
  return l;
}

QString ArchivoListas() { return CarpetaDatos() + NombreArchivoRealm(RealmLogin) + QStringLiteral("_listas.json"); }

QStringList LeerNombresListas(const QString& Archivo) {
  QStringList l;
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly)) return l;
  TJsonDocumento doc;
  if (!JsonParsear(f.readAll(), doc) || !doc.IsObject()) return l;
  if (const TJsonValor* listas = JsonMiembro(doc, "listas"); listas && listas->IsArray())
    for (const TJsonValor& v : listas->GetArray())
      if (v.IsString()) l << QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
  return l;
}

// --- The button editor -------------------------------------------------------------------------

void TEstadoEditarBoton::Cargar() {
  CargarTablaEnMemoria(QStringLiteral("Familias"), Familias);
  CargarTablaEnMemoria(QStringLiteral("Productos"), Productos);
  CargarTablaEnMemoria(QStringLiteral("Clientes"), Clientes);
  CargarTablaEnMemoria(QStringLiteral("TiposMovCaja"), TiposMovCaja);
  QString error;
  if (!CargarQueryDesdeFS(SqlPlanesTarjeta(), Tarjetas, &error))
    throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
  for (TMemTable* t : {&Familias, &Productos, &Clientes, &TiposMovCaja, &Tarjetas}) t->SetFilterCaseInsensitive(true);
}

TMemTable* TEstadoEditarBoton::TablaDe(int Tipo) {
  switch (Tipo) {
    case 0: case 3: return &Productos;
    case 1: return &Clientes;
    case 2: return &Familias;
    case 4: case 5: return &TiposMovCaja;
    case 9: return &Tarjetas;
    default: return nullptr;
  }
}

QString TEstadoEditarBoton::CampoBusqueda(int Tipo) const {
  switch (Tipo) {
    case 0: case 3: return QStringLiteral("sNombre");
    case 1: return QStringLiteral("sRazonSocial");
    case 2: return QStringLiteral("sFamilia");
    case 4: case 5: return QStringLiteral("sTipoMovCaja");
    case 9: return QStringLiteral("sDescripcion");
    default: return {};
  }
}

QString TEstadoEditarBoton::FiltroBase(int Tipo) const {
  switch (Tipo) {
    case 0: return QStringLiteral("sTipoProducto <> 'I' AND sTipoProducto <> 'U' AND bActivo = 'T'");
    case 3: return QStringLiteral("sTipoProducto = 'U' AND bActivo = 'T'");
    case 4: return QStringLiteral("iTipo = '0' AND iSumaResta = 1 AND bActivo = 'T'");
    case 5: return QStringLiteral("iTipo = '0' AND iSumaResta = -1 AND bActivo = 'T'");
    default: return {};
  }
}

void TEstadoEditarBoton::Filtrar(int Tipo, const QString& Busqueda) {
  TMemTable* t = TablaDe(Tipo);
  if (!t) return;
  // The search replaces the kind's base filter.
  const QString filtro = Busqueda.trimmed().isEmpty() ? FiltroBase(Tipo) : ArmarFiltroBusqueda(CampoBusqueda(Tipo), Busqueda);
  t->SetFilter(filtro);
  t->SetFiltered(!filtro.isEmpty());
  t->First();
}

bool TEstadoEditarBoton::Ubicar(int Tipo, const QString& Id) {
  TMemTable* t = TablaDe(Tipo);
  return t && !Id.isEmpty() && t->Locate(QStringLiteral("id"), Id);
}

QString TEstadoEditarBoton::IdActual(int Tipo) {
  TMemTable* t = TablaDe(Tipo);
  if (!t || t->IsEmpty() || t->Eof()) return {};
  return t->FieldByName(QStringLiteral("id")).AsString();
}

int TEstadoEditarBoton::CuotasActuales() {
  if (Tarjetas.IsEmpty() || Tarjetas.Eof()) return 0;
  return int(Tarjetas.FieldByName(QStringLiteral("iCuota")).AsInteger());
}

QString TEstadoEditarBoton::TextoPropuesto(int Tipo, double Valor, const QString& Lista) {
  switch (Tipo) {
    case 6:
      return Valor == 0 ? QStringLiteral("Descuento") : QStringLiteral("Descuento de ") + QString::number(Valor) + QLatin1Char('%');
    case 7: return Lista;
    case 8: return QStringLiteral("EFECTIVO");
    case 10: return QStringLiteral("CHEQUE");
    case 11: return QStringLiteral("TRANSFERENCIA");
    default: break;
  }
  TMemTable* t = TablaDe(Tipo);
  if (!t || t->IsEmpty() || t->Eof()) return {};
  if (Tipo == 9) return TextoPlanTarjeta(t->FieldByName(QStringLiteral("sDescripcion")).AsString(), CuotasActuales());
  const char* campo = Tipo == 1 ? "sRazonSocial" : Tipo == 2 ? "sFamilia" : (Tipo == 4 || Tipo == 5) ? "sTipoMovCaja" : "sNombre";
  return t->FieldByName(QString::fromLatin1(campo)).AsString();
}

// --- The tabs editor ---------------------------------------------------------------------------

void TEstadoEditarTabs::Agregar() {
  Tabs << QStringLiteral("Nueva Pestaña ") + QString::number(Tabs.size() + 1);
}

bool TEstadoEditarTabs::Eliminar() {
  if (Tabs.size() <= 1 || Seleccionada < 0 || Seleccionada >= Tabs.size()) return false;
  Tabs.removeAt(Seleccionada);
  Seleccionada = qMin(Seleccionada, int(Tabs.size()) - 1);
  return true;
}

void TEstadoEditarTabs::Renombrar(const QString& Texto) {
  if (Texto.isEmpty() || Seleccionada < 0 || Seleccionada >= Tabs.size()) return;
  Tabs[Seleccionada] = Texto.left(kLargoMaximo);
}
