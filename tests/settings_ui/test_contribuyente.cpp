// The taxpayer lookup against a fake lookup service on 127.0.0.1, alone and from the record
// editor's tax-id input.

#include "dialogs/uconsultacontribuyente.h"
#include "dialogs/udynform.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_http.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <mutex>

namespace {

// Tests the taxpayer lookup against a local HTTP server whose answer each test sets through estado
// and respuesta before asking. The fixture points UrlConsultaContribuyente at that server and
// keeps what the last request carried, so a test can check both what was sent and how the reply
// was read. The first tests call ConsultarContribuyente directly, and the last two type a tax id
// into a TfrmDynForm and follow the result into its record. This reply is the default one, with
// every field the lookup reads.
const char* const kRespuestaCompleta = R"({"errorGetData":false,"Contribuyente":{"nombre":"Distribuidora Ñandú SRL",
  "EsRI":true,"EsMonotributo":false,"EsExento":false,"EsConsumidorFinal":false,
  "domicilioFiscal":{"localidad":"Rosario","direccion":"Córdoba 1234","nombreProvincia":"Santa Fe"}}})";

class ConsultaContribuyente : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // The handler runs on a server thread, not on the test's. The received values are written
    // under m_mutex, while pedidos is atomic and can be raised outside the lock.
    servidor.Servidor().Get("/Rest/GetContribuyenteFull", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> l(m_mutex);
        cuitRecibido = QString::fromStdString(req.get_param_value("cuit"));
        conCredenciales = req.has_header("Authorization");
        parametros = int(req.params.size());
      }
      ++pedidos;
      res.status = estado;
      res.set_content(respuesta, "application/json; charset=utf-8");
    });
    servidor.Iniciar();
    // The address ends in a slash and the lookup path begins with one, so the lookup has to join
    // them without doubling it.
    UrlConsultaContribuyente = servidor.Url(QStringLiteral("/"));
  }
  void TearDown() override {
    // The server stops first because its handler captures this and writes to the fixture's
    // members.
    servidor.Detener();
    EntornoDatos::TearDown();
  }
  // Returns a copy made under the lock, so the caller never reads the string while the handler
  // assigns it.
  QString Cuit() {
    std::lock_guard<std::mutex> l(m_mutex);
    return cuitRecibido;
  }

  TServidorHttpPrueba servidor;
  std::mutex m_mutex;
  std::string respuesta = kRespuestaCompleta;
  int estado = 200;
  QString cuitRecibido;
  bool conCredenciales = false;
  int parametros = 0;
  std::atomic<int> pedidos{0};
};

TEST_F(ConsultaContribuyente, UnaRespuestaCompletaDaNombreDomicilioYCondicion) {
  const TResultadoConsultaContribuyente r = ConsultarContribuyente(QStringLiteral("20-11111111-2"));
  ASSERT_EQ(r.Estado, TEstadoConsultaContribuyente::Correcta) << r.Mensaje.toStdString();
  // The tax id is sent as typed, dashes included, with no credentials.
  EXPECT_EQ(Cuit(), QStringLiteral("20-11111111-2"));
  EXPECT_FALSE(conCredenciales);
  EXPECT_EQ(r.Datos.Nombre, QStringLiteral("Distribuidora Ñandú SRL"));
  EXPECT_EQ(r.Datos.Direccion, QStringLiteral("Córdoba 1234"));
  EXPECT_EQ(r.Datos.Localidad, QStringLiteral("Rosario"));
  EXPECT_EQ(r.Datos.NombreProvincia, QStringLiteral("Santa Fe"));
  EXPECT_TRUE(r.Datos.EsRI);
  EXPECT_EQ(CondicionIVAContribuyente(r.Datos), QStringLiteral("Responsable Inscripto"));
}

TEST_F(ConsultaContribuyente, LoTecleadoNoAgregaClavesALaConsulta) {
  // The typed text has to be percent-encoded. Sent raw, the & would open a second cuit parameter
  // and the # would cut off the rest, so the server would see 20 and a count of two instead of the
  // whole text and one.
  ConsultarContribuyente(QStringLiteral("20&cuit=1 #x"));
  EXPECT_EQ(Cuit(), QStringLiteral("20&cuit=1 #x"));
  EXPECT_EQ(parametros, 1);
}

TEST_F(ConsultaContribuyente, LasFallasSonUnResultadoClaro) {
  struct Caso {
    const char* nombre;
    int estado;
    std::string cuerpo;
    TEstadoConsultaContribuyente esperado;
  };
  // ErrorDatos means a readable reply that doesn't say errorGetData is false: a missing mark
  // counts as an error even with a taxpayer present, and so does an array. Fallo means no usable
  // reply: text that isn't JSON, or a 500, whose status outweighs a body that reports no error.
  const Caso casos[] = {
      {"sin datos", 200, R"({"errorGetData":true})", TEstadoConsultaContribuyente::ErrorDatos},
      {"sin marca", 200, R"({"Contribuyente":{"nombre":"X"}})", TEstadoConsultaContribuyente::ErrorDatos},
      {"respuesta corta", 200, "[]", TEstadoConsultaContribuyente::ErrorDatos},
      {"ilegible", 200, "<html>caído</html>", TEstadoConsultaContribuyente::Fallo},
      {"error del servidor", 500, R"({"errorGetData":false})", TEstadoConsultaContribuyente::Fallo},
  };
  for (const Caso& c : casos) {
    estado = c.estado;
    respuesta = c.cuerpo;
    const TResultadoConsultaContribuyente r = ConsultarContribuyente(QStringLiteral("20-11111111-2"));
    EXPECT_EQ(r.Estado, c.esperado) << c.nombre;
    if (c.esperado == TEstadoConsultaContribuyente::ErrorDatos) {
      EXPECT_EQ(r.Mensaje, QStringLiteral("Error al obtener los datos para el CUIT ingresado.")) << c.nombre;
    }
    // No partial data gets out of a failed lookup: the "sin marca" reply carries the name X, yet
    // Nombre stays empty.
    EXPECT_TRUE(r.Datos.Nombre.isEmpty()) << c.nombre;
  }

  // A closed port and an unset address fail without raising.
  const int antes = pedidos;
  // TearDown stops the server again, so Detener has to stand a second call.
  servidor.Detener();
  EXPECT_EQ(ConsultarContribuyente(QStringLiteral("20-11111111-2")).Estado, TEstadoConsultaContribuyente::Fallo);
  // An empty address has its own state, apart from Fallo, so a caller can tell a station without
  // the service from a service that doesn't answer. SetUp sets the address again for the next
  // test.
  UrlConsultaContribuyente.clear();
  EXPECT_EQ(ConsultarContribuyente(QStringLiteral("20-11111111-2")).Estado, TEstadoConsultaContribuyente::SinConfigurar);
  EXPECT_EQ(pedidos, antes);
}

TEST(CondicionContribuyente, GanaLaUltimaQueAplica) {
  struct Caso {
    bool ri, mono, exento, cf;
    const char* esperado;
  };
  // The flags are weighed in the order of the columns and a later one replaces an earlier one: the
  // last row has mono, exento and cf set and gives Consumidor Final. With no flag set the result
  // is empty text.
  const Caso casos[] = {
      {false, false, false, false, ""},
      {true, false, false, false, "Responsable Inscripto"},
      {true, true, false, false, "Monotributista"},
      {true, false, true, false, "Exento"},
      {false, true, true, true, "Consumidor Final"},
  };
  for (const Caso& c : casos) {
    TDatosContribuyente d;
    d.EsRI = c.ri;
    d.EsMonotributo = c.mono;
    d.EsExento = c.exento;
    d.EsConsumidorFinal = c.cf;
    EXPECT_EQ(CondicionIVAContribuyente(d), QString::fromUtf8(c.esperado));
  }
  // Both slashes at the end of the base are dropped before the path is added, so base// gives
  // base/Rest and not base///Rest.
  EXPECT_EQ(UrlConsultaContribuyenteCompleta(QStringLiteral("http://127.0.0.1:9/base//"), QStringLiteral("20-1")),
            QStringLiteral("http://127.0.0.1:9/base/Rest/GetContribuyenteFull?cuit=20-1"));
}

// The supplier quick-add definition: a valid tax id typed into its input fills the record.
QStringList DefinicionProveedor() {
  // TableDef rows declare the record's fields and FormDef rows the inputs bound to them.
  // sProvincia has a field but no input, so the lookup must write to the record and not just to
  // the controls. sCondicionIVA starts as Monotributista, which lets the tests tell a filled value
  // from an untouched one.
  return {
      QStringLiteral("TableDef;1;id;STRING;36;"),
      QStringLiteral("TableDef;2;sRazonSocial;STRING;100;"),
      QStringLiteral("TableDef;3;sDomicilio;STRING;100;"),
      QStringLiteral("TableDef;4;sLocalidad;STRING;60;"),
      QStringLiteral("TableDef;5;sProvincia;STRING;60;"),
      QStringLiteral("TableDef;6;sCondicionIVA;STRING;40;"),
      QStringLiteral("TableDef;7;sCUIT;STRING;13;"),
      QStringLiteral("TableDef;8;sDocumento;STRING;13;"),
      QStringLiteral("FormDef;0;51;Proveedores"),
      QStringLiteral("FormDef;1;1;L;dbedit;&Razon Social;sRazonSocial"),
      QStringLiteral("FormDef;1;1;L;dbedit;&Domicilio;sDomicilio"),
      QStringLiteral("FormDef;1;1;L;dbeditbox;&Localidad;sLocalidad;;{{Funes|Rosario|}}"),
      QStringLiteral("FormDef;1;1;L;dbcombobox;&Condicion de IVA;sCondicionIVA{{Monotributista}};;"
                     "{{Responsable Inscripto|Monotributista|Eventual|Consumidor Final|}};CondicionIVA"),
      QStringLiteral("FormDef;1;1;L;dbedit;C.U.I.T.:;sCUIT;ValidaCUIT"),
      QStringLiteral("FormDef;1;1;L;dbedit;&Documento:;sDocumento"),
  };
}

TEST_F(ConsultaContribuyente, UnCUITValidoTecleadoLlenaElProveedor) {
  QStringList mensajes;
  // Collects the messages and answers Ok at once, so no dialog waits for a user.
  InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
    mensajes << s.Texto;
    return TBoton::Ok;
  });
  QStringList def = DefinicionProveedor();
  TfrmDynForm f;
  f.Preparar(0, nullptr, def, QString(), QString());
  f.show();
  // A widget gets keyboard focus only in the active window, so this comes before setFocus.
  QApplication::setActiveWindow(&f);
  // Controls are looked up by a prefix and the field name in lower case: edtscuit is the input of
  // sCUIT and lblscuit its label.
  auto* cuit = qobject_cast<QLineEdit*>(f.Control(QStringLiteral("edtscuit")));
  ASSERT_NE(cuit, nullptr);
  // The country's tax-id label replaces the caption; a registered condition asks for it.
  EXPECT_EQ(qobject_cast<QLabel*>(f.Control(QStringLiteral("lblscuit")))->text(),
            NombreIdentificacionTributaria() + QStringLiteral(" (*)"));
  cuit->setFocus();
  ASSERT_TRUE(cuit->hasFocus());
  // The keys arrive one at a time, so the input is checked at each partial number too. The full
  // one has the right check digit: the weighted sum of the first ten digits is 42, 42 mod 11 is 9,
  // and 11 - 9 is 2.
  QTest::keyClicks(cuit, QStringLiteral("20-11111111-2"));

  EXPECT_EQ(pedidos, 1);  // only the complete, valid number is looked up
  EXPECT_EQ(Cuit(), QStringLiteral("20-11111111-2"));
  // Red text is how the input marks a number that failed validation.
  EXPECT_NE(cuit->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(f.MemoryData.FieldByName(QStringLiteral("sRazonSocial")).AsString(), QStringLiteral("Distribuidora Ñandú SRL"));
  EXPECT_EQ(qobject_cast<QLineEdit*>(f.Control(QStringLiteral("edtsrazonsocial")))->text(),
            QStringLiteral("Distribuidora Ñandú SRL"));
  EXPECT_EQ(f.MemoryData.FieldByName(QStringLiteral("sDomicilio")).AsString(), QStringLiteral("Córdoba 1234"));
  EXPECT_EQ(f.MemoryData.FieldByName(QStringLiteral("sProvincia")).AsString(), QStringLiteral("Santa Fe"));
  EXPECT_EQ(f.MemoryData.FieldByName(QStringLiteral("sLocalidad")).AsString(), QStringLiteral("Rosario"));
  // The lookup replaces the starting Monotributista.
  EXPECT_EQ(f.MemoryData.FieldByName(QStringLiteral("sCondicionIVA")).AsString(), QStringLiteral("Responsable Inscripto"));
  EXPECT_TRUE(mensajes.isEmpty());
}

TEST_F(ConsultaContribuyente, SinDatosAvisaYNoTocaElRegistro) {
  respuesta = R"({"errorGetData":true})";
  QStringList mensajes;
  InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
    mensajes << s.Texto;
    return TBoton::Ok;
  });
  QStringList def = DefinicionProveedor();
  TfrmDynForm f;
  f.Preparar(0, nullptr, def, QString(), QString());
  f.show();
  QApplication::setActiveWindow(&f);
  auto* cuit = qobject_cast<QLineEdit*>(f.Control(QStringLiteral("edtscuit")));
  cuit->setFocus();
  // The same number without dashes is also complete and valid, so it is looked up and the
  // service's error reaches the user.
  QTest::keyClicks(cuit, QStringLiteral("20111111112"));
  EXPECT_EQ(mensajes, QStringList{QStringLiteral("Error al obtener los datos para el CUIT ingresado.")});
  // Null rather than empty text: the failed lookup wrote nothing to the field, and the condition
  // below keeps its starting value.
  EXPECT_TRUE(f.MemoryData.FieldByName(QStringLiteral("sRazonSocial")).IsNull());
  EXPECT_EQ(f.MemoryData.FieldByName(QStringLiteral("sCondicionIVA")).AsString(), QStringLiteral("Monotributista"));

  // An invalid number is shown red and not looked up; the red input refuses the save.
  const int antes = pedidos;
  // Leaves 2011111111, ten digits, which is too short to be valid.
  QTest::keyClick(cuit, Qt::Key_Backspace);
  EXPECT_EQ(cuit->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(pedidos, antes);
  f.actGrabar->trigger();
  EXPECT_TRUE(mensajes.last().startsWith(QStringLiteral("Al menos un valor ingresado no fue correctamente validado.")));
  // The refused save leaves the form open, so the number can be corrected.
  EXPECT_TRUE(f.isVisible());
}

}  // namespace
