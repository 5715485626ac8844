// The synchronisation run itself, step by step: the token, the catalogues, the order, the table
// loop (structure change, upload, data change), the refresh of what changed and the closing rows.
#include "sync/usincronizacion.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "sync/ucodigos_sincro.h"
#include "sync/udescarga.h"
#include "sync/umodelo.h"
#include "sync/unotificaciones.h"
#include "sync/unube.h"
#include "sync/ureconstruccion.h"
#include "sync/usubida.h"
#include "sync/uventanaprincipal.h"

#include <QThread>

#include <vector>

namespace {

const QString kModelos = QStringLiteral("Modelos");

bool Cancelada() { return SincronizacionCancelada(); }

QString Texto(TDataSet& datos, const QString& campo) {
  const auto f = datos.FindField(campo);
  return f ? f->AsString() : QString();
}
int Entero(TDataSet& datos, const QString& campo) {
  const auto f = datos.FindField(campo);
  return f && !f->IsNull() ? int(f->AsInteger()) : 0;
}

bool Es(const QString& t, const char* nombre) { return t.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; }

// The tables whose local rows are the only ones: a rebuild puts them back and never downloads them.
bool EsTablaDeMovimientosLocales(const QString& t) {
  return Es(t, "Ventas") || Es(t, "VentasItems") || Es(t, "MovCaja");
}

void EnVentana(const std::function<void(TVentanaPrincipalSincro&)>& f) {
  try {
    EnHiloPrincipal([&] {
      try {
        if (auto v = VentanaPrincipal()) f(*v);
      } catch (...) {}
    });
  } catch (...) {}
}

struct TTablaCambiada {
  QString Tabla;
  QString Ids;
};

// What one run carries from step to step.
struct TCorrida {
  TCorrida(std::atomic<int>& progreso, tSincronizar* hilo) : Progreso(progreso), Hilo(hilo) {}
  std::atomic<int>& Progreso;
  tSincronizar* Hilo;
  QString Login = UsuarioNube();
  TMemTable Remoto;     // the cloud's catalogue
  TMemTable Local;      // the local catalogue, reloaded for each table
  QStringList Nombres;  // idTabla of the remote catalogue's rows, in the cloud's order
  std::vector<TTablaCambiada> Cambiadas;
  QString Tabla;  // the table under way, for the failure lines
  bool HayError = false;
  bool Notificaciones = false;
};

// The four stamps of a table: the local catalogue's and the cloud's, data and structure.
struct TSellosTabla {
  QString DmlLocal, DmlRemoto, DdlLocal;
  TFechaHora FechaDmlLocal, FechaDmlRemoto, FechaDdlLocal, FechaDdlRemoto;
  int TipoLocal = TipoSincro::SoloLocal;
};

// Without a token the run does not start.
bool HayToken() {
  try {
    QString error;
    AsegurarToken(error);
    return !TokenApiVacio();
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioNube() + QStringLiteral(": SincronizarConAPI ERROR: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

// Every remote Modelos row into the remote catalogue.
void CargarCatalogoRemoto(TCorrida& c) {
  EscribirLog(QStringLiteral("Antes de CargarTablaDesdeApi Modelos"));
  Descarga::CargarTablaDesdeApi(kModelos, c.Remoto);
  if (!c.Remoto.Active()) c.Remoto.Open();
  EscribirLog(QStringLiteral("Despues de CargarTablaDesdeApi Modelos, registros: ") +
              QString::number(c.Remoto.RecordCount()));
  for (c.Remoto.First(); !c.Remoto.Eof(); c.Remoto.Next()) c.Nombres << Texto(c.Remoto, QStringLiteral("idTabla"));
}

// Productos and Impuestos moved; a failure keeps the cloud's order.
QList<int> OrdenarCatalogo(const TCorrida& c) {
  EscribirLog(QStringLiteral("Antes de mover Productos"));
  try {
    const bool productosVacia = !ExisteTabla(QStringLiteral("Productos")) || EsTablaVacia(QStringLiteral("Productos"));
    return OrdenDeSincronizacion(c.Nombres, productosVacia);
  } catch (const std::exception& e) {
    EscribirLogError(c.Login + QStringLiteral(": Error moviendo Productos/Impuestos en Modelos: ") + MensajeDe(e));
  }
  QList<int> orden;
  for (int i = 0; i < c.Nombres.size(); ++i) orden << i;
  return orden;
}

// The points of sale first, with the stamps read by the download itself.
void SincronizarPuntosDeVenta(const TCorrida& c) {
  if (!c.Nombres.contains(QStringLiteral("PuntosVenta"), Qt::CaseInsensitive) ||
      !ExisteTabla(QStringLiteral("PuntosVenta")))
    return;
  QString nota, ids;
  Descarga::SincronizarTabla(QStringLiteral("PuntosVenta"), nota, ids, QString(), QString());
}

// The local row of the same company and table, and the stamps as moments.
TSellosTabla LeerSellos(TCorrida& c, const QString& t) {
  TSellosTabla s;
  CargarTablaEnMemoria(kModelos, c.Local);
  const QString empresa = Texto(c.Remoto, QStringLiteral("idEmpresa"));
  QString ddlLocal;
  for (c.Local.First(); !c.Local.Eof(); c.Local.Next()) {
    if (Texto(c.Local, QStringLiteral("idEmpresa")) == empresa &&
        Texto(c.Local, QStringLiteral("idTabla")).compare(t, Qt::CaseInsensitive) == 0) {
      s.DmlLocal = Texto(c.Local, QStringLiteral("UltimaModificacionDML"));
      ddlLocal = s.DdlLocal = Texto(c.Local, QStringLiteral("UltimaModificacionDDL"));
      s.TipoLocal = Entero(c.Local, QStringLiteral("iTipoSincro"));
      break;
    }
  }
  s.DmlRemoto = Texto(c.Remoto, QStringLiteral("UltimaModificacionDML"));
  s.FechaDmlLocal = SelloModelo(s.DmlLocal, false);
  s.FechaDmlRemoto = SelloModelo(s.DmlRemoto, true);
  s.FechaDdlLocal = SelloModelo(ddlLocal, false);
  s.FechaDdlRemoto = SelloModelo(Texto(c.Remoto, QStringLiteral("UltimaModificacionDDL")), true);
  if (Es(t, "MODELOS") && s.FechaDdlLocal.EsNula() && s.FechaDdlRemoto == TFechaHora::DesdeMs(TFechaHora::kMsPorDia))
    s.FechaDdlRemoto = TFechaHora();
  return s;
}

// The tables whose local rows a rebuild puts back from the copy (the others are downloaded again).
bool ConservaFilasLocales(const QString& t, int tipoLocal) {
  return tipoLocal == TipoSincro::SoloLocal || tipoLocal == TipoSincro::HaciaNube || EsTablaDeMovimientosLocales(t);
}

// A rebuild that cannot go on is undone; when even that fails the recorded step stays, and the
// next run's start undoes it.
void DeshacerReconstruccion(TCorrida& c, const QString& t) {
  c.HayError = true;
  QString error;
  if (!Reconstruccion::Deshacer(t, error))
    EscribirLogError(c.Login + QStringLiteral(": SincronizarConAPI ERROR al deshacer la reconstrucción de [") + t +
                     QStringLiteral("]: ") + error);
  RehacerTablaEnMemoria(t);
}

// Before anything else: every rebuild an earlier run left recorded is finished or undone. One
// that cannot be ends the run, so that no table is rebuilt again over it.
bool RetomarReconstrucciones(TCorrida& c) {
  QStringList fallidas;
  QString error;
  QStringList tablas;
  try {
    tablas = Reconstruccion::EnCurso();
  } catch (...) {
  }
  const bool ok = Reconstruccion::Retomar(fallidas, error);
  for (const QString& t : tablas) RehacerTablaEnMemoria(t);
  if (!ok)
    EscribirLogError(c.Login + QStringLiteral(": SincronizarConAPI ERROR al retomar la reconstrucción de [") +
                     fallidas.join(QStringLiteral(", ")) + QStringLiteral("]: ") + error);
  return ok;
}

// The table rebuilt from the cloud's model, its local rows put back or downloaded again,
// and the main window's copy rebuilt. A table with unsent rows waits unless it is local only.
void CambiarEstructura(TCorrida& c, const QString& t, const TSellosTabla& s) {
  if (!(s.FechaDdlLocal < s.FechaDdlRemoto)) return;
  if (s.TipoLocal != TipoSincro::SoloLocal && HayCambiosLocalesPendientes(t)) return;
  QString error;
  // A failed copy leaves the table as it was.
  if (!Reconstruccion::Copiar(t, s.DdlLocal, s.DmlLocal, error)) {
    c.HayError = true;
    RehacerTablaEnMemoria(t);
    return;
  }
  try {
    if (!ExisteTabla(t)) Modelo::CreaTablaDesdeApi(t);
  } catch (const std::exception& e) {
    EscribirLogError(c.Login + QStringLiteral(": SincronizarConAPI ERROR al crear [") + t + QStringLiteral("]: ") +
                     MensajeDe(e));
    DeshacerReconstruccion(c, t);
    return;
  }
  if (!Reconstruccion::Restaurar(t, ConservaFilasLocales(t, s.TipoLocal), error)) {
    EscribirLogError(c.Login + QStringLiteral(": SincronizarConAPI ERROR al recuperar la copia de [") + t + "]");
    DeshacerReconstruccion(c, t);
    return;
  }
  if (s.TipoLocal != TipoSincro::SoloLocal && !EsTablaDeMovimientosLocales(t)) {
    // The rebuilt table is empty: its download starts from the beginning, not from the stamp the
    // old table had.
    QString nota, ids;
    const int r = Descarga::SincronizarTabla(t, nota, ids, QString(), QString());
    if (r == -1) c.HayError = true;
    else if (r > 0) c.Cambiadas.push_back({t, ids});
  }
  // The rows are in the new table from here on; a failure leaves the step recorded, and the next
  // run's start finishes it.
  if (!Reconstruccion::Terminar(t, error)) {
    EscribirLogError(c.Login + QStringLiteral(": SincronizarConAPI ERROR al terminar la reconstrucción de [") + t +
                     QStringLiteral("]: ") + error);
    c.HayError = true;
  }
  RehacerTablaEnMemoria(t);
}

// The rows changed since the local data stamp, and the change note as a notification.
void DescargarCambios(TCorrida& c, const QString& t, const TSellosTabla& s, int tipoRemoto) {
  if (!(s.FechaDmlLocal < s.FechaDmlRemoto) || !TipoSincro::SeDescarga(tipoRemoto)) return;
  QString nota, ids;
  const int r = Descarga::SincronizarTabla(t, nota, ids, s.DmlLocal, s.DmlRemoto);
  if (r == -1) c.HayError = true;
  else if (r > 0) c.Cambiadas.push_back({t, ids});
  if (!nota.isEmpty()) {
    GuardarNotificacionDesdeSincro(t, nota);
    c.Notificaciones = true;
  }
}

// One catalogue row: progress, creation, indexes, upload, structure and data.
void SincronizarFila(TCorrida& c, int fila, int contador) {
  c.Remoto.MoverA(fila);
  const QString t = c.Tabla = c.Nombres[fila];
  const bool esClientes = Es(t, "clientes");
  if (esClientes) EnVentana([](TVentanaPrincipalSincro& v) { v.DesconectarEventoClientes(); });

  const int filas = c.Nombres.isEmpty() ? 1 : int(c.Nombres.size());
  c.Progreso = contador * 100 / filas;
  if (c.Hilo) c.Hilo->AvisarProgreso(int(c.Nombres.size()) - contador);

  const bool existia = ExisteTabla(t);
  if (!existia) Modelo::CreaTablaDesdeApi(t);
  if (!FechaHoraInicioPrograma.EsNula() && FechaHoraInicioPrograma.MsHasta(AhoraFH()) < 60000) Modelo::CreaIndices(t);

  const int tipoRemoto = Entero(c.Remoto, QStringLiteral("iTipoSincro"));
  if (TipoSincro::SeSube(tipoRemoto) && existia && !CargarTablaEnApi(t, Cancelada)) c.HayError = true;

  const TSellosTabla sellos = LeerSellos(c, t);
  CambiarEstructura(c, t, sellos);
  DescargarCambios(c, t, sellos, tipoRemoto);

  // A failing table ends the loop; the customers' handler comes back at the very end then.
  if (!c.HayError && esClientes) EnVentana([](TVentanaPrincipalSincro& v) { v.ReconectarEventoClientes(); });
}

// The cached column lists, the settings and the main window's copies of what changed.
// True when a changed table moves stock.
bool RefrescarTablasCambiadas(const TCorrida& c) {
  EscribirLogTiempo(QStringLiteral("Reviso tablas actualizadas y refresco las que son en memoria"));
  bool afectaStock = false;
  if (Cancelada()) return false;
  for (const TTablaCambiada& cambio : c.Cambiadas) {
    const QString& n = cambio.Tabla;
    QString errorColumnas;
    // A table without a record class has no cached list to refresh: false with no error text.
    if (!CreaEstructuraEnStringList(n, &errorColumnas) && !errorColumnas.isEmpty())
      EscribirLogError(c.Login + QStringLiteral(": SincronizarConAPI ERROR al refrescar las columnas de [") + n +
                       QStringLiteral("]: ") + errorColumnas);
    if (Es(n, "ventasitems") || Es(n, "movstockitems") || Es(n, "ventas") || Es(n, "movstock") || Es(n, "compras") ||
        Es(n, "comprasitems"))
      afectaStock = true;
    if (Es(n, "empresas") || Es(n, "puntosventa")) {
      CargarDatosPOSEmpresas();
      CargarDatosPOSPuntosVenta();
      CargarDatosPOSSucursales();
    } else if (Es(n, "sucursales")) {
      CargarDatosPOSSucursales();
      EnVentana([](TVentanaPrincipalSincro& v) { v.ConfigurarInterfaz(); });
    } else if (Es(n, "depositoxptovta")) {
      CargarDatosPOSDepositoXPtoVta();
    } else if (Es(n, "parametros")) {
      CargarDatosPOSParametros();
    } else if (Es(n, "operadores")) {
      CargarDatosPOSOperadores();
    }
    if (Es(n, "productos") || Es(n, "familias") || Es(n, "tiposmovcaja") || Es(n, "clientes"))
      EnVentana([](TVentanaPrincipalSincro& v) { v.CargarPanelAccesoRapido(false); });
    if (Es(n, "productos")) EnVentana([](TVentanaPrincipalSincro& v) { v.HabilitarRubros(); });
    if (c.Hilo) {
      c.Hilo->SetTabla(n);
      c.Hilo->SetIds(cambio.Ids);
    }
    AsignarTablaEnMemoria(n, cambio.Ids);
  }
  return afectaStock;
}

// The stock recalculation is only reported here.
void InformarStock(bool afectaStock) {
  if (!afectaStock || Cancelada()) return;
  const QString fecha = fUltimoCalculodeStock.AQDateTime().toUTC().toString(Qt::ISODateWithMs);
  if (fUltimoCalculodeStock.MsHasta(AhoraFH()) / TFechaHora::kMsPorDia > 2)
    EscribirLogTiempo(QStringLiteral("Se deberia calcular stock pero es mucho tiempo, ultimo calculo") + fecha);
  else if (VentanaPrincipal())
    EscribirLogTiempo(QStringLiteral("Actualizando Stock (Sincro) en frmMain desde ") + fecha);
  else EscribirLogTiempo(QStringLiteral("Actualizando Stock (Sincro) desde ") + fecha);
}

// Each closing step with its timed line; their own failures are ignored.
void PasosDeCierre(TCorrida& c) {
  auto paso = [](const QString& nombre, const std::function<void()>& f) {
    EscribirLogTiempo(nombre);
    try {
      f();
    } catch (...) {}
  };
  paso(QStringLiteral("Registrar Fin Sincronización"), [&] {
    if (c.HayError)
      InsertarRegistro(CodigoRegistro::ErrorSincronizacion, QStringLiteral("Fin Sincronizacion con al menos un error"));
    else InsertarRegistro(CodigoRegistro::Sincronizacion, QStringLiteral("Fin Sincronizacion"));
  });
  paso(QStringLiteral("Registrar UltimaSincronizacion"), [&] {
    if (!Cancelada() && !c.HayError) UltimaSincronizacion = AhoraFH();
  });
  paso(QStringLiteral("Registrar UltimasNotificaciones"), [&] {
    if (c.Notificaciones) UltimasNotificaciones = AhoraFH();
  });
  paso(QStringLiteral("Cargar Registro"), [&] {
    if (!Cancelada()) CargarTablaEnApi(QStringLiteral("Registro"), Cancelada);
  });
  paso(QStringLiteral("Cerrar MemTableOnline"), [&] { c.Remoto.Close(); });
}

}  // namespace

bool SincronizacionCancelada() {
  // A stop asked of the run's thread counts even before the run cleared the program-wide flag.
  return CancelarSincronizacion.load() || QThread::currentThread()->isInterruptionRequested();
}

bool Sincronizacion(std::atomic<int>& Progreso, tSincronizar* Hilo) {
  if (!HayToken()) return false;

  TCorrida c(Progreso, Hilo);
  InsertarRegistro(CodigoRegistro::Sincronizacion, QStringLiteral("Inciando Sincronizacion"));
  bool resultado = false;
  try {
    Progreso = 0;
    if (!ExisteTabla(kModelos) || EsTablaVacia(kModelos)) {
      EnVentana([](TVentanaPrincipalSincro& v) { v.ReconectarEventoClientes(); });
      return false;
    }
    if (!RetomarReconstrucciones(c)) {
      EnVentana([](TVentanaPrincipalSincro& v) { v.ReconectarEventoClientes(); });
      return false;
    }
    CargarCatalogoRemoto(c);
    const QList<int> orden = OrdenarCatalogo(c);
    SincronizarPuntosDeVenta(c);
    for (int k = 0; k < orden.size() && !Cancelada() && !c.HayError; ++k) SincronizarFila(c, orden[k], k + 1);
    c.Tabla.clear();
    InformarStock(RefrescarTablasCambiadas(c));
    resultado = !c.HayError;
    PasosDeCierre(c);
  } catch (const std::exception& e) {
    EscribirLogError(c.Login + QStringLiteral(": SincronizarConAPI ERROR en tabla [") + c.Tabla + QStringLiteral("] ") +
                     MensajeDe(e));
    EscribirLogTiempo(QStringLiteral("Sincro con error en tabla [") + c.Tabla + QStringLiteral("]: ") + MensajeDe(e));
    resultado = false;
  } catch (...) {
    resultado = false;
  }
  EnVentana([](TVentanaPrincipalSincro& v) { v.ReconectarEventoClientes(); });
  return resultado;
}
