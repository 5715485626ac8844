// The invoice QR's JSON text, Base64 and URL, byte for byte against texts worked out apart from
// the code, read back by member name through the JSON layer, and installed as the printing's QR
// address.
#include "einvoice/uqrfe.h"
#include "checkout/uimpresioncobro.h"
#include "einvoice/uinstalarfacturaelectronica.h"
#include "einvoice/uservicios_afip.h"
#include "platform/json.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"
#include "tests/support/ajustes_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <algorithm>
#include <limits>

namespace {

// A CAE invoice B to a buyer with a DNI.
TQRFE QRFacturaBCAE() {
  TQRFE q;
  q.fecha = QStringLiteral("2025-03-14");
  // Eleven digits do not fit in 32 bits, so this field and nroDocRec need a 64-bit integer.
  q.cuit = 30712345671;
  q.ptoVta = 3;
  q.tipoCmp = 6;
  q.nroCmp = 1234;
  q.importe = 1100.5;
  q.moneda = QStringLiteral("PES");
  q.ctz = 1.0;
  q.tipoDocRec = 96;
  q.nroDocRec = 30111222;
  q.tipoCodAut = QStringLiteral("E");
  // The code is held as a double, which is exact here: fourteen digits stay below 2^53, about
  // 9.007e15.
  q.codAut = 75123456789012.0;
  return q;
}

// A CAEA invoice A to a registered company, at the CAEA point of sale.
TQRFE QRFacturaACAEA() {
  TQRFE q;
  q.fecha = QStringLiteral("2025-03-16");
  q.cuit = 30712345671;
  q.ptoVta = 7;
  q.tipoCmp = 1;
  q.nroCmp = 57;
  // A whole amount, against the 1100.5 of the other record: its text must still carry four
  // decimals, "25305.0000".
  q.importe = 25305;
  q.moneda = QStringLiteral("PES");
  q.ctz = 1.0;
  q.tipoDocRec = 80;
  q.nroDocRec = 20123456786;
  q.tipoCodAut = QStringLiteral("A");
  q.codAut = 31234567890123.0;
  return q;
}

QString Json(const TQRFE& q) {
  QString t;
  GenerarJSONQRFE(q, t);
  return t;
}
// Calls the two-argument function directly. The one-argument GenerarURLQRAfip goes through the
// installed hook, so this result can serve as the reference for it.
QString Url(const TQRFE& q) {
  QString t;
  GenerarURLQRAfip(q, t);
  return t;
}
// The line of one member, without its comma.
QString LineaMiembro(const QString& json, const QString& nombre) {
  // Splitting at line feeds works because the text has one member per line. The prefix takes in
  // the closing quote and the colon, so a name that merely begins another member's name does not
  // match.
  for (QString l : json.split(QLatin1Char('\n')))
    if (l.startsWith(QStringLiteral("\t\"") + nombre + QStringLiteral("\": "))) {
      // The last member, codAut, has no comma to drop. A comma inside a text value is untouched,
      // since the closing quote follows it.
      if (l.endsWith(QLatin1Char(','))) l.chop(1);
      return l;
    }
  // A missing member gives an empty text, which fails the comparison with the expected line.
  return {};
}

// The record read back from its JSON text by member name, as a stored sale is rebuilt.
TQRFE LeerQR(const QString& json, int& ver) {
  // ASSERT_TRUE needs a function returning void, so a failed parse is only recorded here and the
  // reading goes on.
  TJsonDocumento doc;
  EXPECT_TRUE(JsonParsear(json.toUtf8(), doc));
  TQRFE q;
  // The record has no field for the version, hence the separate output. The text says "1.0000", so
  // the integer readers must accept a number written with decimals, here and for cuit, ptoVta and
  // the rest.
  ver = int(JsonEntero(doc, QStringLiteral("ver")));
  q.fecha = JsonTexto(doc, QStringLiteral("fecha"));
  q.cuit = JsonEntero(doc, QStringLiteral("cuit"));
  q.ptoVta = int(JsonEntero(doc, QStringLiteral("ptoVta")));
  q.tipoCmp = int(JsonEntero(doc, QStringLiteral("tipoCmp")));
  q.nroCmp = int(JsonEntero(doc, QStringLiteral("nroCmp")));
  q.importe = JsonNumero(doc, QStringLiteral("importe"));
  q.moneda = JsonTexto(doc, QStringLiteral("moneda"));
  q.ctz = JsonNumero(doc, QStringLiteral("ctz"));
  q.tipoDocRec = int(JsonEntero(doc, QStringLiteral("tipoDocRec")));
  q.nroDocRec = JsonEntero(doc, QStringLiteral("nroDocRec"));
  q.tipoCodAut = JsonTexto(doc, QStringLiteral("tipoCodAut"));
  q.codAut = JsonNumero(doc, QStringLiteral("codAut"));
  return q;
}

// Compares field by field so that a failure names the field. The doubles are compared exactly,
// which holds while each value survives being written with four decimals, as 1100.5 does; an
// amount such as 0.00001 would not come back equal.
void EsperarIguales(const TQRFE& a, const TQRFE& b) {
  EXPECT_EQ(a.fecha, b.fecha);
  EXPECT_EQ(a.cuit, b.cuit);
  EXPECT_EQ(a.ptoVta, b.ptoVta);
  EXPECT_EQ(a.tipoCmp, b.tipoCmp);
  EXPECT_EQ(a.nroCmp, b.nroCmp);
  EXPECT_EQ(a.importe, b.importe);
  EXPECT_EQ(a.moneda, b.moneda);
  EXPECT_EQ(a.ctz, b.ctz);
  EXPECT_EQ(a.tipoDocRec, b.tipoDocRec);
  EXPECT_EQ(a.nroDocRec, b.nroDocRec);
  EXPECT_EQ(a.tipoCodAut, b.tipoCodAut);
  EXPECT_EQ(a.codAut, b.codAut);
}

// Each test gets a new fixture. TearDown removes the QR address hook and the SOAP services, which
// outlive a test, so that what the installer test sets up does not reach later tests in the same
// process.
class QRFEJson : public ::testing::Test {
protected:
  void TearDown() override {
    InstalarGenerarURLQRAfip({});
    OlvidarServiciosSoap();
  }
  // Built before the test body and destroyed after TearDown, so it spans the whole test, including
  // the changes to the global HostQRAfip.
  TAjustesDePrueba m_ajustes;
};

}  // namespace

TEST_F(QRFEJson, ElTextoDeUnaFacturaCAEYDeUnaCAEAByteAByte) {
  struct Caso {
    const char* nombre;
    TQRFE qr;
    const char* json;
    const char* base64;
  };
  // The two texts differ in length modulo three, so both ways of ending are covered: the first
  // leaves one byte over and its Base64 ends in "==", the second fills its last group and has no
  // padding.
  const Caso casos[] = {
      {"FCB por CAE", QRFacturaBCAE(),
       "{\n\t\"ver\": 1.0000,\n\t\"fecha\": \"2025-03-14\",\n\t\"cuit\": 30712345671.0000,\n\t\"ptoVta\": 3.0000,\n"
       "\t\"tipoCmp\": 6.0000,\n\t\"nroCmp\": 1234.0000,\n\t\"importe\": 1100.5000,\n\t\"moneda\": \"PES\",\n"
       "\t\"ctz\": 1.0000,\n\t\"tipoDocRec\": 96.0000,\n\t\"nroDocRec\": 30111222.0000,\n\t\"tipoCodAut\": \"E\",\n"
       "\t\"codAut\": 75123456789012.0000\n}",
       "ewoJInZlciI6IDEuMDAwMCwKCSJmZWNoYSI6ICIyMDI1LTAzLTE0IiwKCSJjdWl0IjogMzA3MTIzNDU2NzEuMDAwMCwKCSJwdG9WdGEiOiAz"
       "LjAwMDAsCgkidGlwb0NtcCI6IDYuMDAwMCwKCSJucm9DbXAiOiAxMjM0LjAwMDAsCgkiaW1wb3J0ZSI6IDExMDAuNTAwMCwKCSJtb25lZGEi"
       "OiAiUEVTIiwKCSJjdHoiOiAxLjAwMDAsCgkidGlwb0RvY1JlYyI6IDk2LjAwMDAsCgkibnJvRG9jUmVjIjogMzAxMTEyMjIuMDAwMCwKCSJ0"
       "aXBvQ29kQXV0IjogIkUiLAoJImNvZEF1dCI6IDc1MTIzNDU2Nzg5MDEyLjAwMDAKfQ=="},
      {"FCA por CAEA", QRFacturaACAEA(),
       "{\n\t\"ver\": 1.0000,\n\t\"fecha\": \"2025-03-16\",\n\t\"cuit\": 30712345671.0000,\n\t\"ptoVta\": 7.0000,\n"
       "\t\"tipoCmp\": 1.0000,\n\t\"nroCmp\": 57.0000,\n\t\"importe\": 25305.0000,\n\t\"moneda\": \"PES\",\n"
       "\t\"ctz\": 1.0000,\n\t\"tipoDocRec\": 80.0000,\n\t\"nroDocRec\": 20123456786.0000,\n\t\"tipoCodAut\": \"A\",\n"
       "\t\"codAut\": 31234567890123.0000\n}",
       "ewoJInZlciI6IDEuMDAwMCwKCSJmZWNoYSI6ICIyMDI1LTAzLTE2IiwKCSJjdWl0IjogMzA3MTIzNDU2NzEuMDAwMCwKCSJwdG9WdGEiOiA3"
       "LjAwMDAsCgkidGlwb0NtcCI6IDEuMDAwMCwKCSJucm9DbXAiOiA1Ny4wMDAwLAoJImltcG9ydGUiOiAyNTMwNS4wMDAwLAoJIm1vbmVkYSI6"
       "ICJQRVMiLAoJImN0eiI6IDEuMDAwMCwKCSJ0aXBvRG9jUmVjIjogODAuMDAwMCwKCSJucm9Eb2NSZWMiOiAyMDEyMzQ1Njc4Ni4wMDAwLAoJ"
       "InRpcG9Db2RBdXQiOiAiQSIsCgkiY29kQXV0IjogMzEyMzQ1Njc4OTAxMjMuMDAwMAp9"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString json = Json(c.qr);
    EXPECT_EQ(json, QString::fromLatin1(c.json));
    // "{", LF and a tab first; thirteen member lines; "}" last with no line feed after it.
    EXPECT_TRUE(json.startsWith(QStringLiteral("{\n\t")));
    // Twelve fields of the record plus "ver". Each member is counted by the line feed, tab and
    // quote that open it.
    EXPECT_EQ(json.count(QStringLiteral("\n\t\"")), 13);
    EXPECT_TRUE(json.endsWith(QStringLiteral("\n}")));
    QString base64;
    GenerarBase64QRFE(c.qr, base64);
    EXPECT_EQ(base64, QString::fromLatin1(c.base64));
    EXPECT_EQ(Url(c.qr), QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=") + QString::fromLatin1(c.base64));
  }
}

TEST_F(QRFEJson, SeLeeDeVueltaPorNombreEnElMismoRegistro) {
  TQRFE raro = QRFacturaBCAE();
  // Quotes, a backslash, a tab, a control character and a letter outside ASCII.
  raro.fecha = QStringLiteral("14/03 \"año\" \\ \t\x01?~");
  // The odd record goes through the same round trip as the plain ones, so escaping and UTF-8 must
  // be undone exactly by the reader.
  for (const TQRFE& q : {QRFacturaBCAE(), QRFacturaACAEA(), raro}) {
    SCOPED_TRACE(q.fecha.toStdString());
    int ver = 0;
    const TQRFE leido = LeerQR(Json(q), ver);
    EXPECT_EQ(ver, 1);
    EsperarIguales(leido, q);
    // The members in the order of the text.
    TJsonDocumento doc;
    // Walking the members needs a parsed object, so the test stops here if there is none. Reading
    // by name cannot notice a changed order, which is why the names are also collected in
    // sequence.
    ASSERT_TRUE(JsonParsear(Json(q).toUtf8(), doc));
    QStringList nombres;
    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) nombres << QString::fromUtf8(m->name.GetString());
    EXPECT_EQ(nombres.join(QLatin1Char(',')), QStringLiteral("ver,fecha,cuit,ptoVta,tipoCmp,nroCmp,importe,moneda,ctz,"
                                                             "tipoDocRec,nroDocRec,tipoCodAut,codAut"));
  }
}

TEST_F(QRFEJson, LosTextosSeEscapanYLaURLLlevaElBase64TalCual) {
  TQRFE q = QRFacturaBCAE();
  // The tail is chosen for its place in the text. With the escapes written out, the second "?" is
  // byte 57 and "~" is byte 60, each closing a group of three; their low six bits, 63 and 62, give
  // "/" and "+". The value takes 31 bytes instead of 10, and those 21 more leave the padding as it
  // was. Changing an earlier member or this text can shift these positions.
  q.fecha = QStringLiteral("14/03 \"año\" \\ \t\x01????~");
  const QString json = Json(q);
  EXPECT_EQ(LineaMiembro(json, QStringLiteral("fecha")),
            QStringLiteral("\t\"fecha\": \"14/03 \\\"año\\\" \\\\ \\t\\u0001????~\""));
  // The Base64 of these bytes holds "+", "/" and "=", and the address carries them unescaped.
  const QString url = Url(q);
  const QString prefijo = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");
  ASSERT_TRUE(url.startsWith(prefijo));
  const QString base64 = url.mid(prefijo.size());
  EXPECT_TRUE(base64.contains(QLatin1Char('+')) && base64.contains(QLatin1Char('/')) &&
              base64.endsWith(QLatin1Char('=')))
      << base64.toStdString();
  EXPECT_FALSE(base64.contains(QLatin1Char('%')));
  EXPECT_FALSE(base64.contains(QLatin1Char('\n')));
  // By default fromBase64 skips invalid characters; with this option they yield an empty result,
  // so a stray one fails the comparison.
  EXPECT_EQ(QByteArray::fromBase64(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors), json.toUtf8());
}

TEST_F(QRFEJson, CadaNumeroConCuatroDecimalesYPunto) {
  struct Caso {
    double importe;
    const char* escrito;
  };
  // Negative zero must lose its sign, and NaN and infinity, which JSON cannot express, are written
  // as zero so that the text stays valid.
  const Caso casos[] = {
      {0, "0.0000"},
      {-0.0, "0.0000"},
      {0.1, "0.1000"},
      {1234567.89, "1234567.8900"},
      {-150.25, "-150.2500"},
      {99999999.99, "99999999.9900"},
      {std::numeric_limits<double>::quiet_NaN(), "0.0000"},
      {std::numeric_limits<double>::infinity(), "0.0000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.escrito);
    TQRFE q = QRFacturaBCAE();
    q.importe = c.importe;
    EXPECT_EQ(LineaMiembro(Json(q), QStringLiteral("importe")),
              QStringLiteral("\t\"importe\": ") + QLatin1String(c.escrito));
  }
  // The widest values: a CAE of fourteen nines, a receiver's CUIT, a number of the largest type.
  TQRFE q = QRFacturaBCAE();
  q.codAut = 99999999999999.0;
  q.nroDocRec = 20111111112;
  // The largest 64-bit integer has no exact double: converted, it would become
  // 9223372036854775808. The expected text ends in 807, so cuit must be written from the integer
  // itself.
  q.cuit = std::numeric_limits<int64_t>::max();
  const QString json = Json(q);
  EXPECT_EQ(LineaMiembro(json, QStringLiteral("codAut")), QStringLiteral("\t\"codAut\": 99999999999999.0000"));
  EXPECT_EQ(LineaMiembro(json, QStringLiteral("nroDocRec")), QStringLiteral("\t\"nroDocRec\": 20111111112.0000"));
  EXPECT_EQ(LineaMiembro(json, QStringLiteral("cuit")), QStringLiteral("\t\"cuit\": 9223372036854775807.0000"));
  // A record as InicializarQRFE leaves it before the caller's fields: still a valid text.
  TJsonDocumento doc;
  EXPECT_TRUE(JsonParsear(Json(TQRFE{}).toUtf8(), doc));
}

TEST_F(QRFEJson, ElServidorDeLaPaginaEsUnAjusteDeLaInstalacion) {
  // The iterators come from separate calls, so CatalogoClaves() has to return the same container
  // each time.
  const auto clave = std::find_if(CatalogoClaves().begin(), CatalogoClaves().end(), [](const TClaveConfiguracion& k) {
    return k.Nombre == QStringLiteral("HostQRAfip");
  });
  ASSERT_NE(clave, CatalogoClaves().end());
  EXPECT_TRUE(clave->Marcas & kClaveInstalacion);
  // The default has to be checked before the assignments below replace it.
  EXPECT_EQ(HostQRAfip, QStringLiteral("www.afip.gob.ar"));
  HostQRAfip = QStringLiteral("qr.ejemplo.test");
  // The new host must take effect on the next call, without any reinstalling. "ewoJ" is the Base64
  // of "{", a line feed and a tab, the three bytes that open the text whatever the record holds.
  EXPECT_TRUE(Url(QRFacturaBCAE()).startsWith(QStringLiteral("https://qr.ejemplo.test/fe/qr/?p=ewoJ")));
  // A blank value would print an address without a host: the authority's own serves.
  HostQRAfip = QStringLiteral("  ");
  // Two spaces are not an empty string, so a plain isEmpty() test on the setting would not be
  // enough.
  EXPECT_TRUE(Url(QRFacturaBCAE()).startsWith(QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=ewoJ")));
}

TEST_F(QRFEJson, ElInstaladorDejaLaDireccionEnLaImpresion) {
  // Starting without a hook shows that the address checked later comes from the installer and not
  // from an earlier installation. With none installed, the one-argument call returns an empty
  // text.
  InstalarGenerarURLQRAfip({});
  EXPECT_TRUE(GenerarURLQRAfip(QRFacturaACAEA()).isEmpty());
  InstalarGanchosFacturaElectronica();
  EXPECT_EQ(GenerarURLQRAfip(QRFacturaACAEA()), Url(QRFacturaACAEA()));
  EXPECT_TRUE(GenerarURLQRAfip(QRFacturaACAEA()).startsWith(QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=ewoJ")));
}
