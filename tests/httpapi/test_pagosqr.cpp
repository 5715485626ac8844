// The guests' QR payment routes through the real server over an encrypted database with three
// table orders, against the payment stand-in's Mercado Pago, whose payments the real Mercado Pago
// thread approves, on the fixed clock: links and their tokens, the table page's proof, the QR order
// of a table, and the bill check that bounds them all.
#include "httpapi/uhttppagosqr.h"

#include "data/globales_secretos.h"
#include "httpapi/uhttptokens.h"
#include "payments/mercadopago/umercadopago.h"
#include "payments/mercadopago/upagosqrpendientes.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pagos_local_prueba.h"
#include "tests/support/terminales_http_prueba.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <thread>
#include <vector>

namespace {

const QString kProveedor = QStringLiteral("mercadopago");
const QString kTokenMP = QStringLiteral("TEST-token-qr-mesa-51");
// Sixteen characters because AES-CBC reads exactly one 16-byte block as its vector. Cifrar passes
// a raw pointer with no length, so a shorter text here would be read past its end.
const QString kVector = QStringLiteral("0123456789abcdef");
// The first 16 characters, "2026-03-10T12:30", are the encryption key of the proof; the seconds,
// milliseconds and zone play no part in it.
const QString kFecha = QStringLiteral("2026-03-10T12:30:00.000-03:00");
const QByteArray kNoCoincide = "El importe no coincide con la cuenta de la mesa.";

// Trimming lets the expected texts be written without the whitespace that may surround a body;
// whitespace inside the JSON is still compared exactly.
QByteArray Cuerpo(const TRespuestaHttp& r) { return r.Cuerpo.trimmed(); }

// What the table page sends as its proof: the plain block encrypted under the key's first 16
// bytes and the shared vector, in Base64.
QString Cifrar(const QByteArray& Plano, const QString& Clave, const QString& Vector = kVector) {
  // OpenSSL takes 16 bytes from this pointer whatever the array's size, so callers must give a key
  // of at least 16 bytes.
  const QByteArray clave = Clave.toUtf8().left(16);
  const QByteArray iv = Vector.toUtf8();
  // Without padding the output is as long as the input, and the longest plain text used here is 32
  // bytes. A test that encrypts more than 64 bytes needs a larger buffer.
  unsigned char salida[64];
  int n = 0, fin = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(clave.constData()),
                     reinterpret_cast<const unsigned char*>(iv.constData()));
  // Padding is off, so the plain text must be a multiple of 16 bytes: "2026031012300017" is
  // exactly one block and stays one block. With padding on, a second block would be added.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_EncryptUpdate(ctx, salida, &n, reinterpret_cast<const unsigned char*>(Plano.constData()), int(Plano.size()));
  EVP_EncryptFinal_ex(ctx, salida + n, &fin);
  EVP_CIPHER_CTX_free(ctx);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(salida), n + fin).toBase64());
}

// Decodes one token segment. Qt accepts the missing trailing "=" signs, so the segment can be
// passed as it was cut from the token.
QByteArray DecodificarSegmento(const QString& Segmento) {
  return QByteArray::fromBase64(Segmento.toLatin1(), QByteArray::Base64UrlEncoding);
}

class PagosQRHTTP : public EntornoTerminalesHTTP {
protected:
  void SetUp() override {
    EntornoTerminalesHTTP::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the steps
    // below would run on a half-built environment.
    if (HasFatalFailure()) return;
    pagos = std::make_unique<TPagosPrueba>();
    UrlApiMercadoPago = pagos->Pagos().Url(kProveedor);
    AsignarTokenMercadoPago(kTokenMP, QStringLiteral("123456789"));
    idSucursal = 3;
    VectorInicialPruebaMesa = kVector;
    PagosQRPendientes.Vaciar();
    // Tables 5 and 17 are open; table 8 was charged already.
    Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, imesa, rtotbruto, iestado, idventa) VALUES "
                            "('ped-5', 5, 1500.5, 0, NULL), ('ped-17', 17, 320, 1, NULL), ('ped-8', 8, 100, 0, 'v-8')"));
    // Orders are placed on a till numbered like the table, inside branch 3, so the branch and
    // tills 5 and 17 have to exist first. Table 8 gets no till because its requests are refused
    // before Mercado Pago is asked.
    tMercadoPago mp;
    mp.Access_token = kTokenMP;
    mp.User_id = QStringLiteral("123456789");
    ASSERT_TRUE(mp.CrearSucursal());
    for (int caja : {5, 17}) ASSERT_TRUE(mp.CrearPOS(caja));
    // Drops the requests made by this setup; otherwise the tests that expect an exact sequence, or
    // no request at all, would count them.
    pagos->Pagos().OlvidarPeticiones();
  }
  void TearDown() override {
    PagosQRPendientes.Vaciar();
    VectorInicialPruebaMesa.clear();
    AsignarTokenMercadoPago(QString(), QString());
    UrlApiMercadoPago.clear();
    pagos.reset();
    EntornoTerminalesHTTP::TearDown();
  }

  // A body that does not parse marks the test as failed but does not stop it; the caller goes on
  // with whatever document is left.
  TJsonDocumento Json(const TRespuestaHttp& r) {
    TJsonDocumento d;
    EXPECT_TRUE(JsonParsear(r.Cuerpo, d)) << r.Cuerpo.toStdString();
    return d;
  }
  QString Imagen(int Caja) const {
    return QStringLiteral("http://127.0.0.1:8000/imagenes?url=") + pagos->Pagos().Url(kProveedor) +
           QStringLiteral("/qr/pv%1.png").arg(Caja);
  }
  // The requests that reached Mercado Pago, as "METHOD path".
  QStringList PedidosAMercadoPago() const {
    // Keeps only the first two parts of the path, so "/instore/qr/..." becomes "instore/qr". This
    // leaves the sequence comparable without the user, branch and till that follow.
    QStringList r;
    for (const TPeticionPagos& p : pagos->Pagos().Peticiones(kProveedor))
      r << QString::fromLatin1(p.Metodo) + QLatin1Char(' ') + p.Ruta.section(QLatin1Char('/'), 1, 2);
    return r;
  }
  // One pass of the Mercado Pago thread once the stand-in's payment delay has passed.
  void PagarYSondear() {
    // The pass runs on the calling thread, so when this returns the list already holds its result
    // and the test needs no waiting.
    Reloj->Avanzar(5000);
    TMercadoPagoThread hilo;
    hilo.ProcesarPagosPendientes();
  }

  TRespuestaHttp Enlace(int Mesa, const char* Total) {
    // The total goes into the JSON as written and without quotes, so "1500.48" arrives as a number
    // with exactly those digits.
    return Enviar(QStringLiteral("/api/generar-qr-pago"),
                  QStringLiteral(R"({"mesa": %1, "total": %2})").arg(Mesa).arg(QLatin1String(Total)).toUtf8());
  }
  TRespuestaHttp Validar(const QString& Token) {
    return Enviar(QStringLiteral("/api/validar-pago"), "{\"token\": \"" + Token.toUtf8() + "\"}");
  }
  static QByteArray CuerpoMesa(const QString& Mesa, const char* Total, const QString& Referencia,
                               const QByteArray& Plano, const QString& Fecha = kFecha) {
    // Table and total are inserted raw, so a caller can pass "\"5\"" to send text where a number
    // is due. The five values are replaced in a single call, so a percent sign inside one is not
    // expanded again. The proof is encrypted under the first 16 characters of the same date that
    // is sent.
    return QStringLiteral(R"({"imesa": %1, "rtotal": %2, "sreferencia": "%3", "sfecha": "%4", "sdata": "%5"})")
        .arg(Mesa, QLatin1String(Total), Referencia, Fecha, Cifrar(Plano, Fecha.left(16)))
        .toUtf8();
  }
  TRespuestaHttp Abrir(const QByteArray& Cuerpo) { return Enviar(QStringLiteral("/api/abrirpagompqr"), Cuerpo); }
  TRespuestaHttp Consultar(const QByteArray& Cuerpo) { return Enviar(QStringLiteral("/api/consultarpagompqr"), Cuerpo); }

  std::unique_ptr<TPagosPrueba> pagos;
};

// --- Payment links ---------------------------------------------------------------------------

TEST_F(PagosQRHTTP, UnEnlaceEsperaLaAprobacionLaInformaUnaVezYLuegoElTokenQuedaUsado) {
  const TRespuestaHttp r = Enlace(5, "1500.5");
  ASSERT_EQ(r.Codigo, 200);
  const TJsonDocumento d = Json(r);
  const QString referencia = JsonTexto(d, QStringLiteral("referencia"));
  const QString token = JsonTexto(d, QStringLiteral("token"));
  // The reference joins the clock's time, 12:30:00 on 10 March 2026, the table number and six
  // random characters.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^WEB_20260310123000_5_[A-Za-z0-9]{6}$")).match(referencia).hasMatch())
      << referencia.toStdString();
  // Token and reference come from the reply itself, so this comparison fixes the members, their
  // order and spacing; their contents are checked separately.
  EXPECT_EQ(Cuerpo(r), QStringLiteral(R"({"error": false, "qr": "%1", "token": "%2", "referencia": "%3", "estado": "pendiente"})")
                           .arg(Imagen(5), token, referencia)
                           .toUtf8());
  // The till's old order removed, the new one placed for the amount, its image asked for.
  EXPECT_EQ(PedidosAMercadoPago(), (QStringList{QStringLiteral("DELETE mpmobile/instore"), QStringLiteral("PUT instore/qr"),
                                                QStringLiteral("GET pos")}));
  const QList<TPeticionPagos> orden = pagos->Pagos().Peticiones(kProveedor, "PUT");
  ASSERT_EQ(orden.size(), 1);
  EXPECT_TRUE(orden[0].Ruta.endsWith(QStringLiteral("/stores/suc3/pos/pv5/orders"))) << orden[0].Ruta.toStdString();
  EXPECT_TRUE(orden[0].Cuerpo.contains("\"external_reference\":\"" + referencia.toUtf8() + "\""));
  ASSERT_EQ(PagosQRPendientes.Cantidad(), 1);
  EXPECT_EQ(PagosQRPendientes.Item(0)->Mesa, 5);
  // Exact comparison of doubles works because 1500.5 has an exact binary form.
  EXPECT_EQ(PagosQRPendientes.Item(0)->Importe, 1500.5);
  EXPECT_EQ(PagosQRPendientes.Item(0)->Referencia, referencia);

  // The token: the fixed header, the payload with a point in the total whatever the locale, the
  // times as the clock's local time counted as UTC, and an HMAC under the installation's text and
  // the company id.
  const QStringList segmentos = token.split(QLatin1Char('.'));
  ASSERT_EQ(segmentos.size(), 3);
  // Segments use the URL alphabet of Base64 without padding, so the token needs no escaping; any
  // of these three characters would mean the ordinary encoding.
  for (const QString& s : segmentos) EXPECT_FALSE(s.contains(QLatin1Char('=')) || s.contains(QLatin1Char('+')) || s.contains(QLatin1Char('/')));
  EXPECT_EQ(DecodificarSegmento(segmentos[0]), QByteArray(R"({"alg":"HS256","typ":"JWT"})"));
  const qint64 iat = QDateTime(QDate(2026, 3, 10), QTime(12, 30), Qt::UTC).toSecsSinceEpoch();
  const QByteArray carga = DecodificarSegmento(segmentos[1]);
  // The total 1500.5 must appear with two decimals, and the expiry lies 300 seconds after the
  // issue time. The anchors also rule out any extra member.
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral(R"(^\{"mesa":5,"total":1500\.50,"ref":"%1","iat":%2,"exp":%3,"nonce":"[A-Za-z0-9]{16}"\}$)")
                             .arg(referencia)
                             .arg(iat)
                             .arg(iat + 300))
          .match(QString::fromUtf8(carga));
  EXPECT_TRUE(m.hasMatch()) << carga.toStdString();
  const QString texto = TextoFirmaPagoWeb().Valor();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_]{25}$")).match(texto).hasMatch());
  QFile archivo(CarpetaDatos() + QStringLiteral("clave_firma_pago_web"));
  ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(archivo.readAll()).trimmed(), texto);
  // Neither the group nor others may read the key file; the masked permissions must come out
  // empty.
  EXPECT_EQ(archivo.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  const QByteArray clave = (texto + kEmpresa).toUtf8();
  // The 25 characters of the text followed by the 36 of the company id.
  ASSERT_EQ(clave.size(), 61);
  // The signature covers the encoded segments and the point between them, not the decoded JSON, so
  // they are taken from the token unchanged.
  const QByteArray firmado = (segmentos[0] + QLatin1Char('.') + segmentos[1]).toLatin1();
  unsigned char mac[32];
  unsigned int largo = 0;
  HMAC(EVP_sha256(), clave.constData(), int(clave.size()), reinterpret_cast<const unsigned char*>(firmado.constData()),
       size_t(firmado.size()), mac, &largo);
  EXPECT_EQ(DecodificarSegmento(segmentos[2]), QByteArray(reinterpret_cast<const char*>(mac), int(largo)));

  // Waiting: "pending", as often as asked.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Cuerpo(Validar(token)), QByteArray(R"({"error": false, "estado": "pending"})"));
  PagarYSondear();
  ASSERT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQRAprobado);
  // The count is compared with this starting value, so tokens registered earlier do not matter.
  // The pending answers above must not have used up the token either.
  const int usados = CantidadTokensUsados();
  EXPECT_EQ(Cuerpo(Validar(token)), QByteArray(R"({"error": false, "estado": "approved"})"));
  EXPECT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQRInformado);
  EXPECT_EQ(CantidadTokensUsados(), usados + 1);
  EXPECT_EQ(Cuerpo(Validar(token)),
            QByteArray(R"({"error": true, "estado": "token_ya_usado", "mensaje": "Este token ya fue procesado anteriormente"})"));
  // Another token of the same payment learns it was reported already.
  EXPECT_EQ(Cuerpo(Validar(GenerarJWTPagoMesa(5, referencia, 1500.5))),
            QByteArray(R"({"error": false, "estado": "approved", "mensaje": "Pago ya procesado anteriormente"})"));
  // The text is the installation's secret: never written to a log.
  EXPECT_TRUE(LineasDeLog(texto).isEmpty());
}

TEST_F(PagosQRHTTP, UnTokenVencidoMalFirmadoOMalFormadoEsInvalidoYLosDatosSeComparanConElPago) {
  TMercadoPagoItem item;
  item.Mesa = 5;
  // Chosen to sit just off a round amount: a token for 100 differs by 0.009 and is accepted, one
  // for 100.03 differs by 0.021 and is refused. With two decimals it is printed as 100.01 in the
  // debug replies.
  item.Importe = 100.009;
  item.Referencia = QStringLiteral("WEB_REF_5");
  (void)PagosQRPendientes.Agregar(item);
  const QString valido = GenerarJWTPagoMesa(5, item.Referencia, 100);
  QString firmaCambiada = valido;
  // Alters the last character but one. A 32-byte signature takes 43 Base64 characters and the last
  // of them carries two unused bits, so changing that one might decode to the same bytes.
  firmaCambiada[firmaCambiada.size() - 2] = firmaCambiada[firmaCambiada.size() - 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  const QStringList s = valido.split(QLatin1Char('.'));
  // A payload of another table under the original signature.
  const QString otraCarga =
      s[0] + QLatin1Char('.') + QString::fromLatin1(DecodificarSegmento(s[1]).replace("\"mesa\":5", "\"mesa\":6")
                                                        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
      QLatin1Char('.') + s[2];
  const QByteArray invalido = R"({"error": true, "estado": "token_invalido"})";
  const QByteArray pendiente = R"({"error": false, "estado": "pending"})";
  // An empty Token asks the loop to sign one under another company id. EsperaMs is how far the
  // clock moves before the check.
  struct Caso {
    const char* Nombre;
    QString Token;
    qint64 EsperaMs;
    QByteArray Respuesta;
  };
  // Expiry is inclusive: at 300 seconds the token still holds and at 301 it does not. The same
  // valid token serves several cases because a pending answer does not spend it.
  const Caso casos[] = {
      {"al límite de sus cinco minutos", valido, 300000, pendiente},
      {"301 s después", valido, 301000, invalido},
      {"firma alterada", firmaCambiada, 0, invalido},
      {"carga cambiada", otraCarga, 0, invalido},
      {"un solo punto", s[0] + QLatin1Char('.') + s[1], 0, invalido},
      {"sin puntos", s[1], 0, invalido},
      {"otra clave de empresa", QString(), 0, invalido},
      {"0.009 de diferencia", valido, 0, pendiente},
      {"0.021 de diferencia", GenerarJWTPagoMesa(5, item.Referencia, 100.03), 0,
       R"({"error": true, "estado": "datos_no_coinciden", "debug": {"mesa_jwt": 5, "mesa_mp": 5, "total_jwt": 100.03, "total_mp": 100.01}})"},
      {"otra mesa", GenerarJWTPagoMesa(6, item.Referencia, 100), 0,
       R"({"error": true, "estado": "datos_no_coinciden", "debug": {"mesa_jwt": 6, "mesa_mp": 5, "total_jwt": 100.00, "total_mp": 100.01}})"},
      {"referencia desconocida", GenerarJWTPagoMesa(5, QStringLiteral("WEB_\"otra\""), 100), 0,
       R"({"error": true, "estado": "referencia_no_encontrada", "debug": {"referencia": "WEB_\"otra\"", "items_en_lista": 1}})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    QString token = c.Token;
    const QString empresa = idEmpresa;
    if (token.isEmpty()) {
      // The other company id is in force only while the token is signed; it is restored before the
      // request, so the server verifies with its own key and must find a different signature.
      idEmpresa = QStringLiteral("e0e0e0e0-0000-0000-0000-000000000999");
      token = GenerarJWTPagoMesa(5, item.Referencia, 100);
      idEmpresa = empresa;
    }
    Reloj->Avanzar(c.EsperaMs);
    const TRespuestaHttp r = Validar(token);
    // Puts the clock back so the waits do not add up; otherwise the later cases would run with
    // expired tokens.
    Reloj->Avanzar(-c.EsperaMs);
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_EQ(Cuerpo(r), c.Respuesta);
  }
  // None of the cases, including the accepted ones, may have changed the payment's state.
  EXPECT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQREnEspera);
  // A body without a token fails the route; one that is not JSON is refused as such.
  EXPECT_EQ(Enviar(QStringLiteral("/api/validar-pago"), "{\"otro\": 1}").Codigo, 500);
  EXPECT_EQ(Enviar(QStringLiteral("/api/validarpagowebjwt"), "token=1").Codigo, 400);
  EXPECT_TRUE(GenerarNonce(0).isEmpty());
}

// Checks of one token at once: the used-token check and the registration are separate, so several
// may pass the first, but the move from approved to reported happens once, under the list's lock.
TEST_F(PagosQRHTTP, VariosChequeosALaVezDeUnPagoAprobadoLoInformanUnaSolaVez) {
  TMercadoPagoItem item;
  item.Mesa = 17;
  item.Importe = 320;
  item.Referencia = QStringLiteral("WEB_SIMULTANEO_17");
  // The payment enters the list already approved, so no order or polling pass is needed and the
  // checks race only over reporting it.
  item.Aprobado = kPagoQRAprobado;
  (void)PagosQRPendientes.Agregar(item);
  const QString token = GenerarJWTPagoMesa(17, item.Referencia, 320);
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = Servidor->Url(QStringLiteral("/api/validar-pago"));
  p.Cuerpo = "{\"token\": \"" + token.toUtf8() + "\"}";
  p.Cabeceras.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
  constexpr int kHilos = 6;
  QList<QByteArray> respuestas;
  QMutex cerrojo;
  (void)EnOtroHilo([&] {
    std::vector<std::thread> hilos;
    for (int i = 0; i < kHilos; ++i)
      hilos.emplace_back([&] {
        // The request is sent outside the mutex so the checks can overlap at the server; only the
        // append to the shared list is serialised.
        const QByteArray r = THttpCliente().Enviar(p).Cuerpo.trimmed();
        QMutexLocker l(&cerrojo);
        respuestas << r;
      });
    // The threads use variables of the enclosing functions by reference, so they must finish
    // before the lambda returns. Destroying a thread not yet joined would also end the process.
    for (std::thread& h : hilos) h.join();
    return TRespuestaHttp{};
  });
  ASSERT_EQ(respuestas.size(), kHilos);
  // Exactly one reply may lack the "mensaje" member. The other five depend on timing: a check that
  // comes before the token is registered learns the payment was already processed, a later one
  // that the token is used.
  EXPECT_EQ(respuestas.count(R"({"error": false, "estado": "approved"})"), 1);
  for (const QByteArray& r : respuestas)
    EXPECT_TRUE(r == R"({"error": false, "estado": "approved"})" ||
                r == R"({"error": false, "estado": "approved", "mensaje": "Pago ya procesado anteriormente"})" ||
                r.contains("token_ya_usado"))
        << r.toStdString();
  EXPECT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQRInformado);
  EXPECT_TRUE(TokenYaUsado(token));
}

TEST_F(PagosQRHTTP, UnEnlaceFueraDeLaCuentaDeLaMesaSeRechazaSinPedirNadaAMercadoPago) {
  const QByteArray rechazo = "{\"error\": true, \"mensaje\": \"" + kNoCoincide + "\"}";
  struct Caso {
    const char* Nombre;
    int Mesa;
    const char* Total;
  };
  // Table 5 owes 1500.50, so both neighbours miss by 0.02. Table 9 has no order, table 8's order
  // already carries a sale id, and 0 is no table.
  const Caso casos[] = {
      {"0.02 por debajo", 5, "1500.48"},
      {"0.02 por encima", 5, "1500.52"},
      {"mesa sin pedido", 9, "10"},
      {"mesa ya cobrada", 8, "100"},
      {"sin mesa", 0, "1500.5"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const TRespuestaHttp r = Enlace(c.Mesa, c.Total);
    // A refusal still answers 200; only the body says that the request failed.
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_EQ(Cuerpo(r), rechazo);
  }
  EXPECT_TRUE(pagos->Pagos().Peticiones(kProveedor).isEmpty());
  EXPECT_EQ(PagosQRPendientes.Cantidad(), 0);
  // Missing or mistyped members fail the route.
  EXPECT_EQ(Enviar(QStringLiteral("/api/generarqrwebjwt"), R"({"mesa": 5})").Codigo, 500);
  EXPECT_EQ(Enviar(QStringLiteral("/api/generarqrwebjwt"), R"({"mesa": "5", "total": 1500.5})").Codigo, 500);
  EXPECT_EQ(PagosQRPendientes.Cantidad(), 0);

  // Within 0.01 of the bill the link is made; Mercado Pago placing no order lists nothing.
  EXPECT_FALSE(JsonBooleano(Json(Enlace(17, "320.01")), QStringLiteral("error"), true));
  EXPECT_EQ(PagosQRPendientes.Cantidad(), 1);
  TRespuestaPagos fallo;
  fallo.Estado = 500;
  fallo.Cuerpo = R"({"error":"internal"})";
  pagos->Pagos().Encolar(kProveedor, "PUT", QStringLiteral("/instore/.*"), fallo, 3);
  EXPECT_EQ(Cuerpo(Enlace(17, "320")), QByteArray(R"({"error": true, "mensaje": "Error al generar QR en MP"})"));
  EXPECT_EQ(PagosQRPendientes.Cantidad(), 1);
}

// --- The table page's QR order ----------------------------------------------------------------

TEST_F(PagosQRHTTP, LaPruebaDeMesaDebeTerminarConElNumeroDeLaMesa) {
  const QString clave = kFecha.left(16);
  EXPECT_EQ(DesencriptarDatosAES(Cifrar("2026031012300017", clave), clave), QStringLiteral("2026031012300017"));
  // Only the first block counts.
  EXPECT_EQ(DesencriptarDatosAES(Cifrar("2026031012300017tail-of-the-text", clave), clave), QStringLiteral("2026031012300017"));
  struct Caso {
    const char* Nombre;
    QString Fecha;
    QString Datos;
    int Mesa;
    bool Valida;
  };
  // The decrypted block must end in the table's digits: "2026031012300017" ends in 17, while
  // "2026031012300007" does not but does end in 7. The next day's date gives a different key, and
  // the 15-character date is too short to be one.
  const Caso casos[] = {
      {"termina en 17", kFecha, Cifrar("2026031012300017", clave), 17, true},
      {"termina en 7 para la 17", kFecha, Cifrar("2026031012300007", clave), 17, false},
      {"termina en 7 para la 7", kFecha, Cifrar("2026031012300007", clave), 7, true},
      {"otra clave", QStringLiteral("2026-03-11T12:30:00"), Cifrar("2026031012300017", clave), 17, false},
      {"clave de menos de 16", QStringLiteral("2026-03-10T12:3"), Cifrar("2026031012300017", clave), 17, false},
      {"no es Base64", kFecha, QStringLiteral("%%no-base64%%"), 17, false},
      {"menos de 16 bytes", kFecha, QString::fromLatin1(QByteArray("0000000017").toBase64()), 17, false},
      // A failed decryption leaves sixteen zeros, which must not pass for table 0.
      {"mesa 0 con datos vacíos", kFecha, QString(), 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    EXPECT_EQ(PruebaDeMesaValida(c.Fecha, c.Datos, c.Mesa), c.Valida);
  }
  // A key that is too short throws here, whereas PruebaDeMesaValida answers false for one.
  EXPECT_THROW(DesencriptarDatosAES(Cifrar("2026031012300017", clave), QStringLiteral("corta")), Excepcion);

  // Until the installation shares a vector, no proof holds: said once in the log.
  VectorInicialPruebaMesa.clear();
  // Cifrar still uses the shared vector by default, so this proof would be right for table 17; the
  // refusal comes only from the server having no vector.
  const QByteArray cuerpo = CuerpoMesa(QStringLiteral("17"), "320", QStringLiteral("R-17"), "2026031012300017");
  EXPECT_EQ(Cuerpo(Abrir(cuerpo)), QByteArray(R"({"error": true, "estado": "errorconexion"})"));
  EXPECT_EQ(Cuerpo(Consultar(cuerpo)), QByteArray(R"({"error": true, "estado": "errorconexion"})"));
  // Two routes were refused, yet at most one line may appear.
  EXPECT_LE(LineasDeLog(QStringLiteral("VectorInicialPruebaMesa")).size(), 1);
  EXPECT_TRUE(pagos->Pagos().Peticiones(kProveedor).isEmpty());
  EXPECT_EQ(PagosQRPendientes.Cantidad(), 0);
}

TEST_F(PagosQRHTTP, LaMesaAbiertaDosVecesQuitaLaOrdenAnteriorYSuPagoSeInformaAprobadoUnaVezQueElHiloLoVio) {
  // Ends in 5, the table's number, so the same proof serves both openings.
  const QByteArray prueba = "2026031012300005";
  const QByteArray esperada = "{\"error\": false, \"estado\": \"" + Imagen(5).toUtf8() + "\"}";
  EXPECT_EQ(Cuerpo(Abrir(CuerpoMesa(QStringLiteral("5"), "1500.5", QStringLiteral("MESA5-A"), prueba))), esperada);
  EXPECT_EQ(Cuerpo(Abrir(CuerpoMesa(QStringLiteral("5"), "1500.5", QStringLiteral("MESA5-B"), prueba))), esperada);
  const QStringList pedido{QStringLiteral("DELETE mpmobile/instore"), QStringLiteral("PUT instore/qr"), QStringLiteral("GET pos")};
  // Both openings send the same three requests; the DELETE of the second is what removes the first
  // one's order from the till.
  EXPECT_EQ(PedidosAMercadoPago(), pedido + pedido);
  // Replacing the order at Mercado Pago does not remove its entry here, so both references can
  // still be asked about.
  ASSERT_EQ(PagosQRPendientes.Cantidad(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(PagosQRPendientes.Item(i)->Mesa, 5);
    EXPECT_EQ(PagosQRPendientes.Item(i)->Importe, 1500.5);
    EXPECT_EQ(PagosQRPendientes.Item(i)->Aprobado, kPagoQREnEspera);
  }

  // The query carries a total of 0 and is still answered for its reference, so the amount is not
  // compared with the bill at this step.
  const QByteArray consulta = CuerpoMesa(QStringLiteral("5"), "0", QStringLiteral("MESA5-B"), prueba);
  const QByteArray pendiente = R"({"error": true, "estado": "pendiente"})";
  const QByteArray aprobado = R"({"error": false, "estado": "aprobado"})";
  const QByteArray noEncontrado = R"({"error": true, "estado": "errornoencontrado"})";
  EXPECT_EQ(Cuerpo(Consultar(consulta)), pendiente);
  PagarYSondear();
  // The first order was replaced before it could be paid; the second is approved.
  EXPECT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQREnEspera);
  EXPECT_EQ(Cuerpo(Consultar(consulta)), aprobado);
  // Asking again after the approval was reported gives the same answer, unlike a link's token,
  // which is spent by the first one.
  EXPECT_EQ(Cuerpo(Consultar(consulta)), aprobado);
  EXPECT_EQ(PagosQRPendientes.Item(1)->Aprobado, kPagoQRInformado);
  EXPECT_EQ(Cuerpo(Consultar(CuerpoMesa(QStringLiteral("5"), "0", QStringLiteral("MESA5-A"), prueba))), pendiente);

  struct Caso {
    const char* Nombre;
    QByteArray Cuerpo;
    QByteArray Respuesta;
  };
  // An unreadable or incomplete query is answered as a reference not found, with status 200, while
  // opening a table with such a body gives 400. The last proof ends in 16, which does not fit
  // table 5.
  const Caso casos[] = {
      {"referencia nunca abierta", CuerpoMesa(QStringLiteral("5"), "0", QStringLiteral("MESA5-Z"), prueba), noEncontrado},
      {"cuerpo que no es JSON", "imesa=5&sreferencia=MESA5-B", noEncontrado},
      {"falta sdata", R"({"imesa": 5, "rtotal": 0, "sreferencia": "MESA5-B", "sfecha": "2026-03-10T12:30:00"})", noEncontrado},
      {"prueba de otra mesa", CuerpoMesa(QStringLiteral("5"), "0", QStringLiteral("MESA5-B"), "2026031012300016"),
       R"({"error": true, "estado": "errorconexion"})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const TRespuestaHttp r = Consultar(c.Cuerpo);
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_EQ(Cuerpo(r), c.Respuesta);
  }
}

TEST_F(PagosQRHTTP, UnaMesaMalPedidaOFueraDeSuCuentaNoListaNada) {
  const QByteArray prueba = "2026031012300005";
  struct Caso {
    const char* Nombre;
    QByteArray Cuerpo;
    int Codigo;
    QByteArray Respuesta;  // empty: only the status and "error" are checked
  };
  // Wrong types, missing members and broken JSON give 400; a wrong proof or bill gives 200 with
  // the error in the body. The case of table 8 carries a proof ending in 8, so it is the bill
  // check that refuses it.
  const Caso casos[] = {
      {"imesa como texto", CuerpoMesa(QStringLiteral("\"5\""), "1500.5", QStringLiteral("M5"), prueba), 400, {}},
      {"rtotal como texto", CuerpoMesa(QStringLiteral("5"), "\"1500.5\"", QStringLiteral("M5"), prueba), 400, {}},
      {"falta sreferencia", R"({"imesa": 5, "rtotal": 1500.5, "sfecha": "2026-03-10T12:30:00", "sdata": "AAAA"})", 400, {}},
      {"no es JSON", "imesa=5", 400, {}},
      {"prueba de otra mesa", CuerpoMesa(QStringLiteral("5"), "1500.5", QStringLiteral("M5"), "2026031012300016"), 200,
       R"({"error": true, "estado": "errorconexion"})"},
      {"0.02 por debajo", CuerpoMesa(QStringLiteral("5"), "1500.48", QStringLiteral("M5"), prueba), 200,
       "{\"error\": true, \"estado\": \"errorenviarpago\", \"mensaje\": \"" + kNoCoincide + "\"}"},
      {"mesa ya cobrada", CuerpoMesa(QStringLiteral("8"), "100", QStringLiteral("M8"), "2026031012300008"), 200,
       "{\"error\": true, \"estado\": \"errorenviarpago\", \"mensaje\": \"" + kNoCoincide + "\"}"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const TRespuestaHttp r = Abrir(c.Cuerpo);
    EXPECT_EQ(r.Codigo, c.Codigo);
    if (c.Respuesta.isEmpty()) EXPECT_TRUE(JsonMiembro(Json(r), "error") != nullptr) << r.Cuerpo.toStdString();
    else EXPECT_EQ(Cuerpo(r), c.Respuesta);
  }
  // Checked once after the loop, so it covers the seven cases together.
  EXPECT_TRUE(pagos->Pagos().Peticiones(kProveedor).isEmpty());
  EXPECT_EQ(PagosQRPendientes.Cantidad(), 0);

  // Mercado Pago without an image for the till: the order stays, nothing is listed.
  TRespuestaPagos sinCaja;
  // The lookup succeeds but finds no till, so there is no image address to hand to the guest. The
  // reply then has no "mensaje", unlike the refusal for the bill.
  sinCaja.Cuerpo = R"({"results":[],"paging":{"total":0}})";
  pagos->Pagos().Encolar(kProveedor, "GET", QStringLiteral("/pos"), sinCaja);
  EXPECT_EQ(Cuerpo(Abrir(CuerpoMesa(QStringLiteral("5"), "1500.5", QStringLiteral("M5"), prueba))),
            QByteArray(R"({"error": true, "estado": "errorenviarpago"})"));
  EXPECT_EQ(PagosQRPendientes.Cantidad(), 0);
}

}  // namespace
