#include "sync/usincronizacion.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "sync/uconfiguracioninicial.h"
#include "sync/udescarga.h"
#include "sync/umodelo.h"
#include "sync/unotificaciones.h"
#include "sync/unube.h"
#include "sync/usubida.h"
#include "sync/uventanaprincipal.h"

#include <QCoreApplication>
#include <QMetaObject>

std::atomic<bool> CancelarSincronizacion{false};
TFechaHora UltimasNotificaciones;

namespace {

bool Cancelada() { return CancelarSincronizacion.load(); }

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
bool EsTablaDeMovimientosLocales(const QString& t) { return Es(t, "Ventas") || Es(t, "VentasItems") || Es(t, "MovCaja"); }

void EnVentana(const std::function<void(TVentanaPrincipalSincro&)>& f) {
  try {
    EnHiloPrincipal([&] {
      try {
        if (auto v = VentanaPrincipal()) f(*v);
      } catch (...) {
      }
    });
  } catch (...) {
  }
}

struct TTablaCambiada {
  QString Tabla;
  QString Ids;
};

}  // namespace

// --- Main thread ---------------------------------------------------------------------------------

void AsignarTablaEnMemoria(const QString& Tabla, const QString& Ids) {
  EnVentana([&](TVentanaPrincipalSincro& v) {
    TMemTable* tabla = v.TablaEnMemoria(Tabla);
    if (!tabla) return;
    if (Es(Tabla, "PRODUCTOSEXTENDIDO")) {
      CargarTablaEnMemoria(QStringLiteral("Productosextendido"), *tabla);
      return;
    }
    EscribirLogTiempo(QStringLiteral("AsignarTablaEnMemoria: ") + Tabla);
    const bool conId = tabla->IndiceCampo(QStringLiteral("id")) >= 0;
    QVariant id;
    if (conId && tabla->Active() && !tabla->IsEmpty()) id = tabla->FieldByName(QStringLiteral("id")).AsVariant();
    if (TMemTable* adjunta = v.TablaEnMemoria(Tabla + QStringLiteral("Atach")))
      ActualizarRegistrosEnMemoria(Tabla, Ids, adjunta);
    else
      RecargarTablaEnMemoria(Tabla, tabla);
    if (conId && id.isValid()) tabla->Locate(QStringLiteral("id"), id, true);
  });
}

void RehacerTablaEnMemoria(const QString& Tabla) {
  EnVentana([&](TVentanaPrincipalSincro& v) {
    TMemTable* tabla = v.TablaEnMemoria(Tabla);
    if (!tabla) return;
    tabla->DisableControls();
    TMemTable* adjunta = v.TablaEnMemoria(Tabla + QStringLiteral("Atach"));
    try {
      if (adjunta) v.DesacoplarAdjunta(*tabla, *adjunta);
      QVariant id;
      if (tabla->Active() && !tabla->IsEmpty() && tabla->IndiceCampo(QStringLiteral("id")) >= 0)
        id = tabla->FieldByName(QStringLiteral("id")).AsVariant();
      if (tabla->Active()) tabla->EmptyTable();
      tabla->Close();
      if (adjunta) v.AcoplarAdjunta(*tabla, *adjunta);
      CargarTablaEnMemoria(Tabla, *tabla);
      if (id.isValid()) tabla->Locate(QStringLiteral("id"), id, true);
    } catch (...) {
    }
    tabla->EnableControls();
  });
}

// --- Stamps and order ------------------------------------------------------------------------------

TFechaHora SelloModelo(const QString& Texto, bool Remoto) {
  const TFechaHora corto = Remoto ? TFechaHora::DesdeMs(TFechaHora::kMsPorDia) : TFechaHora();
  if (Texto.size() < 16) return corto;
  auto parte = [&](int desde, int largo) {
    bool ok = false;
    const int n = Texto.mid(desde, largo).toInt(&ok);
    return ok ? n : 0;
  };
  try {
    return TFechaHora::Desde(parte(0, 4), parte(5, 2), parte(8, 2), parte(11, 2), parte(14, 2), parte(17, 2),
                             parte(20, 3));
  } catch (...) {
    return corto;
  }
}

QList<int> OrdenDeSincronizacion(const QStringList& Tablas, bool ProductosLocalVacia) {
  QList<int> orden;
  for (int i = 0; i < Tablas.size(); ++i) orden << i;
  auto mover = [&](const char* nombre, bool alPrincipio) {
    for (int k = 0; k < orden.size(); ++k) {
      if (!Es(Tablas[orden[k]], nombre)) continue;
      const int fila = orden.takeAt(k);
      // Inserted before the current row: the first one, or the last one.
      const int pos = alPrincipio || orden.isEmpty() ? 0 : int(orden.size()) - 1;
      orden.insert(pos, fila);
      return;
    }
  };
  mover("Productos", !ProductosLocalVacia);
  mover("Impuestos", false);
  return orden;
}

// --- The run ----------------------------------------------------------------------------------------

bool Sincronizacion(std::atomic<int>& Progreso, tSincronizar* Hilo) {
  bool resultado = false;
  try {
    QString error;
    AsegurarToken(error);
    if (TokenApiVacio()) return false;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioNube() + QStringLiteral(": SincronizarConAPI ERROR: ") + MensajeDe(e));
    return false;
  } catch (...) {
    return false;
  }

  TMemTable remoto, local;
  std::vector<TTablaCambiada> cambiadas;
  InsertarRegistro(5, QStringLiteral("Inciando Sincronizacion"));
  QString t;
  const QString login = UsuarioNube();
  try {
    Progreso = 0;
    int contador = 0;
    const QString modelos = QStringLiteral("Modelos");
    if (!ExisteTabla(modelos) || EsTablaVacia(modelos)) {
      EnVentana([](TVentanaPrincipalSincro& v) { v.ReconectarEventoClientes(); });
      return false;
    }

    EscribirLog(QStringLiteral("Antes de CargarTablaDesdeApi Modelos"));
    Descarga::CargarTablaDesdeApi(modelos, remoto);
    if (!remoto.Active()) remoto.Open();
    EscribirLog(QStringLiteral("Despues de CargarTablaDesdeApi Modelos, registros: ") +
                QString::number(remoto.RecordCount()));

    QStringList nombres;
    for (remoto.First(); !remoto.Eof(); remoto.Next()) nombres << Texto(remoto, QStringLiteral("idTabla"));
    QList<int> orden;
    EscribirLog(QStringLiteral("Antes de mover Productos"));
    try {
      const bool productosVacia = !ExisteTabla(QStringLiteral("Productos")) || EsTablaVacia(QStringLiteral("Productos"));
      orden = OrdenDeSincronizacion(nombres, productosVacia);
    } catch (const std::exception& e) {
      EscribirLogError(login + QStringLiteral(": Error moviendo Productos/Impuestos en Modelos: ") + MensajeDe(e));
      orden.clear();
      for (int i = 0; i < nombres.size(); ++i) orden << i;
    }

    bool hayError = false;
    bool notificaciones = false;
    if (nombres.contains(QStringLiteral("PuntosVenta"), Qt::CaseInsensitive) && ExisteTabla(QStringLiteral("PuntosVenta"))) {
      QString nota, ids;
      Descarga::SincronizarTabla(QStringLiteral("PuntosVenta"), nota, ids, QString(), QString());
    }

    const int filas = nombres.isEmpty() ? 1 : int(nombres.size());
    for (int k = 0; k < orden.size() && !Cancelada(); ++k) {
      remoto.MoverA(orden[k]);
      t = nombres[orden[k]];
      const bool esClientes = Es(t, "clientes");
      if (esClientes) EnVentana([](TVentanaPrincipalSincro& v) { v.DesconectarEventoClientes(); });

      ++contador;
      Progreso = contador * 100 / filas;
      if (Hilo) Hilo->AvisarProgreso(int(nombres.size()) - contador);

      const bool existia = ExisteTabla(t);
      if (!existia) Modelo::CreaTablaDesdeApi(t);
      if (!FechaHoraInicioPrograma.EsNula() && FechaHoraInicioPrograma.MsHasta(AhoraFH()) < 60000)
        Modelo::CreaIndices(t);

      const int tipoRemoto = Entero(remoto, QStringLiteral("iTipoSincro"));
      if ((tipoRemoto == 2 || tipoRemoto == 3) && existia) {
        if (!CargarTablaEnApi(t, Cancelada)) hayError = true;
      }

      CargarTablaEnMemoria(modelos, local);
      const QString empresa = Texto(remoto, QStringLiteral("idEmpresa"));
      QString dmlLocal, ddlLocal;
      int tipoLocal = 0;
      for (local.First(); !local.Eof(); local.Next()) {
        if (Texto(local, QStringLiteral("idEmpresa")) == empresa &&
            Texto(local, QStringLiteral("idTabla")).compare(t, Qt::CaseInsensitive) == 0) {
          dmlLocal = Texto(local, QStringLiteral("UltimaModificacionDML"));
          ddlLocal = Texto(local, QStringLiteral("UltimaModificacionDDL"));
          tipoLocal = Entero(local, QStringLiteral("iTipoSincro"));
          break;
        }
      }
      const QString dmlRemoto = Texto(remoto, QStringLiteral("UltimaModificacionDML"));
      const QString ddlRemoto = Texto(remoto, QStringLiteral("UltimaModificacionDDL"));
      const TFechaHora fDmlLocal = SelloModelo(dmlLocal, false), fDmlRemoto = SelloModelo(dmlRemoto, true);
      const TFechaHora fDdlLocal = SelloModelo(ddlLocal, false);
      TFechaHora fDdlRemoto = SelloModelo(ddlRemoto, true);
      if (Es(t, "MODELOS") && fDdlLocal.EsNula() && fDdlRemoto == TFechaHora::DesdeMs(TFechaHora::kMsPorDia))
        fDdlRemoto = TFechaHora();

      if (fDdlLocal < fDdlRemoto && !(tipoLocal != 0 && HayCambiosLocalesPendientes(t))) {
        // A failed copy leaves the table as it was: rebuilding it now would put back an older copy.
        if (!HacerCopiaTablaLocal(t)) {
          hayError = true;
        } else {
          if (!ExisteTabla(t)) Modelo::CreaTablaDesdeApi(t);
          if (tipoLocal == 0 || tipoLocal == 2 || EsTablaDeMovimientosLocales(t)) {
            if (!RecuperarCopiaTablaLocal(t)) {
              EscribirLogError(login + QStringLiteral(": SincronizarConAPI ERROR al recuperar la copia de [") + t + "]");
              hayError = true;
            }
          }
          if (tipoLocal != 0 && !EsTablaDeMovimientosLocales(t)) {
            // The rebuilt table is empty: its download starts from the beginning, not from the
            // stamp the old table had.
            QString nota, ids;
            const int r = Descarga::SincronizarTabla(t, nota, ids, QString(), QString());
            if (r == -1) hayError = true;
            else if (r > 0) cambiadas.push_back({t, ids});
            if (Es(t, "productos")) {
              QString errorStock;
              if (!EjecutarQuery(QStringLiteral("Productos"),
                                 QStringLiteral("update Productos set rStock = (select rStock from \"Productos-copia\" "
                                                "where Productos.id = \"Productos-copia\".id)"),
                                 errorStock)) {
                EscribirLogError(login + QStringLiteral(": SincronizarConAPI ERROR al conservar el stock: ") + errorStock);
                hayError = true;
              }
            }
          }
        }
        RehacerTablaEnMemoria(t);
      }

      if (fDmlLocal < fDmlRemoto && (tipoRemoto == 1 || tipoRemoto == 3)) {
        QString nota, ids;
        const int r = Descarga::SincronizarTabla(t, nota, ids, dmlLocal, dmlRemoto);
        if (r == -1) hayError = true;
        else if (r > 0) cambiadas.push_back({t, ids});
        if (!nota.isEmpty()) {
          GuardarNotificacionDesdeSincro(t, nota);
          notificaciones = true;
        }
      }

      if (hayError) break;
      if (esClientes) EnVentana([](TVentanaPrincipalSincro& v) { v.ReconectarEventoClientes(); });
    }
    t.clear();

    EscribirLogTiempo(QStringLiteral("Reviso tablas actualizadas y refresco las que son en memoria"));
    bool afectaStock = false;
    if (!Cancelada()) {
      for (const TTablaCambiada& c : cambiadas) {
        const QString& n = c.Tabla;
        CreaEstructuraEnStringList(n);
        if (Es(n, "ventasitems") || Es(n, "movstockitems") || Es(n, "ventas") || Es(n, "movstock") ||
            Es(n, "compras") || Es(n, "comprasitems"))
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
        if (Hilo) {
          Hilo->SetTabla(n);
          Hilo->SetIds(c.Ids);
        }
        AsignarTablaEnMemoria(n, c.Ids);
      }
    }

    if (afectaStock && !Cancelada()) {
      const QString fecha = fUltimoCalculodeStock.AQDateTime().toUTC().toString(Qt::ISODateWithMs);
      if (fUltimoCalculodeStock.MsHasta(AhoraFH()) / TFechaHora::kMsPorDia > 2)
        EscribirLogTiempo(QStringLiteral("Se deberia calcular stock pero es mucho tiempo, ultimo calculo") + fecha);
      else if (VentanaPrincipal())
        EscribirLogTiempo(QStringLiteral("Actualizando Stock (Sincro) en frmMain desde ") + fecha);
      else
        EscribirLogTiempo(QStringLiteral("Actualizando Stock (Sincro) desde ") + fecha);
    }

    resultado = !hayError;

    auto paso = [](const QString& nombre, const std::function<void()>& f) {
      EscribirLogTiempo(nombre);
      try {
        f();
      } catch (...) {
      }
    };
    paso(QStringLiteral("Registrar Fin Sincronización"), [&] {
      if (hayError) InsertarRegistro(6, QStringLiteral("Fin Sincronizacion con al menos un error"));
      else InsertarRegistro(5, QStringLiteral("Fin Sincronizacion"));
    });
    paso(QStringLiteral("Registrar UltimaSincronizacion"), [&] {
      if (!Cancelada() && !hayError) UltimaSincronizacion = AhoraFH();
    });
    paso(QStringLiteral("Registrar UltimasNotificaciones"), [&] {
      if (notificaciones) UltimasNotificaciones = AhoraFH();
    });
    paso(QStringLiteral("Cargar Registro"), [&] {
      if (!Cancelada()) CargarTablaEnApi(QStringLiteral("Registro"), Cancelada);
    });
    paso(QStringLiteral("Cerrar MemTableOnline"), [&] { remoto.Close(); });
  } catch (const std::exception& e) {
    EscribirLogError(login + QStringLiteral(": SincronizarConAPI ERROR en tabla [") + t + QStringLiteral("] ") + MensajeDe(e));
    EscribirLogTiempo(QStringLiteral("Sincro con error en tabla [") + t + QStringLiteral("]: ") + MensajeDe(e));
    resultado = false;
  } catch (...) {
    resultado = false;
  }
  EnVentana([](TVentanaPrincipalSincro& v) { v.ReconectarEventoClientes(); });
  return resultado;
}

// --- The thread ---------------------------------------------------------------------------------------

tSincronizar::tSincronizar(TAvisosSincronizacion Avisos, bool Iniciar, bool LiberarAlTerminar)
    : m_avisos(std::move(Avisos)) {
  EscribirLogTiempo(QStringLiteral("(Thread) Create - Inicio"));
  setStackSize(4u * 1024u * 1024u);
  QObject::connect(this, &QThread::finished, this, [this, LiberarAlTerminar] {
    if (m_avisos.OnTerminado) m_avisos.OnTerminado(*this);
    if (LiberarAlTerminar) deleteLater();
  });
  if (Iniciar) start();
  EscribirLogTiempo(QStringLiteral("(Thread) Create - Fin"));
}

tSincronizar::~tSincronizar() {
  wait();
  EscribirLogTiempo(QStringLiteral("(Thread) Destroy"));
}

QString tSincronizar::Tabla() const {
  QMutexLocker l(&m_mutex);
  return m_tabla;
}
QString tSincronizar::Ids() const {
  QMutexLocker l(&m_mutex);
  return m_ids;
}
void tSincronizar::SetTabla(const QString& Tabla) {
  QMutexLocker l(&m_mutex);
  if (m_tabla != Tabla) m_tabla = Tabla;
}
void tSincronizar::SetIds(const QString& Ids) {
  QMutexLocker l(&m_mutex);
  m_ids = Ids;
}

void tSincronizar::SetEstado(bool Estado) {
  m_estado = Estado;
  if (QCoreApplication::closingDown() || !m_avisos.OnEstado) return;
  EnHiloPrincipal([&] { m_avisos.OnEstado(Estado); });
}

void tSincronizar::AvisarProgreso(int Pendientes) {
  if (QCoreApplication::closingDown() || !m_avisos.OnProgreso) return;
  EnHiloPrincipal([&] { m_avisos.OnProgreso(Pendientes); });
}

void tSincronizar::run() {
  try {
    CancelarSincronizacion = false;
    EscribirLogTiempo(QStringLiteral("(Thread) Execute - Inicio"));
    RegistrarEvento(QStringLiteral("Sincro"), QStringLiteral("Inicio"));
    SetEstado(true);
    Resultado = Sincronizacion(Progreso, this);
    AvisarProgreso(0);
    RegistrarEvento(QStringLiteral("Sincro"), QStringLiteral("Fin"));
    EscribirLogTiempo(QStringLiteral("(Thread) Execute - Fin"));
    SetEstado(false);
  } catch (...) {
    Resultado = false;
    m_estado = false;
  }
}

// --- Hooks --------------------------------------------------------------------------------------------

void InstalarGanchosSincronizacion() {
  InstalarGanchosNubeCliente();
  InstalarGanchosDescarga();
  InstalarGanchosSubida();
  InstalarGanchoConfiguracionInicial();
  // A cancelled run stops the downloads between rows and batches, leaving their stamps.
  Descarga::EstablecerCancelacion([] { return CancelarSincronizacion.load(); });
}
