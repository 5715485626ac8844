// The caller checks and the token stores, over a real database, with the clock seam.
#include "data/globales.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttptokens.h"
#include "settings/variables_configuracion.h"
#include "tests/support/servidor_api_prueba.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

class Autenticacion : public EntornoApi {};

// Each row is one request: any single valid credential is enough, and the seller's parameters are
// taken out of the list whatever the outcome, so a handler does not receive them.
TEST_F(Autenticacion, OrdenDeLasComprobacionesYParametrosQuitados) {
  Ejecutar(QStringLiteral("INSERT INTO whitelist (macAddress, status) VALUES ('AA:01', 'authorized'), ('AA:02', 'pending')"));
  RegistrarAuthToken(QStringLiteral("tok"), 1, 60000);
  struct Caso {
    const char* Nombre;
    QStringList Cabeceras;
    QStringList Parametros;
    bool Autorizada;
  };
  // id=5 stands for the handler's own parameters, which must survive the removal.
  const QStringList vendedor{QStringLiteral("param_idvendedor=v-1"), QStringLiteral("param_codigo=4821"),
                             QStringLiteral("id=5")};
  // The row with two Authorization lines shows that the first one decides: a valid Bearer after a
  // Basic does not count. A pending device does not spoil a request that also brings a valid
  // seller.
  const Caso casos[] = {
      {"token y vendedor", {QStringLiteral("Authorization: Bearer tok")}, vendedor, true},
      {"authorization en minúsculas", {QStringLiteral("authorization: Bearer tok")}, {}, true},
      {"solo la primera línea Authorization", {QStringLiteral("Authorization: Basic eDp5"), QStringLiteral("Authorization: Bearer tok")}, {}, false},
      {"dispositivo autorizado, nombre en mayúsculas", {QStringLiteral("X-DEVICE-MAC: AA:01")}, {}, true},
      {"dispositivo pendiente", {QStringLiteral("x-device-mac: AA:02")}, {}, false},
      {"pendiente pero vendedor", {QStringLiteral("x-device-mac: AA:02")}, vendedor, true},
      {"código equivocado", {}, {QStringLiteral("param_idvendedor=v-1"), QStringLiteral("param_codigo=0000")}, false},
      {"vendedor sin código", {}, {QStringLiteral("param_idvendedor=v-2"), QStringLiteral("param_codigo=")}, false},
      {"par LAN sin fila de vendedor", {}, {QStringLiteral("param_idvendedor=kiosqueraml"), QStringLiteral("param_codigo=9135")}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // A copy, because the check edits the list it is given and the original is needed for the
    // comparison of id below.
    QStringList p = c.Parametros;
    EXPECT_EQ(EsSolicitudAutorizada(c.Cabeceras, p), c.Autorizada);
    EXPECT_FALSE(TieneParametro(p, QStringLiteral("param_idvendedor")));
    EXPECT_FALSE(TieneParametro(p, QStringLiteral("param_codigo")));
    EXPECT_EQ(TieneParametro(p, QStringLiteral("id")), c.Parametros.contains(QStringLiteral("id=5")));
  }
  // Without a LAN code set, the LAN pair never passes.
  ServicioLANCodigo.clear();
  // An empty code would equal the cleared setting, so an empty setting has to refuse before any
  // comparison.
  EXPECT_FALSE(ValidarVendedorApp(QStringLiteral("kiosqueraml"), QString()));
  EXPECT_FALSE(ValidarVendedorApp(QStringLiteral("kiosqueraml"), QStringLiteral("9135")));
}

TEST_F(Autenticacion, VerificarDispositivoSusCincoRespuestas) {
  // The last MAC contains a quote and SQL text, doubled here just to insert it. Finding its row,
  // and so answering 200, requires the lookup to treat the header as plain data.
  Ejecutar(QStringLiteral("INSERT INTO whitelist (macAddress, status) VALUES ('A', 'authorized'), ('P', 'pending'), "
                          "('R', 'rejected'), ('X', 'otro'), ('Q''; DROP TABLE whitelist; --', 'authorized')"));
  struct Caso {
    QString Mac;
    int Codigo;
    QString Cuerpo;
  };
  // A status that is none of the three known ones gives 500 with an empty body. The bodies are
  // compared as text, so their spacing counts: the authorised one is compact and the others have
  // blanks.
  const Caso casos[] = {
      {QString(), 401, QStringLiteral(R"({"status": "unknown", "message": "Device not registered"})")},
      {QStringLiteral("A"), 200, QStringLiteral(R"({"id":0,"username":""})")},
      {QStringLiteral("P"), 200, QStringLiteral(R"({"status": "pending", "message": "Device authorization pending"})")},
      {QStringLiteral("R"), 403, QStringLiteral(R"({"status": "rejected", "message": "Device has been rejected", "rejected_at": 0})")},
      {QStringLiteral("X"), 500, QString()},
      {QStringLiteral("Q'; DROP TABLE whitelist; --"), 200, QStringLiteral(R"({"id":0,"username":""})")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Mac.toStdString());
    // The first case sends no header at all, not one with an empty value.
    const QStringList cab = c.Mac.isEmpty() ? QStringList() : QStringList{QStringLiteral("x-device-mac: ") + c.Mac};
    const TRespuestaDispositivo r = VerificarDispositivo(cab);
    EXPECT_EQ(r.code, c.Codigo);
    EXPECT_EQ(r.body, c.Cuerpo);
  }
}

TEST_F(Autenticacion, TokenVenceAlMilisegundoYSeQuita) {
  // Fixed before registering, so that the expiry times are reckoned from the same clock that is
  // advanced below.
  TRelojFijo reloj(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
  RegistrarAuthToken(QStringLiteral("viejo"), 1, 1000);
  RegistrarAuthToken(QStringLiteral("nuevo"), 2, 5000);
  reloj.Avanzar(1000);
  EXPECT_TRUE(AuthTokenValido(QStringLiteral("viejo")));  // at expiry it still holds
  reloj.Avanzar(1);
  EXPECT_FALSE(AuthTokenValido(QStringLiteral("viejo")));
  // The expired token is gone from the store, not merely refused; the other one has used 1001 of
  // its 5000 ms.
  EXPECT_EQ(CantidadAuthTokens(), 1);
  EXPECT_TRUE(AuthTokenValido(QStringLiteral("nuevo")));
  EXPECT_FALSE(AuthTokenValido(QString()));
}

TEST_F(Autenticacion, TokensUsadosDuranMasDeVeinticuatroHoras) {
  TRelojFijo reloj(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
  RegistrarTokenUsado(QStringLiteral("t1"), 4, 1500.5, QStringLiteral("ref"));
  EXPECT_TRUE(TokenYaUsado(QStringLiteral("t1")));
  // Age is counted in whole hours and has to exceed 24: at 24 h 59 min it is still 24.
  reloj.Avanzar(24LL * 3600 * 1000 + 59 * 60 * 1000);  // 24 whole hours: kept
  PurgarTokensUsados();
  EXPECT_TRUE(TokenYaUsado(QStringLiteral("t1")));
  // The age is now 25 h 59 min, which counts as 25 and is purged.
  reloj.Avanzar(60 * 60 * 1000);  // 25 hours
  // Registered at the advanced time, so the purge has to tell an old token from a fresh one.
  RegistrarTokenUsado(QStringLiteral("t2"), 5, 1, QString());
  PurgarTokensUsados();
  EXPECT_FALSE(TokenYaUsado(QStringLiteral("t1")));
  EXPECT_TRUE(TokenYaUsado(QStringLiteral("t2")));
}

TEST(Nonce, TreintaYDosCaracteresDelAlfabetoSinRepetirse) {
  QSet<QString> vistos;
  QSet<QChar> letras;
  for (int i = 0; i < 2000; ++i) {
    const QString n = GenerarNonce(32);
    // An assertion, so that a wrong length stops the test at the first nonce instead of failing
    // two thousand times.
    ASSERT_EQ(n.size(), 32);
    for (QChar c : n) {
      ASSERT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'));
      letras.insert(c);
    }
    vistos.insert(n);
  }
  EXPECT_EQ(vistos.size(), 2000);
  // 26 capitals, 26 small letters and 10 digits. With 64000 characters drawn, each should appear
  // about a thousand times, so one left out points to a faulty range and not to chance.
  EXPECT_EQ(letras.size(), 62);
}

TEST_F(Autenticacion, DiezFallosBloqueanAlOrigenUnMinuto) {
  // With the clock standing still all the attempts fall within the same minute.
  TRelojFijo reloj(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
  const TOrigenSolicitud origen(QStringLiteral("127.0.0.9"));
  // Codes 1000 to 1010, none of them the right one; eleven failures take the origin past the
  // limit.
  for (int i = 0; i < 11; ++i) EXPECT_FALSE(ValidarVendedorApp(QStringLiteral("kiosqueraml"), QStringLiteral("%1").arg(1000 + i)));
  EXPECT_FALSE(ValidarVendedorApp(QStringLiteral("kiosqueraml"), QStringLiteral("9135")));
  // The right LAN code and a valid seller are now refused as well: the block is on the origin, not
  // on the user that failed.
  EXPECT_FALSE(ValidarVendedorApp(QStringLiteral("v-1"), QStringLiteral("4821")));
  {
    // Replaces the origin for this block; the same seller passes from another address.
    const TOrigenSolicitud otro(QStringLiteral("127.0.0.10"));
    EXPECT_TRUE(ValidarVendedorApp(QStringLiteral("v-1"), QStringLiteral("4821")));
  }
  // Thirteen refusals leave a single line, so the log does not grow with each further attempt.
  EXPECT_EQ(LineasDeLog(QStringLiteral("demasiados intentos")).size(), 1);
  // One millisecond past the minute.
  reloj.Avanzar(60001);
  EXPECT_TRUE(ValidarVendedorApp(QStringLiteral("kiosqueraml"), QStringLiteral("9135")));
}

}  // namespace
