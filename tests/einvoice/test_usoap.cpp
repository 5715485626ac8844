// The SOAP layer's envelopes: what the writer puts on the wire for each kind of element and
// service, and what the reader takes from answers as the services send them.
#include "einvoice/loginCMS_prod_proxy.h"
#include "einvoice/usoap.h"
#include "einvoice/uservicios_afip.h"
#include "einvoice/wsaa_types.h"
#include "tests/support/servidor_soap_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

namespace {

// A small schema with every kind of element, for both kinds of service.
class SoapPruebaItem : public TObjetoSoap {
public:
  qint32 Id = 0;
  QString Importe;
  // The same description drives both directions: fields go in by reference, so the writer reads
  // them and the reader fills them. The order of these calls is the order of the elements on the
  // wire.
  void Describir(TDescriptorSoap& d) override {
    d.Int32("Id", Id);
    d.Texto("Importe", Importe);
  }
};

class SoapPruebaArreglo : public TArregloSoap<SoapPruebaItem> {
public:
  // The name given here becomes the element around each item when arrays are wrapped. Embedded
  // arrays use the property's name instead.
  SoapPruebaArreglo() : TArregloSoap("SoapPruebaItem") {}
};

class SoapPruebaBase : public TObjetoSoap {
public:
  qint64 Cuit = 0;
  // Stands for a message's common part, to check that inherited fields are described too.
  void Describir(TDescriptorSoap& d) override { d.Int64("Cuit", Cuit); }
};

class SoapPruebaMensaje : public SoapPruebaBase {
public:
  QString Opcional;
  QString Requerido;
  qint16 Corto = 0;
  qint32 OpcionalNumero = 0;
  SoapPruebaItem Anidado;
  SoapPruebaArreglo Items;
  SoapPruebaArreglo ItemsOpcionales;
  // As with object arrays, the item name appears when the array is wrapped: idPersona holds id
  // elements. Embedded, the number goes straight into a repeated idPersona and "id" is not
  // written.
  TArregloSimpleSoap<qint64> Ids{QStringLiteral("id")};
  TArregloSimpleSoap<QString> Errores{QStringLiteral("texto")};
  QDateTime Momento;
  QDate Dia;
  // A null pointer is the one way here to say that an object is absent; Anidado, held by value,
  // exists in every message.
  std::unique_ptr<SoapPruebaItem> QuizasNo;
  void Describir(TDescriptorSoap& d) override {
    // The base has to be described first so that Cuit leads on the wire. Without this call it
    // would be neither written nor read.
    SoapPruebaBase::Describir(d);
    // With this flag an empty text is left out. Requerido, without it, goes out as an empty
    // element.
    d.Texto("Opcional", Opcional, kOpcional);
    d.Texto("Requerido", Requerido);
    d.Int16("Corto", Corto);
    d.Int32("OpcionalNumero", OpcionalNumero, kOpcional);
    d.Objeto("Anidado", Anidado, kOpcional);
    d.Arreglo("Items", Items);
    d.Arreglo("ItemsOpcionales", ItemsOpcionales, kOpcional);
    d.ArregloSimple("idPersona", Ids, kOpcional);
    d.ArregloSimple("error", Errores, kOpcional);
    d.FechaHora("Momento", Momento, kOpcional);
    d.Fecha("Dia", Dia, kOpcional);
    // Needs no flag: the pointer itself tells whether there is something to write, and reading
    // leaves it null when the element is missing.
    d.Objeto("QuizasNo", QuizasNo);
  }
};

const char kEspacioPrueba[] = "http://prueba.example/ns/";

// Builds a service description in place, without registering it, since the writer and reader take
// it as an argument. It has no address and no operations because nothing is sent.
TServicioSoap ServicioPrueba(TCalificacionSoap calificacion, TEstiloArregloSoap arreglos) {
  TServicioSoap s;
  s.Nombre = QStringLiteral("Prueba");
  s.EspacioNombres = QString::fromLatin1(kEspacioPrueba);
  s.Calificacion = calificacion;
  s.EstiloArreglos = arreglos;
  return s;
}

// The envelope our writer makes around a body element.
QByteArray Sobre(const QByteArray& cuerpo) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap:Body>" + cuerpo + "</soap:Body></soap:Envelope>\n";
}

// Fills some fields and leaves others at their defaults on purpose, so one message shows written,
// empty and omitted elements together. QuizasNo stays null for the caller to set.
SoapPruebaMensaje MensajeCompleto() {
  SoapPruebaMensaje m;
  m.Cuit = 30712345671;
  // Markup characters must be escaped on the way out, as a&lt;b&amp;c, and come back as they were.
  m.Requerido = QStringLiteral("a<b&c");
  m.Items.EstablecerLongitud(2);
  m.Items.Item(0).Id = 5;
  m.Items.Item(0).Importe = QStringLiteral("21.00");
  // This item's Importe stays empty; being required, it must still be written as an empty element.
  m.Items.Item(1).Id = 4;
  m.Ids.Agregar(20123456786);
  m.Ids.Agregar(-1);
  m.Errores.Agregar(QStringLiteral("uno"));
  // The offset is in seconds: -3 * 3600 is -10800, written as -03:00, and the 250 milliseconds as
  // .250.
  m.Momento = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30, 250), Qt::OffsetFromUTC, -3 * 3600);
  m.Dia = QDate(2024, 2, 29);
  return m;
}

}  // namespace

TEST(SoapSobre, LoginCmsEsElSobreExactoYBienFormado) {
  OlvidarServiciosSoap();
  RegistrarServicioLoginCMS(true);
  const TServicioSoap servicio = ServicioSoapRegistrado(QString::fromLatin1(kServicioLoginCMS));
  loginCms_Type peticion;
  // The line breaks inside the text must reach the wire as they are, neither removed nor turned
  // into character references.
  peticion.in0 = QStringLiteral("TUlJR0J3WUpL\r\nb1pJaHZjTkFR\r\n");
  const QByteArray sobre = EscribirSobreSoap(servicio, QStringLiteral("loginCms"), peticion);
  EXPECT_EQ(sobre, Sobre("<loginCms xmlns=\"http://wsaa.view.sua.dvadac.desein.afip.gov\">"
                         "<in0>TUlJR0J3WUpL\r\nb1pJaHZjTkFR\r\n</in0></loginCms>"));
  EXPECT_EQ(FallaXmllintPrueba(sobre), QString());
}

TEST(SoapSobre, PresenciaCalificacionYArreglosPorServicio) {
  SoapPruebaMensaje vacio;
  SoapPruebaMensaje lleno = MensajeCompleto();
  lleno.QuizasNo = std::make_unique<SoapPruebaItem>();
  lleno.QuizasNo->Id = 9;
  struct Caso {
    const char* nombre;
    TCalificacionSoap calificacion;
    TEstiloArregloSoap arreglos;
    // The cases point to the two messages because a message holds a unique_ptr and cannot be
    // copied. Both outlive the table.
    const SoapPruebaMensaje* mensaje;
    QByteArray cuerpo;
  } casos[] = {
      // Required elements are written empty or 0; optional empty ones and an unset pointer are not;
      // an optional object is, since it exists.
      {"vacío, calificado", TCalificacionSoap::Todos, TEstiloArregloSoap::Envuelto, &vacio,
       "<Op xmlns=\"http://prueba.example/ns/\"><Cuit>0</Cuit><Requerido></Requerido><Corto>0</Corto>"
       "<Anidado><Id>0</Id><Importe></Importe></Anidado><Items/></Op>"},
      {"lleno, calificado y envuelto", TCalificacionSoap::Todos, TEstiloArregloSoap::Envuelto, &lleno,
       "<Op xmlns=\"http://prueba.example/ns/\"><Cuit>30712345671</Cuit><Requerido>a&lt;b&amp;c</Requerido>"
       "<Corto>0</Corto><Anidado><Id>0</Id><Importe></Importe></Anidado>"
       "<Items><SoapPruebaItem><Id>5</Id><Importe>21.00</Importe></SoapPruebaItem>"
       "<SoapPruebaItem><Id>4</Id><Importe></Importe></SoapPruebaItem></Items>"
       "<idPersona><id>20123456786</id><id>-1</id></idPersona><error><texto>uno</texto></error>"
       "<Momento>2024-03-05T10:15:30.250-03:00</Momento><Dia>2024-02-29</Dia>"
       "<QuizasNo><Id>9</Id><Importe></Importe></QuizasNo></Op>"},
      // Embedded arrays and inner elements without a namespace, as the registry A5 has them.
      {"lleno, solo el cuerpo e incrustado", TCalificacionSoap::SoloCuerpo, TEstiloArregloSoap::Incrustado, &lleno,
       "<ns1:Op xmlns:ns1=\"http://prueba.example/ns/\"><Cuit>30712345671</Cuit><Requerido>a&lt;b&amp;c</Requerido>"
       "<Corto>0</Corto><Anidado><Id>0</Id><Importe></Importe></Anidado>"
       "<Items><Id>5</Id><Importe>21.00</Importe></Items><Items><Id>4</Id><Importe></Importe></Items>"
       "<idPersona>20123456786</idPersona><idPersona>-1</idPersona><error>uno</error>"
       "<Momento>2024-03-05T10:15:30.250-03:00</Momento><Dia>2024-02-29</Dia>"
       "<QuizasNo><Id>9</Id><Importe></Importe></QuizasNo></ns1:Op>"},
      // WSMTXCA's kind: only the body element qualified, arrays wrapped.
      {"lleno, solo el cuerpo y envuelto", TCalificacionSoap::SoloCuerpo, TEstiloArregloSoap::Envuelto, &lleno,
       "<ns1:Op xmlns:ns1=\"http://prueba.example/ns/\"><Cuit>30712345671</Cuit><Requerido>a&lt;b&amp;c</Requerido>"
       "<Corto>0</Corto><Anidado><Id>0</Id><Importe></Importe></Anidado>"
       "<Items><SoapPruebaItem><Id>5</Id><Importe>21.00</Importe></SoapPruebaItem>"
       "<SoapPruebaItem><Id>4</Id><Importe></Importe></SoapPruebaItem></Items>"
       "<idPersona><id>20123456786</id><id>-1</id></idPersona><error><texto>uno</texto></error>"
       "<Momento>2024-03-05T10:15:30.250-03:00</Momento><Dia>2024-02-29</Dia>"
       "<QuizasNo><Id>9</Id><Importe></Importe></QuizasNo></ns1:Op>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TServicioSoap servicio = ServicioPrueba(c.calificacion, c.arreglos);
    const QByteArray sobre = EscribirSobreSoap(servicio, QStringLiteral("Op"), *c.mensaje);
    // Compares bytes, so the order of elements and the form of empty ones count: an empty required
    // array is a self-closing element, an empty text an opening and a closing tag.
    EXPECT_EQ(sobre, Sobre(c.cuerpo));
    EXPECT_EQ(FallaXmllintPrueba(sobre), QString());

    // What the writer wrote, the reader reads back the same, in every style.
    SoapPruebaMensaje leido;
    // The element name is taken as given, without adding Response, which lets a request be read
    // back here as if it were an answer.
    LeerSobreSoap(servicio, sobre, QStringLiteral("Op"), leido);
    // Writing the read message again compares every described field at once, including those that
    // must stay absent. A field missing from Describir would escape this check, but not the fixed
    // text above.
    EXPECT_EQ(EscribirSobreSoap(servicio, QStringLiteral("Op"), leido), sobre);
  }
}

TEST(SoapSobre, UnArregloEnvueltoSinNombreDeItemNoSeEscribe) {
  class SinNombre : public TObjetoSoap {
  public:
    // Declared directly from the template, so the array has no item name, unlike
    // SoapPruebaArreglo.
    TArregloSoap<SoapPruebaItem> Items;
    void Describir(TDescriptorSoap& d) override { d.Arreglo("Items", Items); }
  } sinNombreItems;
  // Adds one default item, so that the wrapped style has an element it must name.
  sinNombreItems.Items.Agregar();
  const TServicioSoap envuelto = ServicioPrueba(TCalificacionSoap::Todos, TEstiloArregloSoap::Envuelto);
  EXPECT_THROW(EscribirSobreSoap(envuelto, QStringLiteral("Op"), sinNombreItems), Excepcion);
  // Embedded, the property names the items.
  const TServicioSoap incrustado = ServicioPrueba(TCalificacionSoap::SoloCuerpo, TEstiloArregloSoap::Incrustado);
  EXPECT_TRUE(EscribirSobreSoap(incrustado, QStringLiteral("Op"), sinNombreItems).contains("<Items><Id>0</Id>"));
}

TEST(SoapSobre, LeeLasRespuestasComoLlegan) {
  // Another prefix for the same namespaces, whitespace and comments between the elements, unknown
  // elements (also one of another namespace under a known name), an element in no namespace inside
  // a qualified answer, CDATA, and most elements missing.
  const QByteArray respuesta =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:x=\"urn:otro\">\n"
      "  <S:Header><x:Algo>1</x:Algo></S:Header>\n"
      "  <S:Body>\n"
      "    <p:Op xmlns:p=\"http://prueba.example/ns/\">\n"
      "      <!-- un comentario -->\n"
      "      <p:Desconocido><p:Cuit>1</p:Cuit></p:Desconocido>\n"
      "      <x:Cuit>99</x:Cuit>\n"
      "      <p:Cuit> 20123456786 </p:Cuit>\n"
      "      <Requerido><![CDATA[<crudo>]]> y más</Requerido>\n"
      "      <p:Items>\n"
      "        <p:SoapPruebaItem><p:Id>3</p:Id><p:Extra/></p:SoapPruebaItem>\n"
      "        <p:Otro/>\n"
      "        <p:SoapPruebaItem><p:Importe>1.50</p:Importe></p:SoapPruebaItem>\n"
      "      </p:Items>\n"
      "      <p:Momento>2024-03-05T13:15:30Z</p:Momento>\n"
      "    </p:Op>\n"
      "  </S:Body>\n"
      "</S:Envelope>\n";
  SoapPruebaMensaje m;
  LeerSobreSoap(ServicioPrueba(TCalificacionSoap::Todos, TEstiloArregloSoap::Envuelto), respuesta, QStringLiteral("Op"), m);
  // The spaces around the number are dropped. Neither the 1 inside the unknown element nor the 99
  // under another namespace may end up here.
  EXPECT_EQ(m.Cuit, 20123456786);
  // The CDATA part and the plain text after it are joined into one value, with the angle brackets
  // kept as characters. The element has no namespace and is accepted all the same.
  EXPECT_EQ(m.Requerido, "<crudo> y más");
  // The unknown element between the two items is skipped and does not become a third, empty one.
  ASSERT_EQ(m.Items.Longitud(), 2);
  EXPECT_EQ(m.Items.Item(0).Id, 3);
  EXPECT_EQ(m.Items.Item(0).Importe, "");
  EXPECT_EQ(m.Items.Item(1).Id, 0);
  EXPECT_EQ(m.Items.Item(1).Importe, "1.50");
  // 13:15:30Z and 10:15:30-03:00 are the same instant, which is what QDateTime compares.
  EXPECT_EQ(m.Momento, QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30), Qt::OffsetFromUTC, -3 * 3600));
  // Missing: empty text, 0, an empty object in place, empty arrays, no pointer.
  EXPECT_EQ(m.Opcional, "");
  EXPECT_EQ(m.Corto, 0);
  EXPECT_EQ(m.Anidado.Id, 0);
  EXPECT_EQ(m.ItemsOpcionales.Longitud(), 0);
  EXPECT_EQ(m.Ids.Longitud(), 0);
  EXPECT_FALSE(m.Dia.isValid());
  // The pointer stays null, while the object held by value above is there with its defaults.
  EXPECT_FALSE(m.QuizasNo);

  // An answer with only an empty body element reads as a fresh object.
  SoapPruebaMensaje vacio;
  LeerSobreSoap(ServicioPrueba(TCalificacionSoap::SoloCuerpo, TEstiloArregloSoap::Incrustado),
                Sobre("<a:Op xmlns:a=\"http://prueba.example/ns/\"/>"), QStringLiteral("Op"), vacio);
  EXPECT_EQ(vacio.Cuit, 0);
  EXPECT_EQ(vacio.Items.Longitud(), 0);
}

TEST(SoapSobre, FechasHorasEnCualquierZona) {
  struct Caso {
    const char* texto;
    QDateTime esperado;
  } casos[] = {
      {"2024-03-05T10:15:30-03:00", QDateTime(QDate(2024, 3, 5), QTime(13, 15, 30), Qt::UTC)},
      {"2024-03-05T10:15:30.250-03:00", QDateTime(QDate(2024, 3, 5), QTime(13, 15, 30, 250), Qt::UTC)},
      {"2024-03-05T13:15:30Z", QDateTime(QDate(2024, 3, 5), QTime(13, 15, 30), Qt::UTC)},
      {"2024-03-05T13:15:30", QDateTime(QDate(2024, 3, 5), QTime(13, 15, 30), Qt::UTC)},  // no offset: UTC
      {"no es una fecha", QDateTime()},
  };
  const TServicioSoap servicio = ServicioPrueba(TCalificacionSoap::SoloCuerpo, TEstiloArregloSoap::Incrustado);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    SoapPruebaMensaje m;
    LeerSobreSoap(servicio, Sobre("<a:Op xmlns:a=\"http://prueba.example/ns/\"><Momento>" + QByteArray(c.texto) + "</Momento></a:Op>"),
                  QStringLiteral("Op"), m);
    // Text that is not a date gives an invalid value without an exception, unlike a malformed
    // number, which makes the whole answer fail.
    EXPECT_EQ(m.Momento.isValid(), c.esperado.isValid());
    if (c.esperado.isValid()) {
      // Milliseconds since the epoch compare the instant alone, so it does not matter in which
      // offset the reader keeps the value.
      EXPECT_EQ(m.Momento.toMSecsSinceEpoch(), c.esperado.toMSecsSinceEpoch());
    }
  }
  // Written with the offset it carries, whatever the process's zone: one instant on the wire.
  SoapPruebaMensaje m;
  m.Momento = QDateTime(QDate(2024, 3, 5), QTime(13, 15, 30), Qt::UTC);
  EXPECT_TRUE(EscribirSobreSoap(servicio, QStringLiteral("Op"), m).contains("<Momento>2024-03-05T13:15:30Z</Momento>"));
}

TEST(SoapSobre, RespuestasQueNoSeLeen) {
  const TServicioSoap servicio = ServicioPrueba(TCalificacionSoap::Todos, TEstiloArregloSoap::Envuelto);
  QByteArray anidado = "<a:Op xmlns:a=\"http://prueba.example/ns/\">";
  // One hundred levels are well past the limit of 64. They are all closed below, so the answer is
  // well-formed XML and depth is the sole reason to reject it.
  for (int i = 0; i < 100; ++i) anidado += "<a:X>";
  for (int i = 0; i < 100; ++i) anidado += "</a:X>";
  anidado += "</a:Op>";
  struct Caso {
    const char* nombre;
    QByteArray respuesta;
    // The start of the expected message after the transport prefix; for unreadable XML more text
    // may follow it.
    QString mensaje;
  } casos[] = {
      {"no es XML", "<html><body>Error</body>", "La respuesta no es XML legible"},
      {"vacía", "", "La respuesta no es XML legible"},
      {"no es un sobre", "<Op xmlns=\"http://prueba.example/ns/\"/>", "La respuesta no es un sobre SOAP 1.1."},
      {"sobre SOAP 1.2", "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/></e:Envelope>",
       "La respuesta no es un sobre SOAP 1.1."},
      {"otro elemento", Sobre("<OpResponse xmlns=\"http://prueba.example/ns/\"/>"), "La respuesta no contiene el elemento Op."},
      {"otro espacio", Sobre("<Op xmlns=\"urn:otro\"/>"), "La respuesta no contiene el elemento Op."},
      {"número inválido", Sobre("<Op xmlns=\"http://prueba.example/ns/\"><Cuit>20-12345678-6</Cuit></Op>"),
       "El elemento Cuit de la respuesta no es un número válido."},
      {"número fuera de rango", Sobre("<Op xmlns=\"http://prueba.example/ns/\"><Corto>40000</Corto></Op>"),
       "El elemento Corto de la respuesta no es un número válido."},
      {"demasiado anidada", Sobre(anidado), "La respuesta anida más de 64 elementos."},
      {"con DTD",
       "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"aaaa\">]><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
       "<soap:Body><Op xmlns=\"http://prueba.example/ns/\"><Requerido>&a;</Requerido></Op></soap:Body></soap:Envelope>",
       "La respuesta trae una declaración de tipo de documento, que SOAP no admite."},
  };
  // The numeric cases show that bad values are refused and not adjusted: 40000 does not fit a
  // qint16, whose top is 32767, and must fail instead of wrapping to a negative number.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    SoapPruebaMensaje m;
    try {
      LeerSobreSoap(servicio, c.respuesta, QStringLiteral("Op"), m);
      // Records the failure without leaving the test, so the remaining answers are still tried.
      ADD_FAILURE() << "sin falla";
    } catch (const ETransportExecption& e) {
      EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("Failed to post and process response: ") + c.mensaje)) << e.Mensaje().toStdString();
    }
  }
}

TEST(SoapSobre, UnaFallaEnElCuerpoEsUnErrorSOAP) {
  const TServicioSoap servicio = ServicioPrueba(TCalificacionSoap::Todos, TEstiloArregloSoap::Envuelto);
  // The fault code carries a prefix bound to a namespace of its own. The code is kept as text,
  // prefix included, since callers see it that way.
  const QByteArray falla = Sobre(
      "<soap:Fault><faultcode xmlns:ns1=\"http://xml.apache.org/axis/\">ns1:cms.cert.expired</faultcode>"
      "<faultstring>Certificado expirado</faultstring><detail><x>y</x></detail></soap:Fault>");
  SoapPruebaMensaje m;
  try {
    // Op is missing from this body too, but the fault must win: the caller gets ESOAPException and
    // not the complaint about a missing element.
    LeerSobreSoap(servicio, falla, QStringLiteral("Op"), m);
    FAIL() << "sin falla";
  } catch (const ESOAPException& e) {
    EXPECT_EQ(e.CodigoFalla(), "ns1:cms.cert.expired");
    EXPECT_EQ(e.TextoFalla(), "Certificado expirado");
    // The message joins the code and the text with " - ", so both reach a caller that shows just
    // the message.
    EXPECT_EQ(e.Mensaje(), "ns1:cms.cert.expired - Certificado expirado");
  }
}

TEST(SoapSobre, ArreglosSonDuenosDeSusItems) {
  SoapPruebaArreglo a;
  // Growing creates default items in the new places, so Item(2) can be used at once without adding
  // anything.
  a.EstablecerLongitud(3);
  a.Item(2).Id = 7;
  EXPECT_EQ(a.NombreItem(), "SoapPruebaItem");
  SoapPruebaArreglo copia = a;  // a deep copy
  // If the copy shared its items, this write would show up in the original, which must still hold
  // 7.
  copia.Item(2).Id = 8;
  EXPECT_EQ(a.Item(2).Id, 7);
  a.EstablecerLongitud(1);
  EXPECT_EQ(a.Longitud(), 1);
  a.EstablecerLongitud(2);
  EXPECT_EQ(a.Item(1).Id, 0);  // a fresh item where one was cut off
  // A negative length is refused and leaves the array as it was, with its two items.
  EXPECT_THROW(a.EstablecerLongitud(-1), Excepcion);
  EXPECT_EQ(a.Longitud(), 2);
  // The index is checked: with two items the last valid one is 1, and 2 throws instead of reading
  // past the end.
  EXPECT_THROW(a.Item(2), std::out_of_range);

  TArregloSimpleSoap<QString> s;
  // Simple arrays differ from object arrays here: a negative length counts as 0 and nothing is
  // thrown.
  s.EstablecerLongitud(-4);
  EXPECT_EQ(s.Longitud(), 0);
  s.EstablecerLongitud(2);
  s.EstablecerItem(1, QStringLiteral("b"));
  TArregloSimpleSoap<QString> otra;
  // The copy takes the length as well as the values, including the item at 0 that was never set.
  otra.CopiarDe(s);
  EXPECT_EQ(otra.Longitud(), 2);
  EXPECT_EQ(otra.Item(1), "b");
}

// Amounts are xsd:decimal whatever the process locale: exact to four decimals, never fewer than
// two, an absent optional one when 0; reading takes any decimal the service writes.
TEST(SoapSobre, ImportesDecimales) {
  class SoapPruebaImportes : public TObjetoSoap {
  public:
    Currency Total;
    Currency Opcional;
    void Describir(TDescriptorSoap& d) override {
      d.Importe("total", Total);
      d.Importe("opcional", Opcional, kOpcional);
    }
  };
  const TServicioSoap servicio = ServicioPrueba(TCalificacionSoap::SoloCuerpo, TEstiloArregloSoap::Envuelto);
  struct Escrito {
    // DesdeBruto takes the amount in ten-thousandths: 12345000 is 1234.50 and 1234 is 0.1234.
    // Trailing zeros are cut, but two decimals are kept.
    Currency valor;
    const char* texto;
  } escritos[] = {
      {Currency(0), "0.00"},
      {Currency::DesdeBruto(12345000), "1234.50"},
      {Currency::DesdeBruto(1500000100), "150000.01"},
      {Currency::DesdeBruto(1234), "0.1234"},
      {Currency::DesdeBruto(-2100000), "-210.00"},
  };
  for (const Escrito& c : escritos) {
    SCOPED_TRACE(c.texto);
    SoapPruebaImportes m;
    m.Total = c.valor;
    const QByteArray sobre = EscribirSobreSoap(servicio, QStringLiteral("Op"), m);
    // The closing body tag right after total proves that the optional amount, being 0, was not
    // written.
    EXPECT_TRUE(sobre.contains("<total>" + QByteArray(c.texto) + "</total></ns1:Op>")) << sobre.constData();
    // The public conversion must give the same text as the envelope, so the two cannot drift
    // apart.
    EXPECT_EQ(TextoImporteSoap(c.valor), QString::fromLatin1(c.texto));
  }
  SoapPruebaImportes conOpcional;
  conOpcional.Opcional = Currency(3);
  EXPECT_TRUE(EscribirSobreSoap(servicio, QStringLiteral("Op"), conOpcional).contains("<opcional>3.00</opcional>"));

  struct Leido {
    const char* texto;
    // The last row has one decimal too many: 10.12345 is 101234.5 ten-thousandths, which rounds up
    // to 101235. The spaces around it are ignored.
    Currency valor;
  } leidos[] = {{"1234.56", Currency::DesdeBruto(12345600)}, {"242", Currency(242)}, {"", Currency(0)},
                {"-0.5", Currency::DesdeBruto(-5000)}, {" 10.12345 ", Currency::DesdeBruto(101235)}};
  for (const Leido& c : leidos) {
    SCOPED_TRACE(c.texto);
    SoapPruebaImportes m;
    // Starts from a value that no row expects, so the empty text has to set the amount to 0 and
    // not just leave it alone.
    m.Total = Currency(99);
    LeerSobreSoap(servicio, Sobre("<a:Op xmlns:a=\"http://prueba.example/ns/\"><total>" + QByteArray(c.texto) + "</total></a:Op>"),
                  QStringLiteral("Op"), m);
    EXPECT_EQ(m.Total, c.valor) << m.Total.ATexto().toStdString();
  }
  // A comma as decimal separator, an exponent and a word are all refused. Reading "1.234,56" up to
  // the comma would turn over a thousand into 1.234.
  for (const char* roto : {"1.234,56", "12e3", "uno"}) {
    SCOPED_TRACE(roto);
    SoapPruebaImportes m;
    try {
      LeerSobreSoap(servicio, Sobre("<a:Op xmlns:a=\"http://prueba.example/ns/\"><total>" + QByteArray(roto) + "</total></a:Op>"),
                    QStringLiteral("Op"), m);
      ADD_FAILURE() << "sin falla";
    } catch (const ETransportExecption& e) {
      // The whole message is compared, since it names the element that could not be read.
      EXPECT_EQ(e.Mensaje(), QStringLiteral("Failed to post and process response: El elemento total de la respuesta no es un importe válido."));
    }
  }
}
