// The main window's clock, synchronisation trigger and header notices: the computations at fixed
// dates, the status icons, the backup hour, the refused cloud login, and one synchronisation run
// at a time against the local stand-in of the cloud.
#include "app/ureloj_principal.h"

#include "kit/iconos.h"
#include "records/registros.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "sync/usincronizacion.h"
#include "tests/support/entorno.h"
#include "tests/sync/nube_prueba.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// The defaults let a case give just the part of the time that matters: FH(2024, 6, 1) is midnight
// of that day, with seconds and milliseconds at zero.
TFechaHora FH(int a, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return TFechaHora::Desde(a, m, d, h, mi, s, ms);
}
// Goes through FH, so a fixed clock and an expected value built from the same numbers denote the
// same moment.
QDateTime QDT(int a, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return FH(a, m, d, h, mi, s, ms).AQDateTime();
}

QColor ColorTexto(const QLabel& l) { return l.palette().color(QPalette::WindowText); }

// The window's side of the clock: labels and icons, and the clock object pointed at them.
struct Ventana {
  // Declared first so that it is destroyed last: it owns the labels, the bar and the images as Qt
  // children, while the clock holds plain pointers to them and must go before they do.
  QWidget raiz;
  QLabel* lblReloj = new QLabel(&raiz);
  QLabel* lblReloj1 = new QLabel(&raiz);
  QLabel* lblFecha = new QLabel(&raiz);
  QLabel* lblFecha1 = new QLabel(&raiz);
  QLabel* lblSincro = new QLabel(&raiz);
  QProgressBar* barra = new QProgressBar(&raiz);
  TImagenSVG* imgNoInternet = new TImagenSVG(&raiz);
  TImagenSVG* imgWifi = new TImagenSVG(&raiz);
  TImagenSVG* imgRedCableada = new TImagenSVG(&raiz);
  // Handed to the clock by address, so they stand before it in the struct and outlive it.
  TListaImagenesSVG iconosApi, iconosWifi, iconosRed;
  TRelojPrincipal reloj;
  // Notices in the order they were emitted, including those that hide the previous one (Visible
  // false); the tests index into it and check its size to prove that nothing more was sent.
  std::vector<TAvisoEncabezado> avisos;
  int backups = 0;
  // The answer of the backup window hook, read at each call, so a test can switch between a failed
  // and a good backup halfway through.
  bool backupOk = true;

  Ventana() {
    // Five pictures give the indices 0 to 4, the same range NivelWifi returns for signals from 0
    // to 100.
    for (int i = 0; i < 5; ++i) {
      // The index goes into the id attribute, so a test can tell from the SVG text of an image
      // which picture of the list was put there: picture 2 contains id="i2".
      const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" id=\"i%1\">"
                                         "<rect width=\"24\" height=\"24\" fill=\"#000000\"/></svg>").arg(i);
      iconosApi.Agregar(svg);
      iconosWifi.Agregar(svg);
      iconosRed.Agregar(svg);
    }
    TControlesReloj& c = reloj.Controles;
    c.lblReloj = lblReloj;
    c.lblReloj1 = lblReloj1;
    c.lblFecha = lblFecha;
    c.lblFecha1 = lblFecha1;
    c.lblSincro = lblSincro;
    c.BarraSincro = barra;
    c.imgNoInternet = imgNoInternet;
    c.imgWifi = imgWifi;
    c.imgRedCableada = imgRedCableada;
    c.IconosApi = &iconosApi;
    c.IconosWifi = &iconosWifi;
    c.IconosRed = &iconosRed;
    // A child hidden explicitly stays hidden when its parent is shown, so from here on isVisible()
    // turns true just for widgets the clock itself shows. The casts give the braced list a single
    // element type.
    for (QWidget* w : {static_cast<QWidget*>(barra), static_cast<QWidget*>(imgNoInternet),
                       static_cast<QWidget*>(imgWifi), static_cast<QWidget*>(imgRedCableada)})
      w->hide();
    // Qt reports a child as visible only when its ancestors are visible too, so without this the
    // visibility checks would fail whatever the clock did.
    raiz.show();
    // The periodic steps need this flag; tests about the time before initialisation set it back to
    // false ahead of their first tick.
    reloj.Inicializado = true;
    // A pause requested through this hook returns at once, so it costs the tests no real time.
    reloj.Esperar = [](int) {};
    // Captures this, as the connection below does, so a Ventana has to stay where it was built.
    reloj.MostrarVentanaBackup = [this] {
      ++backups;
      return backupOk;
    };
    // There is no receiver object, so the lambda runs directly inside the emission and avisos is
    // up to date as soon as the call that emitted returns.
    QObject::connect(&reloj, &TRelojPrincipal::AvisoEncabezado, [this](const TAvisoEncabezado& a) { avisos.push_back(a); });
  }
};

// The program-wide values the clock reads, back to neutral values around every test.
class RelojPrincipal : public EntornoDatos {
protected:
  // The settings are saved before anything touches them. The token is emptied so that a refusal
  // left by another test is not reported on the first tick, and the two dates start as null.
  void SetUp() override {
    EntornoDatos::SetUp();
    Guardar();
    UltimaSincronizacion = TFechaHora();
    UltimasNotificaciones = TFechaHora();
    EstablecerTokenApi(QString());
    // Takes the place of the message boxes: it stores "title|text" and answers with respuesta as
    // it stands at that moment, so a test can change the answer between two clicks.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s.Titulo + QStringLiteral("|") + s.Texto;
      return respuesta;
    });
  }
  // The message hook captures this fixture, so it is removed before the rest is taken down; the
  // base class goes last, mirroring SetUp.
  void TearDown() override {
    InstalarGanchoMensaje({});
    EstablecerTokenApi(QString());
    CancelarSincronizacion = false;
    Restaurar();
    EntornoDatos::TearDown();
  }
  // The clock's values that are not settings of config.json (EntornoDatos puts those back).
  void Guardar() {
    segundos_ = iSegundosEntreSincro;
    safipvto_ = safipvto;
  }
  // The first two values return to what they were before the test; the last synchronisation and
  // the public address were not saved and are simply emptied.
  void Restaurar() {
    iSegundosEntreSincro = segundos_;
    safipvto = safipvto_;
    UltimaSincronizacion = TFechaHora();
    DireccionIPPublica.clear();
  }
  QStringList mensajes;
  TBoton respuesta = TBoton::Ok;

private:
  QString safipvto_;
  int segundos_ = 0;
};

}  // namespace

// --- Computations at fixed dates -----------------------------------------------------------------

TEST(RelojCalculos, EtiquetasDeHoraYFecha) {
  // The cases pin down the format: the hour is padded (09:07), the day is not (5 de Enero), and
  // seconds are cut rather than rounded, so 23:59:59 still reads 23:59. They also cover a leap day
  // and midnight.
  struct Caso {
    TFechaHora ahora;
    const char* hora;
    const char* fecha;
  } casos[] = {
      {FH(2024, 1, 5, 9, 7, 30), "09:07", "Viernes, 5 de Enero"},
      {FH(2024, 2, 29, 23, 59, 59), "23:59", "Jueves, 29 de Febrero"},
      {FH(2025, 12, 31, 0, 0, 0), "00:00", "Miércoles, 31 de Diciembre"},
      {FH(2026, 3, 14, 12, 0, 1), "12:00", "Sábado, 14 de Marzo"},
  };
  for (const Caso& c : casos) {
    // The expected texts hold accented letters as UTF-8 bytes, hence the explicit conversion.
    EXPECT_EQ(TextoReloj(c.ahora), QString::fromUtf8(c.hora));
    EXPECT_EQ(TextoFecha(c.ahora), QString::fromUtf8(c.fecha));
  }
}

// Each threshold is tested from both sides: 59 minutes is plain and 60 is bold, 719 is bold
// without alert and 720 has both. Bold therefore stays on once the alert begins.
TEST(RelojCalculos, EstiloDeLaEtiquetaDeSincronizacion) {
  struct Caso {
    int64_t minutos;
    bool negrita, alerta;
  } casos[] = {{0, false, false}, {59, false, false}, {60, true, false}, {719, true, false}, {720, true, true}, {5000, true, true}};
  for (const Caso& c : casos) {
    const TEstiloSincro e = EstiloEtiquetaSincro(c.minutos);
    EXPECT_EQ(e.Negrita, c.negrita) << c.minutos;
    EXPECT_EQ(e.Alerta, c.alerta) << c.minutos;
  }
  const TFechaHora ahora = FH(2024, 6, 1, 10, 0, 0);
  EXPECT_EQ(TextoSincronizado(ahora.SumarMinutos(-5), ahora), QStringLiteral("Sincronizado hace 5 minutos"));
}

// The interval in seconds is turned into whole minutes and compared with the whole minutes
// elapsed. With 300 seconds the limit is 5 minutes: 4 are too few, 5 are enough. With 90 the limit
// is 1 minute, so 59 seconds, which count as 0 minutes, do not trigger.
TEST(RelojCalculos, DisparoDeLaSincronizacion) {
  const TFechaHora ahora = FH(2024, 6, 1, 10, 0, 0);
  const TFechaHora inicio = ahora.SumarMinutos(-10);
  struct Caso {
    TFechaHora ultima;
    int segundos;
    bool manual;
    // Start of the initialisation. It holds the trigger back even when the interval is over: 119
    // seconds after the start is still too soon, 120 is accepted.
    TFechaHora inicio;
    bool toca;
  } casos[] = {
      {ahora.SumarSegundos(-60), 90, false, inicio, true},    // 90 s: one whole minute is enough
      {ahora.SumarSegundos(-59), 90, false, inicio, false},
      {ahora.SumarMinutos(-4), 300, false, inicio, false},
      {ahora.SumarMinutos(-5), 300, false, inicio, true},
      {ahora.SumarMinutos(-5), 300, true, inicio, false},     // manual mode
      {ahora.SumarMinutos(-5), 300, false, ahora.SumarSegundos(-119), false},  // started less than 2 minutes ago
      {ahora.SumarMinutos(-5), 300, false, ahora.SumarMinutos(-2), true},
      {TFechaHora(), 600, false, inicio, true},               // never synchronised
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TocaSincronizar(c.ultima, c.segundos, c.manual, c.inicio, ahora), c.toca)
        << c.ultima.AQDateTime().toString().toStdString() << " " << c.segundos;
}

// The backup matches one exact second of the day, with milliseconds ignored: 02:00:00.900 counts
// and 02:00:01 does not. An empty or unreadable hour matches nothing, not even midnight, so a
// failed conversion cannot pass for 00:00.
TEST(RelojCalculos, HorasDeBackupCAEAVendedorYTienda) {
  struct Caso {
    TFechaHora ahora;
    const char* hora;
    bool toca;
  } backups[] = {
      {FH(2024, 6, 1, 2, 0, 0), "02:00", true},
      {FH(2024, 6, 1, 2, 0, 0, 900), "02:00", true},
      {FH(2024, 6, 1, 2, 0, 1), "02:00", false},
      {FH(2024, 6, 1, 2, 1, 0), "02:00", false},
      {FH(2024, 6, 1, 14, 0, 0), "02:00", false},
      {FH(2024, 6, 1, 14, 0, 0), "14:00", true},
      {FH(2024, 6, 1, 0, 0, 0), "", false},
      {FH(2024, 6, 1, 0, 0, 0), "basura", false},
  };
  for (const Caso& c : backups) EXPECT_EQ(EsHoraDeBackup(c.ahora, QString::fromUtf8(c.hora)), c.toca) << c.hora;

  // From here on the limits are elapsed times, tested just below and exactly at the limit: 12
  // hours for the CAEA restart, 60 minutes for the seller code and, with the parameter 10, 600
  // seconds for the shop orders. A null last time counts as due for the CAEA and the orders.
  const TFechaHora ahora = FH(2024, 6, 1, 12, 0, 0);
  EXPECT_FALSE(TocaReiniciarCAEA(ahora.SumarHoras(-11).SumarMinutos(-59), ahora));
  EXPECT_TRUE(TocaReiniciarCAEA(ahora.SumarHoras(-12), ahora));
  EXPECT_TRUE(TocaReiniciarCAEA(TFechaHora(), ahora));
  EXPECT_FALSE(TocaCodigoVendedor(ahora.SumarMinutos(-59), ahora));
  EXPECT_TRUE(TocaCodigoVendedor(ahora.SumarMinutos(-60), ahora));
  EXPECT_FALSE(TocaPedidosTiendaNube(ahora.SumarSegundos(-599), 10, ahora));
  EXPECT_TRUE(TocaPedidosTiendaNube(ahora.SumarMinutos(-10), 10, ahora));
  EXPECT_TRUE(TocaPedidosTiendaNube(TFechaHora(), 10, ahora));  // the first check triggers at once
}

// The tolerance works in both directions and counts whole minutes: a difference of 30 min 59 s is
// cut to 30 and accepted, 31 minutes is not. A null reading is never taken as a wrong date, so a
// machine without Internet raises no notice.
TEST(RelojCalculos, FechaDelSistemaFrenteALaHoraDeInternet) {
  const TFechaHora ahora = FH(2024, 6, 1, 12, 0, 0);
  struct Caso {
    TFechaHora internet;
    bool mal;
  } casos[] = {
      {TFechaHora(), false},  // no reading yet
      {ahora, false},
      {ahora.SumarMinutos(30), false},
      {ahora.SumarMinutos(-30).SumarSegundos(-59), false},  // 30 whole minutes
      {ahora.SumarMinutos(31), true},
      {ahora.SumarMinutos(-31), true},
      {ahora.SumarDias(-400), true},
  };
  for (const Caso& c : casos) EXPECT_EQ(FechaSistemaMal(c.internet, ahora), c.mal) << c.internet.AQDateTime().toString().toStdString();
}

// The decision rests on the gap from the last send to the request. At 1000 ms it sends if the
// display is free; at 999 ms it moves the request instead; at zero or below there is nothing
// pending.
TEST(RelojCalculos, EnvioALaPantallaDelCliente) {
  const TFechaHora ahora = FH(2024, 6, 1, 12, 0, 10);
  const TFechaHora ultimo = FH(2024, 6, 1, 12, 0, 0);
  struct Caso {
    TFechaHora solicitud;
    bool libre;
    bool enviar;
    // Whether a new request time comes back. In the 999 ms case it is 12:00:10, ten seconds after
    // the last send, so the postponed request passes the gap test on a later tick instead of being
    // lost.
    bool mueve;
  } casos[] = {
      {ultimo.SumarMs(1000), true, true, false},
      {ultimo.SumarMs(1000), false, false, false},  // busy: wait, the request stays
      {ultimo.SumarMs(999), true, false, true},     // too close to the last send: moved to now
      {ultimo, true, false, false},                 // nothing new
      {ultimo.SumarMs(-5000), true, false, false},
  };
  for (const Caso& c : casos) {
    const TDecisionBroadcast d = DecidirBroadcast(c.solicitud, ultimo, c.libre, ahora);
    EXPECT_EQ(d.Enviar, c.enviar) << ultimo.MsHasta(c.solicitud);
    EXPECT_EQ(d.NuevaSolicitud.has_value(), c.mueve) << ultimo.MsHasta(c.solicitud);
    if (d.NuevaSolicitud) {
      EXPECT_EQ(*d.NuevaSolicitud, ahora);
    }
  }
}

// The limit goes by calendar days: from 1 June at noon, 15 June is 14 days away and gives the
// notice even with a time of 23:59:59, while 16 June is 15 away and does not. Three date formats
// are read; an empty or unreadable date gives no notice.
TEST(RelojCalculos, AvisosDeCertificadoYBackup) {
  const TFechaHora ahora = FH(2024, 6, 1, 12, 0, 0);
  struct Caso {
    const char* vence;
    bool aviso;
  } certificados[] = {
      {"", false},         {"no es fecha", false},        {"2024-06-15", true},  // 14 days
      {"2024-06-16", false}, {"2024-06-15T23:59:59.000Z", true}, {"15/06/2024", true},
      {"2024-05-01", true},  // already expired
  };
  for (const Caso& c : certificados) EXPECT_EQ(CertificadoPorVencer(QString::fromUtf8(c.vence), ahora), c.aviso) << c.vence;

  // Here the limit is exact to the second: a copy made three full days ago is no longer recent,
  // one made a second later still is. A null date means no recent copy, so the reminder is due.
  EXPECT_FALSE(BackupReciente(TFechaHora(), ahora));
  EXPECT_FALSE(BackupReciente(ahora.SumarDias(-3), ahora));
  EXPECT_TRUE(BackupReciente(ahora.SumarDias(-3).SumarSegundos(1), ahora));
  EXPECT_TRUE(BackupReciente(ahora, ahora));
}

// --- Status icons ---------------------------------------------------------------------------------

TEST(RelojIconos, EstadosDeLaApi) {
  const TFechaHora ahora = FH(2024, 6, 1, 12, 0, 0);
  TLecturaApi l;
  // The start time feeds the uptime shown in state 0, and the last connection feeds the "último
  // acceso" line of the other states; different ages make a mix-up visible in the hint.
  l.Inicio = ahora.SumarHoras(-2);
  l.UltimaConexion = ahora.SumarMinutos(-5);
  struct Caso {
    int estado;
    int color;
    const char* hint;
  } casos[] = {
      {0, 0, "API conectada\r\nUptime: hace 2 horas"},
      {1, kColorRojo, "Sin conexión a la API\r\nÚltimo acceso exitoso: hace 5 minutos"},
      {2, kColorAmarillo, "Conexión inestable a la API\r\nFallos recientes detectados\r\nÚltimo acceso exitoso: hace 5 minutos"},
      {7, kColorRojo, "Sin conexión a la API\r\nÚltimo acceso exitoso: hace 5 minutos"},
  };
  for (const Caso& c : casos) {
    l.Estado = c.estado;
    const TEstadoIcono e = EstadoIconoApi(l, ahora);
    EXPECT_TRUE(e.Visible);
    EXPECT_EQ(e.Imagen, 1);
    EXPECT_EQ(e.Color, c.color) << c.estado;
    EXPECT_EQ(e.Hint, QString::fromUtf8(c.hint));
  }
  // No reading at all hides the icon, which is different from a reading that reports no
  // connection.
  EXPECT_FALSE(EstadoIconoApi(std::nullopt, ahora).Visible);
  // Red and yellow would come out as blue and cyan if the red and blue channels were swapped;
  // white alone would not reveal it.
  EXPECT_EQ(ColorDesdeTColor(kColorRojo), QColor(255, 0, 0));
  EXPECT_EQ(ColorDesdeTColor(kColorAmarillo), QColor(255, 255, 0));
  EXPECT_EQ(ColorDesdeTColor(kColorBlanco), QColor(255, 255, 255));
}

TEST(RelojIconos, RedCableadaYWifi) {
  TEstadoRed r;
  r.HayCableada = true;
  r.NombreCableada = "eth0";
  r.CableadaConectada = true;
  EXPECT_EQ(EstadoIconoCableada(r).Color, kColorTema);
  EXPECT_EQ(EstadoIconoCableada(r).Hint, QStringLiteral("Red Cableada - eth0"));
  r.CableadaConectada = false;
  EXPECT_EQ(EstadoIconoCableada(r).Color, kColorRojo);

  // The expected levels fit senal / 25 rounded to the nearest whole number: 12 / 25 = 0.48 gives
  // 0, 13 / 25 = 0.52 gives 1, 62 / 25 = 2.48 gives 2 and 63 / 25 = 2.52 gives 3.
  struct Senal {
    int senal, nivel;
  } niveles[] = {{0, 0}, {12, 0}, {13, 1}, {62, 2}, {63, 3}, {100, 4}};
  for (const Senal& s : niveles) EXPECT_EQ(NivelWifi(s.senal), s.nivel) << s.senal;

  // Passed by reference and kept by the caller between calls: it remembers the level on display,
  // with -1 for none. An Imagen of -1 in the result means that the picture must not be touched,
  // which avoids repainting it every second.
  int nivel = -1;
  r.HayWifi = true;
  r.WifiConectada = true;
  r.NombreWifi = "Local";
  r.SenalWifi = 62;
  TEstadoIcono e = EstadoIconoWifi(r, nivel);
  EXPECT_EQ(e.Imagen, 2);
  EXPECT_EQ(nivel, 2);
  EXPECT_EQ(e.Hint, QStringLiteral("Conectado a [Local] - 62%"));
  EXPECT_EQ(EstadoIconoWifi(r, nivel).Imagen, -1);  // same level: picture kept
  r.SenalWifi = 150;                                 // out of range: picture kept
  EXPECT_EQ(EstadoIconoWifi(r, nivel).Imagen, -1);
  // Losing the connection puts picture 0 in red once and sets the level back to -1. That reset
  // also means a later connection, whatever its level, differs from the stored one and is painted
  // again.
  r.WifiConectada = false;
  e = EstadoIconoWifi(r, nivel);
  EXPECT_EQ(e.Imagen, 0);
  EXPECT_EQ(e.Color, kColorRojo);
  EXPECT_EQ(nivel, -1);
  EXPECT_EQ(e.Hint, QStringLiteral("WiFi - Local"));
  EXPECT_EQ(EstadoIconoWifi(r, nivel).Imagen, -1);  // no level shown: nothing to repaint
  // Without an adapter the picture is returned even though the level is already -1, unlike the
  // disconnected case just above.
  r.HayWifi = false;
  e = EstadoIconoWifi(r, nivel);
  EXPECT_EQ(e.Imagen, 0);
  EXPECT_EQ(e.Color, kColorRojo);
  EXPECT_EQ(e.Hint, QStringLiteral("Wifi - Sin adaptador conectado"));
}

TEST_F(RelojPrincipal, LosIconosSiguenALosHilosEnCadaTic) {
  // While this object lives the current time is the one given here and moves by Avanzar or Fijar
  // alone. It is declared before the window, so it also covers the construction and destruction of
  // the clock.
  TRelojFijo reloj(QDT(2024, 6, 1, 12, 0, 5));
  Ventana v;
  v.reloj.Inicializado = false;  // the icons are refreshed before the initialisation too
  std::optional<TLecturaApi> api;
  std::optional<TEstadoRed> red;
  // Both hooks read the local variables by reference, so changing a variable between two ticks
  // acts like a new reading from the background threads.
  v.reloj.LeerEstadoApi = [&] { return api; };
  v.reloj.LeerEstadoRed = [&] { return red; };

  v.reloj.tmrSegundosTimer();
  EXPECT_FALSE(v.imgNoInternet->isVisible());
  EXPECT_FALSE(v.imgWifi->isVisible());

  api = TLecturaApi{2, AhoraFH().SumarHoras(-1), AhoraFH().SumarMinutos(-3)};
  v.reloj.tmrSegundosTimer();
  EXPECT_TRUE(v.imgNoInternet->isVisible());
  EXPECT_TRUE(v.imgNoInternet->toolTip().startsWith(QStringLiteral("Conexión inestable a la API")));
  EXPECT_TRUE(v.imgNoInternet->SVG().contains(QStringLiteral("id=\"i1\"")));  // the list's second icon
  // The colour may be written into the SVG by name or as a hexadecimal value; either form is
  // accepted.
  EXPECT_TRUE(v.imgNoInternet->SVG().contains(QStringLiteral("yellow")) ||
              v.imgNoInternet->SVG().contains(QStringLiteral("#ffff00"), Qt::CaseInsensitive));

  api->Estado = 0;
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(v.imgNoInternet->toolTip(), QStringLiteral("API conectada\r\nUptime: hace una hora"));
  // An emptied reading must hide an icon that was already on screen, not just leave a hidden one
  // alone.
  api.reset();
  v.reloj.tmrSegundosTimer();
  EXPECT_FALSE(v.imgNoInternet->isVisible());

  red = TEstadoRed{true, true, true, false, "Local", "eth0", 62};
  v.reloj.tmrSegundosTimer();
  EXPECT_TRUE(v.imgWifi->isVisible());
  EXPECT_TRUE(v.imgRedCableada->isVisible());
  // A signal of 62 is level 2, hence the picture with id i2.
  EXPECT_TRUE(v.imgWifi->SVG().contains(QStringLiteral("id=\"i2\"")));
  EXPECT_EQ(v.imgWifi->toolTip(), QStringLiteral("Conectado a [Local] - 62%"));
  EXPECT_EQ(v.imgRedCableada->toolTip(), QStringLiteral("Red Cableada - eth0"));
  // The adapters vanish: the icons stay shown, the Wi-Fi one says so.
  red = TEstadoRed{};
  v.reloj.tmrSegundosTimer();
  EXPECT_TRUE(v.imgWifi->isVisible());
  EXPECT_TRUE(v.imgRedCableada->isVisible());
  EXPECT_EQ(v.imgWifi->toolTip(), QStringLiteral("Wifi - Sin adaptador conectado"));
}

// --- The one-second clock -------------------------------------------------------------------------

TEST_F(RelojPrincipal, NadaPeriodicoAntesDeInicializar) {
  TRelojFijo reloj(QDT(2024, 6, 1, 2, 0, 0));
  Ventana v;
  v.reloj.Inicializado = false;
  int llamadas = 0;
  v.reloj.DispararPedidosTiendaNube = [&] { ++llamadas; };
  InformarCAEADeFondo = true;
  v.reloj.IniciarInformarCAEA = [&] { ++llamadas; };
  v.reloj.tmrSegundosTimer();
  v.reloj.tmrSincronizarTimer();
  EXPECT_EQ(llamadas, 0);
  EXPECT_EQ(v.backups, 0);
  EXPECT_TRUE(v.lblReloj->text().isEmpty());
  EXPECT_EQ(v.reloj.CorridasIniciadas(), 0);
  // An empty hook is no failure: the clock goes on.
  v.reloj.Inicializado = true;
  v.reloj.IniciarInformarCAEA = nullptr;
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(v.lblReloj->text(), QStringLiteral("02:00"));
}

TEST_F(RelojPrincipal, RelojEtiquetasYPasosPorTiempo) {
  TRelojFijo reloj(QDT(2024, 1, 5, 9, 7, 10));
  Ventana v;
  // The CAEA count adds 1 for a stop and 10 for a start, so 11 means one complete restart and 22
  // two; a stop without its start would show up in the number.
  int caea = 0, tienda = 0, lanIniciar = 0, lanDetener = 0, broadcast = 0, notificaciones = 0;
  InformarCAEADeFondo = true;
  v.reloj.DetenerInformarCAEA = [&] { ++caea; };
  v.reloj.IniciarInformarCAEA = [&] { caea += 10; };
  v.reloj.DispararPedidosTiendaNube = [&] { ++tienda; };
  v.reloj.IniciarConectorLAN = [&] { ++lanIniciar; };
  v.reloj.DetenerConectorLAN = [&] { ++lanDetener; };
  v.reloj.EjecutarBroadcastCustomerDisplay = [&] { ++broadcast; };
  v.reloj.CargarNotificaciones = [&] { ++notificaciones; };
  // A step that fails ends only that step.
  v.reloj.actCodigoVendedorExecute = [] { throw std::runtime_error("falla"); };
  // This setting decides between starting and stopping the connector; it is switched off further
  // down to see the stop.
  HacerPedidosEnLAN = true;
  IPMostrova = "127.0.0.1";

  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(v.lblReloj->text(), QStringLiteral("09:07"));
  EXPECT_EQ(v.lblReloj1->text(), QStringLiteral("09:07"));
  EXPECT_EQ(v.lblFecha->text(), QStringLiteral("Viernes, 5 de Enero"));
  EXPECT_EQ(v.lblFecha1->text(), QStringLiteral("Viernes, 5 de Enero"));
  EXPECT_EQ(caea, 11);
  EXPECT_EQ(tienda, 1);
  EXPECT_EQ(lanIniciar, 1);  // second 10
  // The time of the request is noted although the action threw, so a failing step waits for its
  // next turn instead of being tried again every second.
  EXPECT_EQ(v.reloj.UltimoPedidoCodigoVendedor, AhoraFH());

  reloj.Avanzar(1000);  // second 11: no connector check, nothing due
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(caea, 11);
  EXPECT_EQ(tienda, 1);
  EXPECT_EQ(lanIniciar, 1);

  // Moves from second 11 to second 20. The connector check ran at second 10 and not at 11, and it
  // has to run again here.
  reloj.Avanzar(9000);  // second 20, settings now say no LAN
  HacerPedidosEnLAN = false;
  TMemTable productos, clientes, vendedores, operadores, promociones, extendido, renglones;
  // The sale is built on empty tables, since the clock step under test needs nothing from it but
  // the two broadcast times.
  TVentaEnCurso venta(TTablasVenta{productos, clientes, vendedores, operadores, promociones, extendido, renglones});
  v.reloj.VentaEnCurso = [&] { return &venta; };
  // The request is 2000 ms after the last send, beyond the 1000 ms that DecidirBroadcast asks for,
  // so this tick sends.
  venta.SolicitudBroadcast = AhoraFH();
  venta.UltimoBroadcast = AhoraFH().SumarSegundos(-2);
  UltimasNotificaciones = AhoraFH();
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(lanDetener, 1);
  EXPECT_EQ(broadcast, 1);
  EXPECT_EQ(notificaciones, 1);
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(notificaciones, 1);  // already on screen

  // The orders were last requested at 09:07:10 and it is now 09:17:20, past the ten minutes
  // between requests.
  reloj.Avanzar(10 * 60000);
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(tienda, 2);
  // Now 21:17:20, more than twelve hours after the CAEA restart of the first tick, so the pair of
  // hooks runs a second time.
  reloj.Avanzar(12 * 3600000LL);
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(caea, 22);
}

// One window goes through all the cases, so their order matters: the last one, 10 minutes, follows
// 720 and shows that bold is worked out afresh on each tick while the alert colour remains.
TEST_F(RelojPrincipal, EtiquetaDeSincronizacionSegunLosMinutos) {
  TRelojFijo reloj(QDT(2024, 6, 1, 12, 0, 0));
  Ventana v;
  // Read before the first tick; the check after the loop proves that the alert colour differs from
  // it, without which the comparisons inside the loop would say nothing.
  const QColor normal = ColorTexto(*v.lblSincro);
  struct Caso {
    int minutos;
    bool negrita, alerta;
  } casos[] = {{59, false, false}, {60, true, false}, {720, true, true}, {10, false, true}};  // the colour is not set back
  for (const Caso& c : casos) {
    UltimaSincronizacion = AhoraFH().SumarMinutos(-c.minutos);
    v.reloj.tmrSegundosTimer();
    EXPECT_EQ(v.lblSincro->font().bold(), c.negrita) << c.minutos;
    EXPECT_EQ(ColorTexto(*v.lblSincro) == ColorAlertaTexto(), c.alerta) << c.minutos;
    EXPECT_EQ(v.lblSincro->text(), TextoSincronizado(UltimaSincronizacion, AhoraFH()));
  }
  EXPECT_NE(normal, ColorAlertaTexto());

  bool manual = true, offline = false;
  v.reloj.SincronizacionManual = [&] { return manual; };
  v.reloj.ModoOffline = [&] { return offline; };
  // A text the clock does not write, so finding it after the tick proves that the label was not
  // touched.
  v.lblSincro->setText("x");
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(v.lblSincro->text(), QStringLiteral("x"));  // manual mode leaves it alone
  // Manual mode is still on here: the offline text takes precedence over it.
  offline = true;
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(v.lblSincro->text(), kTextoModoOffline);
  EXPECT_TRUE(v.lblSincro->font().bold());
}

// At 02:00:00.500 the hour still matches, because EsHoraDeBackup ignores milliseconds. The clock
// therefore has to remember that it already opened the window, and that memory must not block the
// same hour of the next day.
TEST_F(RelojPrincipal, LaVentanaDeBackupSeAbreUnaVezEnElSegundoCero) {
  TRelojFijo reloj(QDT(2024, 6, 1, 1, 59, 59));
  Ventana v;
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(v.backups, 0);
  reloj.Avanzar(1000);  // 02:00:00
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(v.backups, 1);
  reloj.Avanzar(500);  // a second tick inside the same second
  v.reloj.tmrSegundosTimer();
  reloj.Avanzar(500);  // 02:00:01
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(v.backups, 1);
  reloj.Fijar(QDT(2024, 6, 2, 2, 0, 0));
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(v.backups, 2);
}

// The clock acts on the change between right and wrong, not on each tick: the two ticks with a
// wrong date leave one notice and one row, and the return to a good date sends a second notice
// that hides the first.
TEST_F(RelojPrincipal, FechaIncorrectaPoneRojoAvisaYRegistra) {
  AbrirBaseGlobal();
  // The record of the date change is inserted in this table, so it must exist before the first
  // tick with a wrong date.
  Ejecutar("CREATE TABLE Registro (id, idEmpresa, code, message, sOperadorCreacion, fCreacion, sHostname, sOS, "
           "sInstancia, idPV, sSistemaOperativo, fInicioOS, fInicioAPP, iMemoriaTotal, iMemoriaLibre, "
           "rTemperaturaActual, rTemperaturaPromedio, rCpuLoadActual, rCpuLoadPromedio, iAlmacenamientoTotal, "
           "iAlmacenamientoLibre, sVersion)");
  UsuarioLogin = "ana@demo";
  TRelojFijo reloj(QDT(2024, 6, 1, 12, 0, 0));
  Ventana v;
  // Captured by reference by the hook below, so the later assignments to HoraInternet are seen on
  // the next tick. It begins at 30 minutes, the last difference still tolerated.
  TLecturaHoraInternet hora{AhoraFH().SumarMinutos(30), "203.0.113.7"};
  v.reloj.LeerHoraInternet = [&] { return std::optional(hora); };

  v.reloj.tmrSegundosTimer();
  EXPECT_FALSE(v.reloj.FechaSistemaIncorrecta);
  // The public address comes with the same reading and is taken over whether or not the hour is
  // right.
  EXPECT_EQ(DireccionIPPublica, QStringLiteral("203.0.113.7"));
  EXPECT_TRUE(v.avisos.empty());

  hora.HoraInternet = AhoraFH().SumarMinutos(31);
  v.reloj.tmrSegundosTimer();
  v.reloj.tmrSegundosTimer();  // recorded once, on the change
  EXPECT_TRUE(v.reloj.FechaSistemaIncorrecta);
  for (QLabel* l : {v.lblReloj, v.lblReloj1, v.lblFecha, v.lblFecha1}) EXPECT_EQ(ColorTexto(*l), QColor(255, 0, 0));
  ASSERT_EQ(v.avisos.size(), 1u);
  EXPECT_EQ(v.avisos[0].Tipo, TTipoAviso::FechaIncorrecta);
  EXPECT_TRUE(v.avisos[0].Visible);
  EXPECT_EQ(v.avisos[0].Texto, QStringLiteral("Aviso: la fecha y hora de este equipo parece estar mal."));
  EXPECT_EQ(v.avisos[0].Color, QColor(255, 0, 0));
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT count(*) FROM Registro WHERE code = 99 AND "
                                     "message = 'Cambio de hora, la fecha esta mal ana@demo'").toInt(), 1);

  hora.HoraInternet = AhoraFH();
  v.reloj.tmrSegundosTimer();
  EXPECT_FALSE(v.reloj.FechaSistemaIncorrecta);
  // The labels go to white explicitly rather than back to a remembered colour.
  for (QLabel* l : {v.lblReloj, v.lblReloj1, v.lblFecha, v.lblFecha1}) EXPECT_EQ(ColorTexto(*l), QColor(255, 255, 255));
  ASSERT_EQ(v.avisos.size(), 2u);
  EXPECT_FALSE(v.avisos[1].Visible);
  EXPECT_EQ(v.avisos[1].Color, QColor(255, 255, 255));
}

// --- Notices --------------------------------------------------------------------------------------

TEST_F(RelojPrincipal, AvisosDelEncabezado) {
  TRelojFijo reloj(QDT(2024, 6, 1, 12, 0, 0));
  Ventana v;
  int actualizar = 0;
  v.reloj.actConfigActualizarExecute = [&] { ++actualizar; };

  v.reloj.AvisoNuevaVersion();
  ASSERT_EQ(v.avisos.size(), 1u);
  EXPECT_EQ(v.avisos[0].Texto, QStringLiteral("Nueva versión disponible para descargar."));
  EXPECT_TRUE(v.avisos[0].MostrarBotonActualizaciones);
  EXPECT_FALSE(v.avisos[0].Color.has_value());
  v.reloj.ClickAviso();
  EXPECT_EQ(actualizar, 1);

  // The certificate notice replaces it; a new version does not replace a notice on screen.
  safipvto = "2024-06-10";
  UltimoBackup = AhoraFH().SumarDias(-1);
  v.reloj.RevisarAvisosDeFondo();
  ASSERT_EQ(v.avisos.size(), 2u);
  EXPECT_EQ(v.avisos[1].Tipo, TTipoAviso::CertificadoPorVencer);
  EXPECT_EQ(v.avisos[1].Hint, QStringLiteral("Configure un nuevo certificado."));
  v.reloj.AvisoNuevaVersion();
  EXPECT_EQ(v.avisos.size(), 2u);
  v.reloj.ClickAviso();  // no action
  EXPECT_EQ(actualizar, 1);

  // The backup reminder: No keeps it, Yes runs the backup and a good backup hides it.
  safipvto.clear();
  UltimoBackup = AhoraFH().SumarDias(-3);
  v.reloj.RevisarAvisosDeFondo();
  ASSERT_EQ(v.avisos.size(), 3u);
  EXPECT_EQ(v.avisos[2].Texto, QStringLiteral("Hace mas de 3 días que no se hace copia de seguridad."));
  respuesta = TBoton::No;
  v.reloj.ClickAviso();
  EXPECT_EQ(v.backups, 0);
  EXPECT_EQ(mensajes, QStringList{QStringLiteral("Confirmación|¿Hacemos la copia de seguridad ahora?")});
  respuesta = TBoton::Si;
  // The window opens but reports failure: the count rises and the notice stays, so the user can
  // try again with another click.
  v.backupOk = false;
  v.reloj.ClickAviso();
  EXPECT_EQ(v.backups, 1);
  EXPECT_TRUE(v.reloj.AvisoActual().Visible);
  v.backupOk = true;
  v.reloj.ClickAviso();
  EXPECT_EQ(v.backups, 2);
  EXPECT_FALSE(v.reloj.AvisoActual().Visible);
  // Hiding is itself sent as a notice, the fourth, with Visible false; receivers learn of it
  // through the same signal.
  ASSERT_EQ(v.avisos.size(), 4u);
  EXPECT_FALSE(v.avisos[3].Visible);

  // Hidden again: a new version may show.
  v.reloj.AvisoNuevaVersion();
  EXPECT_EQ(v.avisos.size(), 5u);
}

// --- Refused cloud login --------------------------------------------------------------------------

TEST_F(RelojPrincipal, LoginRechazadoSeInformaUnaVezYProhibeSincronizar) {
  TRelojFijo reloj(QDT(2024, 6, 1, 12, 0, 3));
  // The capture has to be in place before the tick that writes the log line looked for below.
  CapturarLog();
  Ventana v;
  lastuser = "ana@demo";
  lastpass = "secreto";
  EstablecerTokenApi(kLoginFallido);
  v.reloj.tmrSegundosTimer();
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(mensajes, QStringList{QStringLiteral("Error|Error al verificar la cuenta online. El usuario y contraseña no son validos")});
  EXPECT_TRUE(lastuser.isEmpty());
  EXPECT_TRUE(lastpass.isEmpty());
  EXPECT_EQ(v.lblSincro->text(), kTextoVerifiqueUsuario);
  EXPECT_FALSE(v.reloj.SincronizacionPermitida());
  bool registrado = false;
  // The line may be in whichever log channel, so all are searched; empty entries are skipped.
  for (const auto& canal : m_canal)
    if (canal && canal->Contiene("01/06/24 12:00:03 Error de token: Verifique usuario y contraseña para sincronizar."))
      registrado = true;
  EXPECT_TRUE(registrado);

  // Forbidden: neither the trigger nor a new-version notice act.
  v.reloj.EjecutarSincronizacion();
  EXPECT_EQ(v.reloj.CorridasIniciadas(), 0);
  v.reloj.AvisoNuevaVersion();
  EXPECT_TRUE(v.avisos.empty());
  // A later refusal, after a token in between, is reported again.
  EstablecerTokenApi("otro");
  v.reloj.tmrSegundosTimer();
  EstablecerTokenApi(kLoginFallido);
  v.reloj.tmrSegundosTimer();
  EXPECT_EQ(mensajes.size(), 2);
}

// --- One synchronisation at a time, against the stand-in ----------------------------------------

namespace {

// Fixture for complete runs: it starts the test cloud and a real model, so the clock launches the
// actual synchronisation instead of a hook.
class RelojSincronizacion : public EntornoNube {
protected:
  // User and password are saved because a refused login clears them. If the model fails to start,
  // the fatal assertion makes GoogleTest skip the test body, but TearDown still runs and restores
  // what was saved above.
  void SetUp() override {
    EntornoNube::SetUp();
    segundos_ = iSegundosEntreSincro;
    lastuser_ = lastuser;
    lastpass_ = lastpass;
    IniciarNube("demo");
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    AbrirBaseGlobal();
    CancelarSincronizacion = false;
    ASSERT_TRUE(InicializarModelo());
    // Answers each message with Ok, so a dialog cannot block a run with nobody there to close it.
    InstalarGanchoMensaje([](const TSolicitudMensaje&) { return TBoton::Ok; });
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    iSegundosEntreSincro = segundos_;
    lastuser = lastuser_;
    lastpass = lastpass_;
    UltimaSincronizacion = TFechaHora();
    // Stopping a run leaves this flag set, and it is program-wide, so it is lowered here for the
    // tests that follow.
    CancelarSincronizacion = false;
    EntornoNube::TearDown();
  }
  int segundos_ = 0;
  QString lastuser_, lastpass_;
};

// Four minutes, an upper limit and not a delay: the waits return as soon as their condition holds.
constexpr int kEsperaCorridaMs = 240000;

}  // namespace

TEST_F(RelojSincronizacion, UnaCorridaALaVezYElEstadoSigueALaCorrida) {
  Ventana v;
  int configurar = 0;
  v.reloj.ConfigurarInterfaz = [&] { ++configurar; };
  // Created before the run starts, so no end signal can be missed.
  QSignalSpy terminada(&v.reloj, &TRelojPrincipal::SincronizacionTerminada);

  // The minute trigger: not due yet, then due.
  iSegundosEntreSincro = 300;
  UltimaSincronizacion = AhoraFH().SumarMinutos(-4);
  // Ten minutes ago, well past the two-minute hold after start-up, so the interval alone decides:
  // 300 seconds are 5 minutes, 4 have gone by at first and 5 on the second try.
  v.reloj.InicioInicializacion = AhoraFH().SumarMinutos(-10);
  v.reloj.tmrSincronizarTimer();
  EXPECT_EQ(v.reloj.CorridasIniciadas(), 0);
  UltimaSincronizacion = AhoraFH().SumarMinutos(-5);
  v.reloj.tmrSincronizarTimer();
  EXPECT_EQ(v.reloj.CorridasIniciadas(), 1);
  EXPECT_TRUE(v.reloj.SincronizacionEnCurso());

  // While it runs, neither the command nor the trigger starts another.
  v.reloj.EjecutarSincronizacion();
  v.reloj.actConfigSincronizarExecute();
  v.reloj.tmrSincronizarTimer();
  EXPECT_EQ(v.reloj.CorridasIniciadas(), 1);
  EXPECT_TRUE(v.barra->isVisible());

  // This macro processes events while it waits, so the window's side can handle the end of the
  // run. On a timeout it leaves the test, so the optional is not read while empty.
  QTRY_VERIFY_WITH_TIMEOUT(v.reloj.UltimoResultadoSincro().has_value(), kEsperaCorridaMs);
  EXPECT_TRUE(*v.reloj.UltimoResultadoSincro());
  ASSERT_EQ(terminada.count(), 1);
  EXPECT_TRUE(terminada.at(0).at(0).toBool());
  EXPECT_EQ(configurar, 1);
  EXPECT_TRUE(v.lblSincro->text().isEmpty());
  EXPECT_FALSE(v.barra->isVisible());
  EXPECT_FALSE(UltimaSincronizacion.EsNula());
  // The result can be in before the run has fully ended, and a call made in between would be
  // refused, so the end is awaited separately.
  QTRY_VERIFY_WITH_TIMEOUT(!v.reloj.SincronizacionEnCurso(), kEsperaCorridaMs);

  // Done: the next call starts a new run.
  v.reloj.EjecutarSincronizacion();
  EXPECT_EQ(v.reloj.CorridasIniciadas(), 2);
  // Waits for the second run as well, so that the window and the clock are not destroyed with it
  // still going.
  QTRY_VERIFY_WITH_TIMEOUT(terminada.count() == 2, kEsperaCorridaMs);
  QTRY_VERIFY_WITH_TIMEOUT(!v.reloj.SincronizacionEnCurso(), kEsperaCorridaMs);
}

TEST_F(RelojSincronizacion, DetenerSueltaLaCorridaYElComandoManualVuelveAPermitir) {
  Ventana v;
  int configurar = 0;
  v.reloj.ConfigurarInterfaz = [&] { ++configurar; };
  EXPECT_FALSE(v.reloj.DetenerSincro());  // nothing running

  v.reloj.EjecutarSincronizacion();
  ASSERT_TRUE(v.reloj.SincronizacionEnCurso());
  // Stopping sets the cancel flag and returns without waiting for the end; that is why the next
  // call still finds the first run winding down and the count stays at 1.
  EXPECT_TRUE(v.reloj.DetenerSincro());
  EXPECT_TRUE(CancelarSincronizacion.load());
  // Still winding down: no second run beside it.
  v.reloj.EjecutarSincronizacion();
  EXPECT_EQ(v.reloj.CorridasIniciadas(), 1);
  EXPECT_TRUE(v.reloj.EsperarFinSincro(kEsperaCorridaMs));
  // Unbound: its end reached nothing of the clock.
  EXPECT_FALSE(v.reloj.UltimoResultadoSincro().has_value());
  EXPECT_EQ(configurar, 0);

  // A refused login forbids; the manual command allows again and runs.
  EstablecerTokenApi(kLoginFallido);
  // The tick is what reads the token and sets the ban. Emptying the token afterwards does not lift
  // it: the plain call below still starts nothing.
  v.reloj.tmrSegundosTimer();
  EXPECT_FALSE(v.reloj.SincronizacionPermitida());
  EstablecerTokenApi(QString());
  v.reloj.EjecutarSincronizacion();
  EXPECT_EQ(v.reloj.CorridasIniciadas(), 1);
  v.reloj.actConfigSincronizarExecute();
  EXPECT_TRUE(v.reloj.SincronizacionPermitida());
  EXPECT_EQ(v.reloj.CorridasIniciadas(), 2);
  QTRY_VERIFY_WITH_TIMEOUT(v.reloj.UltimoResultadoSincro().has_value(), kEsperaCorridaMs);
  // A good result also shows that the cancel order given to the stopped run does not carry over to
  // the new one.
  EXPECT_TRUE(*v.reloj.UltimoResultadoSincro());
  EXPECT_TRUE(v.reloj.EsperarFinSincro(kEsperaCorridaMs));
}
