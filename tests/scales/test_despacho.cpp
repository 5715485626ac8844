// The price upload's dispatcher: which ticked scale reaches which route, the questions on the way,
// and the page given back whatever the route did.
#include "data/ganchos.h"
#include "platform/excepcion.h"
#include "scales/uBalanzas.h"
#include "scales/udespachobalanza.h"
#include "tests/support/entorno.h"
#include "tests/support/ventana_balanza_prueba.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// The expected texts are written as the hook records them, "title|text", and are compared whole,
// so even the blank that ends the quantity question counts.
const QString kPreguntaTodos = QString::fromUtf8("Confirmación|No hay registros seleccionados ¿Seleccionar todos?");
QString PreguntaCantidad(int n) {
  return QString::fromUtf8("Confirmación|¿Desea actualizar %1 precios en la balanza? ").arg(n);
}
const QString kSinConexion = QString::fromUtf8("Información|Seleccione una método de conexión con la balanza.");
const QString kModelo2 = QString::fromUtf8(
    "Información|Modelo NO soportado. Utilice las exportaciones de archivo TXT o CSV para importarlos desde le itegra.");

// A test fills the product table and the scale list, queues the answers in Respuestas and runs the
// dispatcher. Three records are then compared: Mensajes for what was asked or shown, Envios for
// the routes reached, and the window's Diario for the order in which the page was locked and
// released.
class Despacho : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ListaBalanzas().clear();
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Titulo + QLatin1Char('|') + s.Texto;
      if (s.Tipo == TTipoMensaje::Pregunta) {
        EXPECT_EQ(s.Botones, TJuegoBotones::SiNo);
      }
      if (s.Titulo == QLatin1String("Error")) {
        EXPECT_EQ(s.Tipo, TTipoMensaje::Error);
      }
      // Any message takes the next answer, information and errors included, so the queue must
      // follow the order of the messages. Once it is empty the default button is returned, and an
      // unexpected question shows up in Mensajes instead of blocking the run.
      if (Respuestas.empty()) return BotonPorDefecto(s.Botones);
      const TBoton b = Respuestas.front();
      Respuestas.pop_front();
      return b;
    });
    auto grabar = [this](const char* Nombre) {
      return [this, Nombre](IVentanaEnvioBalanza& v, const QString& Conexion, const TTiemposBalanza&) {
        Envios << QStringLiteral("%1 %2 modelo %3 filas %4")
                      .arg(QLatin1String(Nombre), Conexion)
                      .arg(v.ModeloBalanza())
                      .arg(v.FilasProductos().RecordCount());
        // Written into the window's own diary, so the tests can see that the route ran between
        // locking and releasing the page. It comes before the throw, so a failing route leaves its
        // mark too.
        ventana.Diario << QStringLiteral("ruta");
        if (Falla) throw Excepcion(QStringLiteral("Sin respuesta de balanza"));
      };
    };
    rutas.KretzTCP = grabar("KretzTCP");
    rutas.KretzSerial = grabar("KretzSerial");
    rutas.ReportTVTCP = grabar("ReportTVTCP");
    rutas.SystelTCP = grabar("SystelTCP");
    rutas.SystelSerial = grabar("SystelSerial");
    rutas.SystelPostgres = grabar("SystelPostgres");
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    ListaBalanzas().clear();
    EntornoDatos::TearDown();
  }
  // The scale and its tick are added together: entry i of Marcas belongs to scale i of the list.
  // Whoever clears one must clear the other, as the route table test does.
  void Balanza(const QString& Modelo, const QString& Tipo, const QString& Conexion, bool Marcada = true) {
    auto b = std::make_unique<TBalanza>();
    b->id = QString::number(ListaBalanzas().size());
    b->nombre = QStringLiteral("B") + b->id;
    b->modelo = Modelo;
    b->tipo = Tipo;
    b->conexion = Conexion;
    ListaBalanzas().push_back(std::move(b));
    ventana.Marcas.push_back(Marcada);
  }
  // One product per flag, numbered from 1 and priced at ten times its number: {1, 0, 1} gives P1
  // at 10, P2 at 20 and P3 at 30, with P1 and P3 ticked.
  void Productos(std::initializer_list<int> Seleccion) {
    int i = 0;
    for (int s : Seleccion) {
      TProductoBalanzaPrueba p;
      p.Codigo = QString::number(++i);
      p.Nombre = QStringLiteral("P") + p.Codigo;
      p.Precio = 10 * i;
      p.Seleccionado = s;
      ventana.Agregar(p);
    }
  }
  void Ejecutar() { ActualizarBalanzasPorRutas(ventana, TTiemposBalanza::Cortos(), rutas); }

  TVentanaBalanzaPrueba ventana;
  TRutasBalanza rutas;
  QStringList Mensajes, Envios;
  std::deque<TBoton> Respuestas;
  bool Falla = false;
};

// Type "1" is the network, and for model 7 both "0" and "2" lead to the serial route. An unknown
// model such as "12" or "x", or a model without a route for its type, sends nothing and shows no
// error.
TEST_F(Despacho, CadaModeloYTipoVaASuRuta) {
  const struct {
    const char* Modelo;
    const char* Tipo;
    const char* Ruta;  // empty: nothing is sent
  } casos[] = {
      {"0", "1", "KretzTCP"},     {"0", "0", "KretzSerial"},  {"1", "1", "KretzTCP"},   {"3", "0", "KretzSerial"},
      {"4", "1", "KretzTCP"},     {"5", "0", "KretzSerial"},  {"7", "1", "KretzTCP"},   {"7", "2", "KretzSerial"},
      {"6", "1", "ReportTVTCP"},  {"6", "0", ""},             {"8", "1", "SystelTCP"},  {"8", "0", "SystelSerial"},
      {"9", "1", "SystelPostgres"}, {"9", "0", ""},           {"12", "1", ""},          {"x", "1", ""},
  };
  Productos({1, 0, 1});
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Modelo << "/" << c.Tipo);
    ListaBalanzas().clear();
    ventana.Marcas.clear();
    Envios.clear();
    Mensajes.clear();
    Balanza(QLatin1String(c.Modelo), QLatin1String(c.Tipo), QStringLiteral("127.0.0.5"));
    Respuestas = {TBoton::Si};
    Ejecutar();
    // The quantity is asked in every case, also where no route follows: 2, for the ticked rows out
    // of three.
    EXPECT_EQ(Mensajes, QStringList{PreguntaCantidad(2)});
    // Looks at the first character, which is the terminator when the route is the empty string.
    if (*c.Ruta) {
      EXPECT_EQ(Envios, QStringList{QStringLiteral("%1 127.0.0.5 modelo %2 filas 2")
                                        .arg(QLatin1String(c.Ruta))
                                        .arg(NumeroBalanza(QLatin1String(c.Modelo)))});
    } else {
      EXPECT_TRUE(Envios.isEmpty()) << Envios.join(u'\n').toStdString();
    }
    EXPECT_FALSE(ventana.Filas.Filtered());
  }
}

// Model 2 is refused when its turn comes, not beforehand, so the first scale has been served by
// then. It gets no quantity question, and it ends the run: the third scale is neither asked about
// nor sent.
TEST_F(Despacho, LaSegundaDeModelo2SeRechazaTrasSubirLaPrimera) {
  Productos({1, 1});
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("127.0.0.5"));
  Balanza(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("127.0.0.6"));
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("127.0.0.7"));
  Respuestas = {TBoton::Si, TBoton::Si};
  Ejecutar();
  EXPECT_EQ(Envios, QStringList{QStringLiteral("KretzTCP 127.0.0.5 modelo 0 filas 2")});
  EXPECT_EQ(Mensajes, (QStringList{PreguntaCantidad(2), kModelo2}));
  // The window already holds the refused scale's model, so the model is set before the refusal.
  EXPECT_EQ(ventana.Modelo, 2);
}

TEST_F(Despacho, SinSeleccionSiSeleccionaTodoYCuentaLaTablaEntera) {
  Productos({0, 0, 0});
  Balanza(QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("127.0.0.5"));
  Respuestas = {TBoton::Si, TBoton::Si};
  Ejecutar();
  EXPECT_EQ(Mensajes, (QStringList{kPreguntaTodos, PreguntaCantidad(3)}));
  EXPECT_EQ(Envios, QStringList{QStringLiteral("SystelTCP 127.0.0.5 modelo 8 filas 3")});
  EXPECT_EQ(ventana.Diario, (QStringList{QStringLiteral("vista off"), QStringLiteral("filtro on"), QStringLiteral("todos"),
                                         QStringLiteral("accion off"), QStringLiteral("cursor on"), QStringLiteral("ruta"),
                                         QStringLiteral("cursor off"), QStringLiteral("accion on"),
                                         QStringLiteral("filtro off"), QStringLiteral("vista on")}));
}

TEST_F(Despacho, SinSeleccionNoNoEnviaNadaYDesfiltra) {
  Productos({0, 0});
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("127.0.0.5"));
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("127.0.0.6"));
  Respuestas = {TBoton::No};
  Ejecutar();
  // A no here ends the whole run; the second scale does not bring the question up again. Compare
  // the quantity question, where a no skips one scale.
  EXPECT_EQ(Mensajes, QStringList{kPreguntaTodos});
  EXPECT_TRUE(Envios.isEmpty());
  EXPECT_FALSE(ventana.Filas.Filtered());
  // With the filter still on, this would be 0, as no row is ticked; 2 shows that the whole table
  // is back.
  EXPECT_EQ(ventana.Filas.RecordCount(), 2);
  // No action or cursor entries: those steps belong to a send, and the run ended before one.
  EXPECT_EQ(ventana.Diario, (QStringList{QStringLiteral("vista off"), QStringLiteral("filtro on"),
                                         QStringLiteral("filtro off"), QStringLiteral("vista on")}));
}

TEST_F(Despacho, UnNoALaCantidadPasaALaSiguiente) {
  Productos({1});
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("127.0.0.5"));
  // Not ticked, so it is passed over without a question; the two questions belong to the first and
  // the third scale.
  Balanza(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("/dev/ttyS9"), false);
  Balanza(QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("/dev/ttyS1"));
  Respuestas = {TBoton::No, TBoton::Si};
  Ejecutar();
  EXPECT_EQ(Mensajes, (QStringList{PreguntaCantidad(1), PreguntaCantidad(1)}));
  EXPECT_EQ(Envios, QStringList{QStringLiteral("KretzSerial /dev/ttyS1 modelo 4 filas 1")});
}

TEST_F(Despacho, SinBalanzaMarcadaOSinConexionSoloElMensaje) {
  Productos({1});
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("127.0.0.5"), false);
  Ejecutar();
  // An unticked scale counts as no scale chosen at all.
  EXPECT_EQ(Mensajes, QStringList{kSinConexion});
  Mensajes.clear();
  // A connection made of blanks counts as empty. It is the first ticked scale and it stops the
  // run, so the valid one after it is not sent to either.
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("   "));
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("127.0.0.6"));
  Ejecutar();
  EXPECT_EQ(Mensajes, QStringList{kSinConexion});
  EXPECT_TRUE(Envios.isEmpty());
  // Still empty after both runs: the message comes before the page is touched.
  EXPECT_TRUE(ventana.Diario.isEmpty());
}

TEST_F(Despacho, UnaTablaVaciaNoPreguntaNiEnvia) {
  // Productos is not called, so the table has no rows. The scale is ticked and has a connection,
  // which leaves the empty table as the reason for the silence.
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("127.0.0.5"));
  Ejecutar();
  EXPECT_TRUE(Mensajes.isEmpty());
  EXPECT_TRUE(Envios.isEmpty());
  EXPECT_TRUE(ventana.Diario.isEmpty());
}

TEST_F(Despacho, ReportTVYCuoraNeoPorSerialPreguntanYNoEnvian) {
  Productos({0, 0});
  Balanza(QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("/dev/ttyS0"));
  Balanza(QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("/dev/ttyS0"));
  Balanza(QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("/dev/ttyS3"));
  // One answer for ticking all the rows and one quantity for each of the three scales.
  Respuestas = {TBoton::Si, TBoton::Si, TBoton::Si, TBoton::Si};
  Ejecutar();
  // The first question ticks every row, so the later scales are asked once.
  EXPECT_EQ(Mensajes, (QStringList{kPreguntaTodos, PreguntaCantidad(2), PreguntaCantidad(2), PreguntaCantidad(2)}));
  // The two scales without a serial route do not end the run; the third is still served.
  EXPECT_EQ(Envios, QStringList{QStringLiteral("SystelSerial /dev/ttyS3 modelo 8 filas 2")});
}

TEST_F(Despacho, UnaExcepcionDeLaRutaSeMuestraConLaPaginaRestaurada) {
  Productos({1, 1});
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("127.0.0.5"));
  Balanza(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("127.0.0.6"));
  // The route fails after it has been noted, so one entry in Envios means the first scale was
  // tried and the second was not. The second answer is used up by the error message.
  Falla = true;
  Respuestas = {TBoton::Si, TBoton::Si};
  Ejecutar();
  EXPECT_EQ(Envios.size(), 1);
  EXPECT_EQ(Mensajes, (QStringList{PreguntaCantidad(2), QStringLiteral("Error|Sin respuesta de balanza")}));
  // The same release steps, in the same order, as after a successful send.
  EXPECT_EQ(ventana.Diario, (QStringList{QStringLiteral("vista off"), QStringLiteral("filtro on"),
                                         QStringLiteral("accion off"), QStringLiteral("cursor on"), QStringLiteral("ruta"),
                                         QStringLiteral("cursor off"), QStringLiteral("accion on"),
                                         QStringLiteral("filtro off"), QStringLiteral("vista on")}));
  EXPECT_FALSE(ventana.Filas.Filtered());
  EXPECT_FALSE(ventana.Filas.ControlsDisabled());
}

}  // namespace
