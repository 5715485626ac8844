/*
 * Drives the main window's once-a-second and once-a-minute work: clock labels, status icons,
 * scheduled backup, notices and the background synchronisation. The plain functions at the top
 * take times and readings and decide; the TRelojPrincipal methods gather the inputs, act on the
 * answer and touch the widgets. A synchronisation runs in its own thread, held in Hilo_ while it
 * reports and in HiloSaliente_ while it winds down, and reaches the clock only through Vinculo_.
 * Some steps open modal windows or pump events, so ticks can nest and those steps store their
 * state first.
 */
#include "app/ureloj_principal.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/iconos.h"
#include "data/globales.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "dialogs/ubackups.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "sync/usincronizacion.h"
#include "sale/uventaencurso.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QWidget>
#include <cmath>
#include <cstdlib>

QString DireccionIPPublica;

// --- Computations -----------------------------------------------------------------------------

QColor ColorDesdeTColor(int Color) {
  // Negative values stand for the theme's icon colour rather than a fixed one. The others hold red
  // in the low byte, so 0x0000FF is pure red and 0xFF0000 pure blue.
  if (Color < 0) return ObtenerTema().ColorIcono;
  return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

QColor ColorAlertaTexto() { return ColorDesdeTColor(kColorRojo); }

// Whole units, rounded down, with the direction ignored: 119999 ms is 1 minute, and a time in the
// future counts as far away as one in the past. A threshold written as "> 59" therefore means 60
// full minutes.
int64_t MinutosEntre(TFechaHora A, TFechaHora B) { return std::llabs(A.MsHasta(B)) / 60000; }
int64_t HorasEntre(TFechaHora A, TFechaHora B) { return std::llabs(A.MsHasta(B)) / 3600000; }

QString TextoReloj(TFechaHora Ahora) { return Ahora.Hora().toString(QStringLiteral("HH:mm")); }
QString TextoFecha(TFechaHora Ahora) { return FechaEnLetras(Ahora); }

TEstiloSincro EstiloEtiquetaSincro(int64_t Minutos) {
  TEstiloSincro e;
  e.Negrita = Minutos >= 60;
  e.Alerta = Minutos >= 720;
  return e;
}

QString TextoSincronizado(TFechaHora Ultima, TFechaHora Ahora) {
  return QStringLiteral("Sincronizado ") + TiempoRelativo(Ultima, Ahora);
}

bool TocaSincronizar(TFechaHora Ultima, int SegundosEntreSincro, bool Manual, TFechaHora InicioInicializacion,
                     TFechaHora Ahora) {
  // The setting is in seconds but compared in whole minutes: 300 asks for 5 minutes, 90 for 1. The
  // last condition holds the first run back until two full minutes after InicioInicializacion.
  return MinutosEntre(Ultima, Ahora) >= SegundosEntreSincro / 60 && !Manual &&
         MinutosEntre(InicioInicializacion, Ahora) > 1;
}

bool EsHoraDeBackup(TFechaHora Ahora, const QString& HoraBackup) {
  const QTime t = Ahora.Hora();
  // Matches only during second 0 of the minute. The setting needs two-digit hours, since "9:05"
  // never equals "09:05".
  return t.second() == 0 && !HoraBackup.isEmpty() && t.toString(QStringLiteral("HH:mm")) == HoraBackup.trimmed();
}

bool TocaReiniciarCAEA(TFechaHora UltimoInicio, TFechaHora Ahora) { return HorasEntre(UltimoInicio, Ahora) > 11; }

bool TocaCodigoVendedor(TFechaHora UltimoPedido, TFechaHora Ahora) { return MinutosEntre(UltimoPedido, Ahora) > 59; }

bool TocaPedidosTiendaNube(TFechaHora UltimoPoll, int CadaMinutos, TFechaHora Ahora) {
  return MinutosEntre(UltimoPoll, Ahora) >= CadaMinutos;
}

bool FechaSistemaMal(TFechaHora HoraInternet, TFechaHora Ahora) {
  // No answer from the internet is not taken as a wrong clock. A difference of 31 whole minutes or
  // more is, whether the computer is ahead or behind.
  return !HoraInternet.EsNula() && MinutosEntre(HoraInternet, Ahora) > 30;
}

TDecisionBroadcast DecidirBroadcast(TFechaHora Solicitud, TFechaHora Ultimo, bool Libre, TFechaHora Ahora) {
  TDecisionBroadcast d;
  // If Libre is false nothing is changed here, so the request waits for a later tick.
  if (Solicitud > Ultimo && Ultimo.MsHasta(Solicitud) / 1000 >= 1 && Libre) {
    d.Enviar = true;
    return d;  // the send itself moves UltimoBroadcast
  }
  // A request too close to the last broadcast is moved to now, so that a later tick finds the gap
  // wide enough. A last broadcast at 10:00:00.0 and a request at 10:00:00.4 give 0 whole seconds;
  // moved to 10:00:01.1 it gives 1 and can be sent.
  if (Solicitud > Ultimo && Ultimo.MsHasta(Solicitud) / 1000 < 1) d.NuevaSolicitud = Ahora;
  return d;
}

TEstadoIcono EstadoIconoApi(const std::optional<TLecturaApi>& Lectura, TFechaHora Ahora) {
  TEstadoIcono e;
  if (!Lectura) return e;
  e.Visible = true;
  e.Imagen = 1;
  switch (Lectura->Estado) {
    case 0:
      e.Color = 0;
      e.Hint = QStringLiteral("API conectada\r\nUptime: %s").replace(QStringLiteral("%s"), TiempoRelativo(Lectura->Inicio, Ahora));
      break;
    case 2:
      e.Color = kColorAmarillo;
      e.Hint = QStringLiteral("Conexión inestable a la API\r\nFallos recientes detectados\r\nÚltimo acceso exitoso: %s")
                   .replace(QStringLiteral("%s"), TiempoRelativo(Lectura->UltimaConexion, Ahora));
      break;
    default:  // 1, and any value the thread should not give, counts as unreachable
      e.Color = kColorRojo;
      e.Hint = QStringLiteral("Sin conexión a la API\r\nÚltimo acceso exitoso: %s")
                   .replace(QStringLiteral("%s"), TiempoRelativo(Lectura->UltimaConexion, Ahora));
      break;
  }
  return e;
}

TEstadoIcono EstadoIconoCableada(const TEstadoRed& Red) {
  TEstadoIcono e;
  e.Visible = Red.HayCableada;
  e.Imagen = 0;
  e.Color = Red.CableadaConectada ? kColorTema : kColorRojo;
  e.Hint = QStringLiteral("Red Cableada - ") + Red.NombreCableada;
  return e;
}

// Rounds to the nearest quarter: 12 gives 0, 13 gives 1, 80 gives 3 and 88 or more gives 4.
int NivelWifi(int Senal) { return int(std::lround(Senal / 25.0)); }

// NivelActual is the level last drawn, kept by the caller between calls, with -1 for none. While
// connected, the picture is set only when that level changes; otherwise just the hint is filled
// in, because the percentage can move within one level.
TEstadoIcono EstadoIconoWifi(const TEstadoRed& Red, int& NivelActual) {
  TEstadoIcono e;
  e.Visible = Red.HayWifi;
  if (!Red.HayWifi) {
    e.Imagen = 0;
    e.Color = kColorRojo;
    e.Hint = QStringLiteral("Wifi - Sin adaptador conectado");
    NivelActual = -1;
    return e;
  }
  if (Red.WifiConectada) {
    const int nivel = NivelWifi(Red.SenalWifi);
    if (nivel >= 0 && nivel <= 4 && nivel != NivelActual) {
      e.Imagen = nivel;
      e.Color = kColorTema;
      NivelActual = nivel;
    }
    e.Hint = QStringLiteral("Conectado a [") + Red.NombreWifi + QStringLiteral("] - ") +
             QString::number(Red.SenalWifi) + QStringLiteral("%");
    return e;
  }
  if (NivelActual >= 0) {
    e.Imagen = 0;
    e.Color = kColorRojo;
    NivelActual = -1;
  }
  e.Hint = QStringLiteral("WiFi - ") + Red.NombreWifi;
  return e;
}

bool CertificadoPorVencer(const QString& safipvto, TFechaHora Ahora) {
  const QString t = safipvto.trimmed();
  if (t.isEmpty()) return false;
  // Only the first ten characters are read, so a time after the date does no harm; year-first and
  // day-first dates are both accepted. Text that is neither gives no warning.
  QDate vence = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!vence.isValid()) vence = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
  if (!vence.isValid()) return false;
  // Also true for a certificate already expired, where the day count is negative.
  return Ahora.Fecha().daysTo(vence) <= 14;
}

bool BackupReciente(TFechaHora UltimoBackup, TFechaHora Ahora) { return UltimoBackup > Ahora.SumarDias(-3); }

TAvisoEncabezado AvisoDeTipo(TTipoAviso Tipo) {
  TAvisoEncabezado a;
  a.Tipo = Tipo;
  a.Visible = Tipo != TTipoAviso::Ninguno;
  switch (Tipo) {
    case TTipoAviso::NuevaVersion:
      a.Texto = QStringLiteral("Nueva versión disponible para descargar.");
      a.MostrarBotonActualizaciones = true;
      break;
    case TTipoAviso::FechaIncorrecta:
      a.Texto = QStringLiteral("Aviso: la fecha y hora de este equipo parece estar mal.");
      a.Color = ColorDesdeTColor(kColorRojo);
      break;
    case TTipoAviso::CertificadoPorVencer:
      a.Texto = QStringLiteral("ATENCIÓN: Su certificado AFIP está por vencer. Renuevelo para seguir facturando.");
      a.Hint = QStringLiteral("Configure un nuevo certificado.");
      break;
    case TTipoAviso::CopiaDeSeguridad:
      a.Texto = QStringLiteral("Hace mas de 3 días que no se hace copia de seguridad.");
      a.Hint = QStringLiteral("Click aquí para hacer copia de seguridad");
      break;
    case TTipoAviso::Ninguno:
      break;
  }
  return a;
}

// --- Widget helpers ---------------------------------------------------------------------------

namespace {

void EscribirSiCambia(QLabel* Etiqueta, const QString& Texto) {
  if (Etiqueta && Etiqueta->text() != Texto) Etiqueta->setText(Texto);
}

void ColorDeFuente(QLabel* Etiqueta, const QColor& Color) {
  if (!Etiqueta) return;
  QPalette p = Etiqueta->palette();
  if (p.color(QPalette::WindowText) == Color) return;
  p.setColor(QPalette::WindowText, Color);
  Etiqueta->setPalette(p);
}

void Negrita(QLabel* Etiqueta, bool Valor) {
  if (!Etiqueta || Etiqueta->font().bold() == Valor) return;
  QFont f = Etiqueta->font();
  f.setBold(Valor);
  Etiqueta->setFont(f);
}

// An empty callback answers false, so an unset SincronizacionManual or ModoOffline reads as no.
bool Llamar(const std::function<bool()>& f) { return f ? f() : false; }
void Llamar(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

// --- The clock object -------------------------------------------------------------------------

TRelojPrincipal::TRelojPrincipal(QObject* parent) : QObject(parent), Vinculo_(std::make_shared<TVinculo>()) {
  // The link is shared with the callbacks of a run, which may outlive this object; they test Reloj
  // before using it.
  Vinculo_->Reloj = this;
  tmrSegundos.setInterval(1000);
  tmrSincronizar.setInterval(60000);
  connect(&tmrSegundos, &QTimer::timeout, this, &TRelojPrincipal::tmrSegundosTimer);
  connect(&tmrSincronizar, &QTimer::timeout, this, &TRelojPrincipal::tmrSincronizarTimer);
  // A default that can be replaced. It answers true only when the window was accepted, which
  // ClickAviso uses to take the backup notice down.
  MostrarVentanaBackup = [this] {
    QWidget* dueno = Controles.lblReloj ? Controles.lblReloj->window() : nullptr;
    TfrmBackup ventana(dueno);
    AplicarTemaFormulario(&ventana);
    RegistrarVistaPantalla(QStringLiteral("backup"), QStringLiteral("Backup"));
    const bool ok = ventana.exec() == QDialog::Accepted;
    RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
    return ok;
  };
  // A local event loop rather than a sleep: the window keeps painting, and the timers keep
  // ticking, while it waits.
  Esperar = [](int Ms) {
    QEventLoop bucle;
    QTimer::singleShot(Ms, &bucle, &QEventLoop::quit);
    bucle.exec();
  };
}

TRelojPrincipal::~TRelojPrincipal() {
  tmrSegundos.stop();
  tmrSincronizar.stop();
  // A run still going on must not call into a clock that no longer exists; it frees itself.
  Vinculo_->Reloj = nullptr;
  if (Hilo_) {
    CancelarSincronizacion = true;
    Hilo_->requestInterruption();
  }
}

void TRelojPrincipal::Paso(const char* Nombre, const std::function<void()>& f) {
  // Each step of a tick is fenced in: an exception is logged under the step's name and the steps
  // after it still run.
  try {
    f();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("tmrSegundosTimer/") + QLatin1String(Nombre) + QStringLiteral(": ") +
                     QString::fromUtf8(e.what()));
  } catch (...) {
    EscribirLogError(QStringLiteral("tmrSegundosTimer/") + QLatin1String(Nombre) + QStringLiteral(": error"));
  }
}

bool TRelojPrincipal::SincronizacionEnCurso() const {
  // A run that has given its last count still counts until its thread finishes, so that a second
  // one is not started beside it.
  return !Hilo_.isNull() || (HiloSaliente_ && !HiloSaliente_->isFinished());
}

void TRelojPrincipal::MostrarBarraSincro(bool Visible) {
  if (Controles.BarraSincro && Controles.BarraSincro->isVisible() != Visible) Controles.BarraSincro->setVisible(Visible);
}

void TRelojPrincipal::ActualizarBarraSincro() {
  MostrarBarraSincro(!Hilo_.isNull());
  if (auto* barra = qobject_cast<QProgressBar*>(Controles.BarraSincro.data()); barra && Hilo_)
    barra->setValue(Hilo_->Progreso.load());
}

void TRelojPrincipal::tmrSegundosTimer() {
  const TFechaHora ahora = AhoraFH();
  if (Inicializado) {
    Paso("CAEA", [&] {
      if (InformarCAEADeFondo && TocaReiniciarCAEA(UltimoInicioInformarCAEA, ahora)) {
        Llamar(DetenerInformarCAEA);
        Llamar(IniciarInformarCAEA);
        // Stored after the restart, so a restart that raises is tried again at the next tick.
        UltimoInicioInformarCAEA = ahora;
      }
    });
    Paso("CodigoVendedor", [&] {
      if (HacerPedidosEnLAN && !IPMostrova.isEmpty() && TocaCodigoVendedor(UltimoPedidoCodigoVendedor, ahora)) {
        // Stored before asking: the prompt is modal, the clock ticks on under it.
        UltimoPedidoCodigoVendedor = ahora;
        if (!Llamar(DialogoCodigoAbierto)) Llamar(actCodigoVendedorExecute);
      }
    });
    Paso("TiendaNube", [&] {
      if (TocaPedidosTiendaNube(UltimoPollTiendaNube, RecibirPedidosDeTiendaNubeCadaMinutos, ahora)) {
        // Stored first, so a failing call is not repeated every second but after the set number of
        // minutes.
        UltimoPollTiendaNube = ahora;
        Llamar(DispararPedidosTiendaNube);
      }
    });
    Paso("Broadcast", [&] {
      TVentaEnCurso* v = VentaEnCurso ? VentaEnCurso() : nullptr;
      if (!v) return;
      const TDecisionBroadcast d =
          DecidirBroadcast(v->SolicitudBroadcast, v->UltimoBroadcast, v->BroadcastLibre, ahora);
      if (d.Enviar) Llamar(EjecutarBroadcastCustomerDisplay);
      if (!d.Enviar && d.NuevaSolicitud) v->SolicitudBroadcast = *d.NuevaSolicitud;
    });
    Paso("BarraSincro", [&] { ActualizarBarraSincro(); });
    Paso("lblSincro", [&] { EtiquetaSincro(); });
    Paso("Reloj", [&] { Reloj(); });
    Paso("Backup", [&] { BackupProgramado(); });
    Paso("Actualizacion", [&] {
      if (Llamar(ActualizacionPendiente) && !SincronizacionEnCurso()) Llamar(ActualizarSistemaDesdeFS);
    });
    Paso("Notificaciones", [&] {
      if (CargarNotificaciones && UltimasNotificaciones > NotificacionesEnPantalla) {
        // Marked as shown before loading, so a load that fails is not retried until something
        // newer arrives.
        NotificacionesEnPantalla = UltimasNotificaciones;
        CargarNotificaciones();
      }
    });
    Paso("ConectorLAN", [&] {
      // Acts when the second is a multiple of ten. The start call is repeated while LAN orders are
      // on, not only when the setting changes.
      if (ahora.Hora().second() % 10 != 0) return;
      if (HacerPedidosEnLAN && !IPMostrova.isEmpty()) Llamar(IniciarConectorLAN);
      else Llamar(DetenerConectorLAN);
    });
    Paso("LoginRechazado", [&] { LoginRechazado(); });
  }
  Paso("IconoApi", [&] { IconoApi(); });
  Paso("HoraInternet", [&] { HoraInternet(); });
  Paso("IconosRed", [&] { IconosRed(); });
}

void TRelojPrincipal::EtiquetaSincro() {
  QLabel* l = Controles.lblSincro;
  if (!l) return;
  const bool manual = Llamar(SincronizacionManual);
  if (!manual && !UltimaSincronizacion.EsNula()) {
    const TFechaHora ahora = AhoraFH();
    const TEstiloSincro estilo = EstiloEtiquetaSincro(MinutosEntre(UltimaSincronizacion, ahora));
    Negrita(l, estilo.Negrita);
    // Once alerted the colour stays until the window sets it again.
    if (estilo.Alerta) {
      ColorDeFuente(l, ColorAlertaTexto());
      AlertaSincroAplicada_ = true;
    }
    // The text is not touched during a run, which writes its own, nor after a refused login, whose
    // message must stay.
    if (!SincronizacionEnCurso() && PermitirSincronizacion_) EscribirSiCambia(l, TextoSincronizado(UltimaSincronizacion, ahora));
  }
  if (Llamar(ModoOffline)) {
    Negrita(l, true);
    ColorDeFuente(l, ColorAlertaTexto());
    EscribirSiCambia(l, kTextoModoOffline);
  }
}

void TRelojPrincipal::Reloj() {
  const TFechaHora ahora = AhoraFH();
  const QString hora = TextoReloj(ahora);
  const QString fecha = TextoFecha(ahora);
  EscribirSiCambia(Controles.lblReloj, hora);
  EscribirSiCambia(Controles.lblReloj1, hora);
  EscribirSiCambia(Controles.lblFecha, fecha);
  EscribirSiCambia(Controles.lblFecha1, fecha);
}

void TRelojPrincipal::BackupProgramado() {
  const TFechaHora ahora = AhoraFH();
  if (!EsHoraDeBackup(ahora, HoraBackup)) return;
  // Two ticks can fall inside the same second "00": the window opens once per minute.
  const TFechaHora minuto = ahora.SumarMs(-(ahora.MsDelDia() % 60000));
  if (UltimoBackupDisparado_ == minuto) return;
  UltimoBackupDisparado_ = minuto;
  if (MostrarVentanaBackup) MostrarVentanaBackup();
}

void TRelojPrincipal::LoginRechazado() {
  if (TokenApi() != kLoginFallido) {
    // A token that is no longer the marker rearms the report for the next refusal.
    LoginRechazadoAvisado_ = false;
    return;
  }
  // One report per refusal: the token keeps the marker until the next login attempt.
  if (LoginRechazadoAvisado_) return;
  // Set before the wait and the message below: ticks keep coming during both and would start this
  // again.
  LoginRechazadoAvisado_ = true;
  lastuser.clear();
  lastpass.clear();
  const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
  // Cuts the link of a run in progress first, so a late notice from it cannot overwrite the
  // message put in the label.
  DetenerSincro();
  if (Esperar) Esperar(1000);
  if (cursor) QApplication::restoreOverrideCursor();
  if (Controles.lblSincro) Controles.lblSincro->setText(kTextoVerifiqueUsuario);
  EscribirLog(AhoraFH().AQDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) +
              QStringLiteral(" Error de token: ") + kTextoVerifiqueUsuario);
  // Must come before the message box: ticks under it could otherwise write the "Sincronizado" text
  // over the label. actConfigSincronizarExecute lifts the block.
  PermitirSincronizacion_ = false;
  MensajeModal(QStringLiteral("Error"),
               QStringLiteral("Error al verificar la cuenta online. El usuario y contraseña no son validos"),
               TTipoMensaje::Error);
}

void TRelojPrincipal::AplicarIcono(TImagenSVG* Icono, TListaImagenesSVG* Lista, const TEstadoIcono& Estado,
                                   TEstadoIcono& Actual) {
  // Actual holds what was last applied, so the drawing and the hint are renewed only on a change.
  // Visible set to false does not hide the icon; IconoApi does that itself.
  if (!Icono) return;
  if (Estado.Visible && !Icono->isVisible()) Icono->setVisible(true);
  if (Estado.Imagen >= 0 && (Estado.Imagen != Actual.Imagen || Estado.Color != Actual.Color)) {
    if (Lista && Estado.Imagen < Lista->Imagenes.size())
      Icono->AsignarSVG(ColorearSVG(Lista->Imagenes[Estado.Imagen], ColorDesdeTColor(Estado.Color == 0 ? kColorTema : Estado.Color)));
    Actual.Imagen = Estado.Imagen;
    Actual.Color = Estado.Color;
  }
  if (Estado.Hint != Actual.Hint) {
    Icono->setToolTip(Estado.Hint);
    Actual.Hint = Estado.Hint;
  }
}

void TRelojPrincipal::IconoApi() {
  const std::optional<TLecturaApi> lectura = LeerEstadoApi ? LeerEstadoApi() : std::nullopt;
  if (!lectura) {
    if (Controles.imgNoInternet && Controles.imgNoInternet->isVisible()) Controles.imgNoInternet->setVisible(false);
    return;
  }
  AplicarIcono(Controles.imgNoInternet, Controles.IconosApi, EstadoIconoApi(lectura, AhoraFH()), IconoApi_);
}

void TRelojPrincipal::HoraInternet() {
  const std::optional<TLecturaHoraInternet> lectura = LeerHoraInternet ? LeerHoraInternet() : std::nullopt;
  if (!lectura) return;
  DireccionIPPublica = lectura->IPPublica;
  const bool mal = FechaSistemaMal(lectura->HoraInternet, AhoraFH());
  // Acts only when the verdict changes, so the notice and the log record come once and not on
  // every reading.
  if (mal == FechaSistemaIncorrecta) return;
  FechaSistemaIncorrecta = mal;
  AvisoFechaSistema(!mal);
  if (mal) InsertarRegistro(99, QStringLiteral("Cambio de hora, la fecha esta mal ") + UsuarioLogin);
}

void TRelojPrincipal::IconosRed() {
  const std::optional<TEstadoRed> red = LeerEstadoRed ? LeerEstadoRed() : std::nullopt;
  if (!red) return;
  // Without a wired adapter its icon stays untouched, while the wireless state is evaluated on
  // every reading, because NivelWifi_ has to be reset when the adapter goes.
  if (red->HayCableada) AplicarIcono(Controles.imgRedCableada, Controles.IconosRed, EstadoIconoCableada(*red), IconoCableada_);
  AplicarIcono(Controles.imgWifi, Controles.IconosWifi, EstadoIconoWifi(*red, NivelWifi_), IconoWifi_);
}

// --- The minute trigger and the run ------------------------------------------------------------

void TRelojPrincipal::tmrSincronizarTimer() {
  const TFechaHora ahora = AhoraFH();
  if (!Inicializado) return;
  Paso("Sincronizar", [&] {
    if (TocaSincronizar(UltimaSincronizacion, iSegundosEntreSincro, Llamar(SincronizacionManual), InicioInicializacion, ahora))
      EjecutarSincronizacion();
  });
  Paso("Clima", [&] {
    if (!actConfigActualizarClima) return;
    const TFechaHora ultimo = UltimaActualizacionClima ? UltimaActualizacionClima() : TFechaHora();
    if (MinutosEntre(ultimo, ahora) > 60) actConfigActualizarClima();
  });
  Paso("Conectores", [&] { Llamar(VigilarConectores); });
}

void TRelojPrincipal::EjecutarSincronizacion() {
  if (!SincronizacionEnCurso() && PermitirSincronizacion_) {
    // A new link per run: cutting one in DetenerSincro silences that run without affecting the
    // next.
    Vinculo_ = std::make_shared<TVinculo>();
    Vinculo_->Reloj = this;
    std::shared_ptr<TVinculo> v = Vinculo_;
    TAvisosSincronizacion avisos;
    // The callbacks capture the link and not this, so one that arrives after the clock is
    // destroyed finds Reloj null and does nothing.
    avisos.OnEstado = [v](bool Estado) {
      if (v->Reloj) v->Reloj->EnEstadoHilo(Estado);
    };
    avisos.OnProgreso = [v](int Pendientes) {
      if (v->Reloj) v->Reloj->EstadoSincro(Pendientes);
    };
    avisos.OnTerminado = [v](tSincronizar& h) {
      if (v->Reloj) v->Reloj->FinSincronizacion(h);
    };
    ++CorridasIniciadas_;
    auto* hilo = new tSincronizar(avisos, false);
    // Assigned before the start, because EstadoSincro ignores counts while Hilo_ is null.
    Hilo_ = hilo;
    hilo->start();
    return;
  }
  MostrarBarraSincro(!Hilo_.isNull());
}

void TRelojPrincipal::actConfigSincronizarExecute() {
  // An explicit request lifts the block a refused login left.
  PermitirSincronizacion_ = true;
  EjecutarSincronizacion();
}

void TRelojPrincipal::EnEstadoHilo(bool Estado) {
  if (!Estado) return;
  MostrarBarraSincro(true);
  if (Controles.lblSincro) Controles.lblSincro->setText(kTextoSincronizando);
}

void TRelojPrincipal::EstadoSincro(int Pendientes) {
  // The run reports its last count twice (after the last table and when it ends): once the
  // reference is cleared there is nothing left to adapt.
  if (!Hilo_) return;
  if (Pendientes > 0) MostrarBarraSincro(true);
  if (Controles.lblSincro) Controles.lblSincro->setText(kTextoSincronizando);
  if (auto* barra = qobject_cast<QProgressBar*>(Controles.BarraSincro.data())) barra->setValue(Hilo_->Progreso.load());
  // Zero pending means the counting is over, yet the thread may still be closing. Moving it to
  // HiloSaliente_ frees the bar and the label while SincronizacionEnCurso stays true.
  if (Pendientes == 0) {
    Llamar(ConfigurarInterfaz);
    HiloSaliente_ = Hilo_;
    Hilo_.clear();
    if (Controles.lblSincro) Controles.lblSincro->clear();
    MostrarBarraSincro(false);
  }
}

void TRelojPrincipal::FinSincronizacion(tSincronizar& Hilo) {
  UltimoResultado_ = Hilo.Resultado.load();
  if (Hilo_ == &Hilo) {
    // A run that ended without its last count (it failed before the first table).
    Hilo_.clear();
    MostrarBarraSincro(false);
  }
  if (HiloSaliente_ == &Hilo) HiloSaliente_.clear();
  // The references to this run are gone before the signal, so a slot that asks
  // SincronizacionEnCurso gets false and can start another run.
  emit SincronizacionTerminada(*UltimoResultado_);
}

bool TRelojPrincipal::DetenerSincro() {
  CancelarSincronizacion = true;
  if (!Hilo_) return false;
  // From here the run's notices are dropped, so neither UltimoResultado_ nor
  // SincronizacionTerminada will tell of it. The thread goes on until it notices the request, held
  // in HiloSaliente_ so that no new run starts meanwhile.
  Vinculo_->Reloj = nullptr;
  Hilo_->requestInterruption();
  HiloSaliente_ = Hilo_;
  Hilo_.clear();
  return true;
}

bool TRelojPrincipal::EsperarFinSincro(int Ms) {
  // A value of -1 waits without limit, as QDeadlineTimer reads it.
  QDeadlineTimer limite(Ms);
  auto quedan = [this] {
    return (Hilo_ && !Hilo_->isFinished()) || (HiloSaliente_ && !HiloSaliente_->isFinished());
  };
  // The run calls into the main thread and waits for it: the events are pumped meanwhile.
  while (quedan() && !limite.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return !quedan();
}

void TRelojPrincipal::Showstatus() {
  MostrarBarraSincro(false);
  if (Controles.pnlSincro) Controles.pnlSincro->repaint();
  QCoreApplication::processEvents();
}

// --- Notices ----------------------------------------------------------------------------------

void TRelojPrincipal::MostrarAviso(const TAvisoEncabezado& Aviso) {
  // Stored before the signal so that a slot or a click finds the notice being shown. There is one
  // notice at a time: a new one replaces the last. The updates button is only turned on here, not
  // off.
  Aviso_ = Aviso;
  if (Aviso.MostrarBotonActualizaciones && Controles.Encabezado && Controles.Encabezado->btnActualizaciones)
    Controles.Encabezado->btnActualizaciones->setVisible(true);
  emit AvisoEncabezado(Aviso_);
}

void TRelojPrincipal::AvisoFechaSistema(bool Correcta) {
  const QColor color = ColorDesdeTColor(Correcta ? kColorBlanco : kColorRojo);
  for (QLabel* l : {Controles.lblReloj.data(), Controles.lblReloj1.data(), Controles.lblFecha.data(), Controles.lblFecha1.data()})
    ColorDeFuente(l, color);
  if (!Correcta) {
    AvisoFechaIncorrecta();
    return;
  }
  // A clock put right takes down only its own notice; another kind that has replaced it stays.
  if (Aviso_.Visible && Aviso_.Tipo == TTipoAviso::FechaIncorrecta) {
    TAvisoEncabezado oculto = Aviso_;
    oculto.Visible = false;
    oculto.Color = ColorDesdeTColor(kColorBlanco);
    MostrarAviso(oculto);
  }
}

void TRelojPrincipal::AvisoNuevaVersion() {
  // The weakest notice: it does not push out one already visible, as the others do.
  if (!PermitirSincronizacion_ || Aviso_.Visible) return;
  MostrarAviso(AvisoDeTipo(TTipoAviso::NuevaVersion));
}

void TRelojPrincipal::AvisoFechaIncorrecta() { MostrarAviso(AvisoDeTipo(TTipoAviso::FechaIncorrecta)); }

void TRelojPrincipal::AvisoCertificadoPorVencer() { MostrarAviso(AvisoDeTipo(TTipoAviso::CertificadoPorVencer)); }

void TRelojPrincipal::AvisoCopiaDeSeguridad() { MostrarAviso(AvisoDeTipo(TTipoAviso::CopiaDeSeguridad)); }

void TRelojPrincipal::RevisarAvisosDeFondo() {
  const TFechaHora ahora = AhoraFH();
  // When both apply, the backup notice is the one left showing, since it comes second.
  if (CertificadoPorVencer(safipvto, ahora)) AvisoCertificadoPorVencer();
  if (!BackupReciente(UltimoBackup, ahora)) AvisoCopiaDeSeguridad();
}

void TRelojPrincipal::ClickAviso() {
  if (!Aviso_.Visible) return;
  switch (Aviso_.Tipo) {
    case TTipoAviso::NuevaVersion:
      Llamar(actConfigActualizarExecute);
      break;
    case TTipoAviso::CopiaDeSeguridad:
      if (MensajeModal(QStringLiteral("Confirmación"), QStringLiteral("¿Hacemos la copia de seguridad ahora?"),
                       TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) != TBoton::Si)
        return;
      // The notice stays up if the question is declined or the backup window is not accepted.
      if (MostrarVentanaBackup && MostrarVentanaBackup()) {
        TAvisoEncabezado oculto = Aviso_;
        oculto.Visible = false;
        MostrarAviso(oculto);
      }
      break;
    default:
      break;
  }
}
