// Closing the main window: the close query (confirmation or kiosk countdown, supervisor code,
// deletion reasons of the lines on screen), then stopping what runs and closing the database,
// then releasing what the window created.
#include "app/umain.h"
#include "fiscal/ui/uvisorfiscal.h"

#include "sale/uventaencurso.h"

#include "dialogs/umotivoeliminacion.h"
#include "kit/uaviso.h"
#include "kit/usplash.h"
#include "app/ureloj_principal.h"
#include "app/umain_sesion.h"
#include "app/usenales.h"
#include "app/uservicios_principal.h"
#include "kit/uventanas.h"
#include "printing/ucustomerdisplay.h"
#include "data/globales.h"
#include "data/reloj.h"
#include "sale/upedidositemseliminados.h"
#include "settings/ui/utimer.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "sync/usincronizacion.h"
#include "sync/uventanaprincipal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QThread>

// Summed again from the lines: the shown total lags an add until the promotions' pause.
double TfrmMain::TotalDeLaVenta() const {
  if (!Venta) return 0.0;
  Venta->CalcularTotales();
  return Venta->TotalVenta.ADouble();
}

QString TfrmMain::NombreVendedorActual() {
  if (!Tablas.Vendedores.Active() || Tablas.Vendedores.IsEmpty()) return QString();
  auto campo = [&](const char* c) {
    return Tablas.Vendedores.IndiceCampo(QString::fromLatin1(c)) >= 0
               ? Tablas.Vendedores.FieldByName(QString::fromLatin1(c)).AsString()
               : QString();
  };
  return campo("sNombre") + QStringLiteral(" ") + campo("sApellido");
}

bool TfrmMain::FormCloseQuery() {
  {
    TArchivoConfiguracion configuracion;
    configuracion.GuardarConfig();
  }
  const int renglones = Tablas.tblRenglones.Active() ? Tablas.tblRenglones.RecordCount() : 0;
  if (CerrandoPorSenal || CerrandoParaReiniciar) {
    // Nobody is at the screen to answer, or the restart already asked: the lines on it are
    // counted as deleted, as any close does.
    const double total = TotalDeLaVenta();
    if (renglones > 0) SumarVentasEliminadasCaja(renglones, total);
    RemoverFuentes();
    return true;
  }
  bool puedeCerrar = true;
  if (!CerrandoParaActualizar) {
    if (PantallaCompletaPorArgumento || ArgumentoPantallaCompleta(Argumentos)) {
      TfrmTimer cuenta(this);
      cuenta.EstablecerTiempo(30);
      const int r = EjecutarModal(cuenta);
      puedeCerrar = r == mrTimerReiniciar || r == mrTimerApagar || r == mrTimerSuspender;
    } else {
      const QString pregunta = renglones == 0
                                   ? QStringLiteral("¿Confirma que desea salir?")
                                   : QStringLiteral("¿Confirma que desea salir?. Los items cargados se eliminarán uno a uno.");
      puedeCerrar = MensajeModal(QStringLiteral("Confirmación"), pregunta, TTipoMensaje::Confirmacion,
                                 TJuegoBotones::SiNo) == TBoton::Si;
    }
  }

  // Leaving the program asks the supervisor's code as leaving the session does.
  if (puedeCerrar && !AutorizaSalida(*this)) puedeCerrar = false;
  if (!puedeCerrar) return false;

  const double total = TotalDeLaVenta();
  if (renglones > 0) Tablas.tblRenglones.First();

  if (renglones > 0 && UsarMotivosEliminacionMostrador && (!Venta || Venta->NumeroMesaActual == 0)) {
    TfrmMotivoEliminacion motivos(this);
    if (EjecutarModal(motivos) != mrOk || !motivos.Motivos.Active() || motivos.Motivos.IsEmpty()) return false;
    const QString idMotivo = motivos.Motivos.FieldByName(QStringLiteral("id")).AsString();
    const QString vendedor = NombreVendedorActual();
    for (Tablas.tblRenglones.First(); !Tablas.tblRenglones.Eof(); Tablas.tblRenglones.Next()) {
      const QString linea = Tablas.tblRenglones.IndiceCampo(QStringLiteral("sNombre")) >= 0
                                ? Tablas.tblRenglones.FieldByName(QStringLiteral("sNombre")).AsString()
                                : QString();
      // A failed insert is logged by the routine; the close goes on.
      (void)RegistrarRenglonEliminado(idMotivo, vendedor, Venta ? Venta->NumeroMesaActual : 0, linea);
    }
  }

  if (renglones > 0) SumarVentasEliminadasCaja(renglones, total);
  RemoverFuentes();
  return true;
}

void TfrmMain::closeEvent(QCloseEvent* evento) {
  if (m_cerrado) {
    evento->accept();
    return;
  }
  if (!FormCloseQuery()) {
    evento->ignore();
    return;
  }
  FormClose();
  evento->accept();
  TfrmBase::closeEvent(evento);
}

void TfrmMain::CerrarPorSenal() {
  CerrandoPorSenal = true;
  DescartarModalesYLuego(this, [this] {
    close();
    QCoreApplication::quit();
  });
}

void TfrmMain::FormClose() {
  if (m_cerrado) return;
  m_cerrado = true;
  auto paso = [](const char* nombre, const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("FormClose ") + QString::fromLatin1(nombre) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    } catch (...) {
      EscribirLog(QStringLiteral("FormClose ") + QString::fromLatin1(nombre));
    }
  };
  DetenerTodosLosHilos(paso);
  // After the threads: a print worker may still have been using a driver.
  paso("fiscales", [this] {
    InstalarDriverImpresoraFiscal(nullptr);
    InstalarDriverImpresoraFiscalAlternativa(nullptr);
    DriversFiscales.reset();
  });
  paso("ventana", [this] { QuitarSincro(); });
  paso("conexion", [] { LiberarConexionGlobal(); });
  paso("espera", [this] {
    if (EsperaAlCerrarMs > 0) Esperar(EsperaAlCerrarMs);
  });
}

void TfrmMain::DetenerTodosLosHilos(const std::function<void(const char*, const std::function<void()>&)>& Paso) {
  // No timer starts a thread again while they are being stopped.
  Reloj->tmrSegundos.stop();
  Reloj->tmrSincronizar.stop();
  tmrComandera.stop();
  tmrAvisoPedidosPendientes.stop();
  // Connectors, services and every worker thread are stopped and joined, within one bound each,
  // so that none is still using the shared connection when it closes. The cash machine's
  // finalise runs first, because it runs in a thread of its own.
  Paso("cashlogy", [this] { Servicios->FinalizarCashlogy(); });
  Paso("servicios", [this] { Servicios->DetenerTodo(LimiteEsperaHilosMs); });
  Paso("sincronizacion", [this] {
    CancelarSincronizacion = true;
    Reloj->DetenerSincro();
    Reloj->EsperarFinSincro(LimiteEsperaHilosMs);
  });
  Paso("hilos", [this] { DetenerHilos(LimiteEsperaHilosMs); });
}

void TfrmMain::DetenerHilosParaReiniciar() {
  EscribirLog(QStringLiteral("Reinicio: deteniendo los hilos de la ventana principal"));
  // The program ends next through the message loop, which closes this window: its close must not
  // ask the operator again and keep the old instance open beside the new one.
  CerrandoParaReiniciar = true;
  // The cloud order connector first: its connection is closed before the new instance opens its
  // own, and the second lets the close reach the cloud.
  if (Servicios) {
    try {
      Servicios->DetenerConectorWeb();
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Reinicio conector web: ") + MensajeDe(e));
    } catch (...) {
      EscribirLogError(QStringLiteral("Reinicio conector web"));
    }
    Pausar(1000);
  }
  DetenerTodosLosHilos([](const char* nombre, const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Reinicio ") + QString::fromLatin1(nombre) + QStringLiteral(": ") + MensajeDe(e));
    } catch (...) {
      EscribirLogError(QStringLiteral("Reinicio ") + QString::fromLatin1(nombre));
    }
  });
}

void TfrmMain::FormDestroy() {
  if (m_destruido) return;
  m_destruido = true;
  CerrarPantallaClienteEnNavegador();
  // A picture probe still running would outlive the application object it reports to.
  SondaImagenesCD().Detener();
  delete m_splash.data();
  RemoverFuentes();
  ImagenFondo = QImage();
  QuitarSincro();
  LiberarDialogos();
}

void TfrmMain::LiberarDialogos() {
  for (TDialogoPrincipal& d : Dialogos) {
    if (d.Ventana && d.Ventana == frmAviso) frmAviso = nullptr;
    // The windows without a parent (the payment window) are this window's to free.
    if (d.Ventana && !d.Ventana->parent()) delete d.Ventana;
    d.Ventana = nullptr;
  }
  Dialogos.clear();
}
