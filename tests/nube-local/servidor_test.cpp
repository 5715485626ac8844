// The stand-in served for real on a loopback port, spoken to with the program's HTTP client.

#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tools/nube-local/semillas.h"
#include "tools/nube-local/servidor.h"

#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QByteArray Gunzip(const QByteArray& z) {
  z_stream s{};
  inflateInit2(&s, 15 + 16);
  QByteArray salida;
  char buf[65536];
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.constData()));
  s.avail_in = uInt(z.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    s.next_out = reinterpret_cast<Bytef*>(buf);
    s.avail_out = sizeof buf;
    rc = inflate(&s, Z_NO_FLUSH);
    salida.append(buf, int(sizeof buf - s.avail_out));
  }
  inflateEnd(&s);
  EXPECT_EQ(rc, Z_STREAM_END);
  return salida;
}

QString Codificar(const QByteArray& json) { return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(json))); }

class Nube {
public:
  explicit Nube(const char* semilla) : servidor(dir.path(), QString::fromLatin1(semilla)) { servidor.Iniciar(); }

  TRespuestaHttp Pedir(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo = {}, bool conToken = true,
                       bool gzip = false) {
    TPeticionHttp p;
    p.Metodo = metodo;
    p.Url = servidor.UrlBase() + ruta;
    p.Cuerpo = cuerpo;
    p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
    if (conToken) p.Cabeceras << qMakePair(QByteArray("Authorization"), Token().toUtf8());
    if (gzip) p.Cabeceras << qMakePair(QByteArray("Accept-Encoding"), QByteArray("gzip"));
    return THttpCliente().Enviar(p);
  }
  TRespuestaHttp Login(const QString& usuario, const QString& clave) {
    const QByteArray cuerpo = QStringLiteral(R"({"username":"%1","password":"%2","realm":"%3","ttl":7200})")
                                  .arg(usuario, clave, usuario.section('@', 1))
                                  .toUtf8();
    return Pedir("POST", QStringLiteral("Users/login"), cuerpo, false);
  }
  QString Token() {
    if (m_token.isEmpty()) {
      TJsonDocumento d;
      EXPECT_TRUE(JsonParsear(Login(QStringLiteral("admin@demo"), QString::fromLatin1(ClaveDemo)).Cuerpo, d));
      m_token = JsonTexto(d, QStringLiteral("id"));
    }
    return m_token;
  }
  // The rows of a GET as a parsed array.
  TJsonDocumento Filas(const QString& ruta, int estadoEsperado = 200) {
    const TRespuestaHttp r = Pedir("GET", ruta);
    EXPECT_EQ(r.Codigo, estadoEsperado) << qPrintable(ruta) << " " << r.Cuerpo.toStdString();
    TJsonDocumento d;
    EXPECT_TRUE(JsonParsear(r.Cuerpo, d));
    return d;
  }

  QTemporaryDir dir;
  TNubeLocal servidor;

private:
  QString m_token;
};

}  // namespace

TEST(NubeLocal, LoginYSusRespuestasDeRechazo) {
  Nube n("usuarios");
  const TRespuestaHttp ok = n.Login(QStringLiteral("admin@demo"), QString::fromLatin1(ClaveDemo));
  ASSERT_EQ(ok.Codigo, 200);
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(ok.Cuerpo, d));
  EXPECT_FALSE(JsonTexto(d, QStringLiteral("id")).isEmpty());
  EXPECT_GT(JsonEntero(d, QStringLiteral("userId")), 0);

  struct Caso { const char* usuario; const char* clave; const char* mensaje; const char* codigo; };
  const Caso casos[] = {{"admin@demo", "otra", "login failed", "LOGIN_FAILED"},
                        {"nadie@demo", "demo1234", "login failed", "LOGIN_FAILED"},
                        {"admin@otrorealm", "demo1234", "login failed", "LOGIN_FAILED"},
                        {"inactivo@demo", "demo1234", nullptr, "LOGIN_FAILED_INACTIVO"},
                        {"sinverificar@demo", "demo1234", nullptr, "LOGIN_FAILED_EMAIL_NOT_VERIFIED"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.usuario);
    const TRespuestaHttp r = n.Login(QString::fromLatin1(c.usuario), QString::fromLatin1(c.clave));
    EXPECT_EQ(r.Codigo, 401);
    TJsonDocumento e;
    ASSERT_TRUE(JsonParsear(r.Cuerpo, e));
    const TJsonValor& error = *JsonMiembro(e, "error");
    EXPECT_EQ(JsonTexto(error, QStringLiteral("code")), QString::fromLatin1(c.codigo));
    if (c.mensaje) {
      EXPECT_EQ(JsonTexto(error, QStringLiteral("message")), QString::fromLatin1(c.mensaje));
    }
  }
  // Neither the password nor the token reach the request log.
  for (const QString& linea : n.servidor.Peticiones()) {
    EXPECT_FALSE(linea.contains(QLatin1String(ClaveDemo)));
    EXPECT_FALSE(linea.contains(n.Token()));
  }
}

TEST(NubeLocal, TokenFaltanteOVencidoDa401) {
  Nube n("demo");
  EXPECT_EQ(n.Pedir("GET", QStringLiteral("Productos"), {}, false).Codigo, 401);
  const TRespuestaHttp sinToken = n.Pedir("GET", QStringLiteral("Productos"), {}, false);
  EXPECT_EQ(sinToken.TextoEstado.toUpper(), "UNAUTHORIZED");
  EXPECT_EQ(n.Pedir("GET", QStringLiteral("Productos")).Codigo, 200);
  n.servidor.VencerTokens();
  EXPECT_EQ(n.Pedir("GET", QStringLiteral("Productos")).Codigo, 401);
  EXPECT_EQ(n.Pedir("PUT", QStringLiteral("Clientes"), R"({"id":"x"})").Codigo, 401);
}

TEST(NubeLocal, ModeloSinTokenSiempreComprimido) {
  Nube n("demo");
  TPeticionHttp p;
  p.Url = n.servidor.UrlModelo() + QStringLiteral("Ventasitems");
  const TRespuestaHttp r = THttpCliente().Get(p);
  EXPECT_EQ(r.Cabecera("Content-Encoding"), "gzip");
  ASSERT_GT(r.Cuerpo.size(), 2);
  EXPECT_EQ(quint8(r.Cuerpo[0]), 0x1F);
  EXPECT_EQ(quint8(r.Cuerpo[1]), 0x8B);
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(Gunzip(r.Cuerpo), d));
  EXPECT_TRUE(JsonMiembro(*JsonMiembro(d, "properties"), "idventa"));
  p.Url = n.servidor.UrlModelo() + QStringLiteral("NoExiste");
  EXPECT_EQ(THttpCliente().Enviar(p).Codigo, 404);
}

TEST(NubeLocal, PaginasDeVeinteMilYPaginaVaciaAlFinal) {
  Nube n("productos-25000");
  const int total = 25000 + 50;
  QSet<QString> ids;
  int paginas = 0;
  for (int salto = 0;; salto += 20000) {
    const QByteArray filtro = QStringLiteral(R"({"limit":20000,"skip":%1,"order":"insertedon ASC"})").arg(salto).toUtf8();
    const TRespuestaHttp r = n.Pedir("GET", "Productos?filter=" + Codificar(filtro), {}, true, true);
    ASSERT_EQ(r.Codigo, 200);
    ASSERT_EQ(r.Cabecera("Content-Encoding"), "gzip");
    EXPECT_EQ(r.Cabecera("Ultima-Modificacion-DML"), "2024-01-01T00:00:00.000Z");
    TJsonDocumento d;
    ASSERT_TRUE(JsonParsear(Gunzip(r.Cuerpo), d));
    if (d.Empty()) break;
    ++paginas;
    for (const TJsonValor& f : d.GetArray()) ids.insert(JsonTexto(f, QStringLiteral("id")));
  }
  EXPECT_EQ(paginas, 2);
  EXPECT_EQ(ids.size(), total);
}

TEST(NubeLocal, FiltrosDeLaCondicion) {
  Nube n("varios-pv");
  struct Caso { const char* recurso; const char* where; int filas; };
  const Caso casos[] = {
      {"PuntosVenta", R"({"idsucursal":2})", 2},
      {"PuntosVenta", R"({"IdSucursal":"2"})", 2},
      {"PuntosVenta", R"({"idpv":{"inq": [1,3]}})", 2},
      {"PuntosVenta", R"({"and": [{"idsucursal":1},{"idpv":{"inq": [1,2,3]}}]})", 2},
      {"PuntosVenta", R"({"or":[{"idpv":1}, {"idpv":4}]})", 2},
      {"PuntosVenta", R"({"deletedon":{"eq":null}})", 4},
      {"PuntosVenta", R"({"deletedon":null})", 4},
      {"Productos", R"({"insertedon": {"gt":"'2023-12-31T00:00:00.000Z'"}})", 50},
      {"Productos", R"({"or": [{"insertedon": {"gt":"2024-01-01T00:00:00.000Z"}}, {"updatedon": {"gt":"2024-01-01T00:00:00.000Z"}}]})", 0},
      {"TiposCondVenta", R"({"scondventa":"CRE"})", 1},
      {"TiposCondPago", R"({"scondpago":"EFE","sdescripcion":"EFECTIVO"})", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.where);
    const QByteArray filtro = QByteArray(R"({"where":)") + c.where + "}";
    const TJsonDocumento d = n.Filas(QString::fromLatin1(c.recurso) + "?filter=" + Codificar(filtro));
    ASSERT_TRUE(d.IsArray());
    EXPECT_EQ(int(d.Size()), c.filas);
  }
  // The older bracket form, as the catalogue lookup sends it.
  const TJsonDocumento m = n.Filas(QStringLiteral("Modelos?filter[where][idtabla]=VentasItems"));
  ASSERT_EQ(m.Size(), 1u);
  EXPECT_EQ(JsonEntero(m[0], QStringLiteral("itiposincro")), 3);
  // Rows: lower-case members, flags as texts.
  const TJsonDocumento c = n.Filas(QStringLiteral("TiposCondVenta?filter=") + Codificar(R"({"where":{"scondventa":"CDO"}})"));
  EXPECT_EQ(JsonTexto(c[0], QStringLiteral("bcontado")), "T");
  EXPECT_EQ(JsonTexto(c[0], QStringLiteral("sdescripcion")), "CONTADO");
}

TEST(NubeLocal, RechazaLoQueElServicioRechazaria) {
  Nube n("demo");
  // A property the model lacks restricts nothing; malformed filters are refused.
  const auto todos = n.Pedir("GET", QStringLiteral("PuntosVenta"));
  const auto sinColumna = n.Pedir("GET", "PuntosVenta?filter=" + Codificar(R"({"where":{"nocolumna":1}})"));
  EXPECT_EQ(sinColumna.Codigo, 200);
  EXPECT_EQ(sinColumna.Cuerpo, todos.Cuerpo);
  const char* malos[] = {R"({"where":{"idpv":{"raro":1}}})", R"({"where":{"and":{}}})",
                         R"({"limit":-1})", R"({"order":"idpv SIDEWAYS"})", R"({"where":)", R"({"foo":1})"};
  for (const char* f : malos) {
    SCOPED_TRACE(f);
    EXPECT_EQ(n.Pedir("GET", "PuntosVenta?filter=" + Codificar(f)).Codigo, 400);
  }
  EXPECT_EQ(n.Pedir("GET", QStringLiteral("NoExiste")).Codigo, 404);
  EXPECT_EQ(n.Pedir("PUT", QStringLiteral("NoExiste"), "{}").Codigo, 404);
  EXPECT_EQ(n.Pedir("PUT", QStringLiteral("Clientes"), "[1]").Codigo, 400);
  EXPECT_EQ(n.Pedir("PUT", QStringLiteral("Clientes"), R"({"srazonsocial":"SIN CLAVE"})").Codigo, 400);
}

TEST(NubeLocal, PutGuardaYAvanzaLosSellos) {
  Nube n("demo");
  auto selloTabla = [&n](const char* tabla) {
    const TJsonDocumento m = n.Filas(QStringLiteral("Modelos?filter[where][idtabla]=") + tabla);
    return JsonTexto(m[0], QStringLiteral("ultimamodificaciondml"));
  };
  const QString antes = selloTabla("Ventas");
  // The latest stamp of the rows already stored (the demo's own sales carry their seeding's).
  QString ultimoSello = antes;
  const TJsonDocumento previas = n.Filas(QStringLiteral("Ventas"));
  for (const TJsonValor& f : previas.GetArray())
    for (const char* c : {"insertedon", "updatedon"}) ultimoSello = std::max(ultimoSello, JsonTexto(f, QLatin1String(c)));
  const TRespuestaHttp r =
      n.Pedir("PUT", QStringLiteral("Ventas"), R"({"id":"v-1","idpv":1,"rtotbruto":1500.5,"banulado":false,"insertedon":null})");
  ASSERT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
  TJsonDocumento fila;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, fila));
  const QString insertado = JsonTexto(fila, QStringLiteral("insertedon"));
  EXPECT_FALSE(insertado.isEmpty());
  EXPECT_EQ(JsonTexto(fila, QStringLiteral("banulado")), "F");
  EXPECT_DOUBLE_EQ(JsonNumero(fila, QStringLiteral("rtotbruto")), 1500.5);
  const QString despues1 = selloTabla("Ventas");
  EXPECT_GT(despues1, antes);

  // By key: the other columns stay, insertedon stays, updatedon and the table's stamp advance.
  const TRespuestaHttp r2 = n.Pedir("PUT", QStringLiteral("Ventas/v-1"), R"({"rtotbruto":99})");
  ASSERT_EQ(r2.Codigo, 200);
  TJsonDocumento fila2;
  ASSERT_TRUE(JsonParsear(r2.Cuerpo, fila2));
  EXPECT_EQ(JsonTexto(fila2, QStringLiteral("insertedon")), insertado);
  EXPECT_GT(JsonTexto(fila2, QStringLiteral("updatedon")), insertado);
  EXPECT_EQ(JsonEntero(fila2, QStringLiteral("idpv")), 1);
  const QString despues2 = selloTabla("Ventas");
  EXPECT_GT(despues2, despues1);
  const TRespuestaHttp lista = n.Pedir("GET", QStringLiteral("Ventas"));
  EXPECT_EQ(lista.Cabecera("Ultima-Modificacion-DML"), despues2.toUtf8());
  // The incremental condition finds the row.
  const TJsonDocumento nuevas = n.Filas(
      "Ventas?filter=" + Codificar(QStringLiteral(R"({"where":{"or": [{"insertedon": {"gt":"%1"}}, {"updatedon": {"gt":"%1"}}]}})")
                                       .arg(ultimoSello).toUtf8()));
  EXPECT_EQ(nuevas.Size(), 1u);
  EXPECT_EQ(n.Pedir("PUT", QStringLiteral("Ventas/no-existe"), R"({"rtotbruto":1})").Codigo, 404);
}

TEST(NubeLocal, PuntosDeVentaLibresParaUnEquipo) {
  {
    Nube n("varios-pv");
    const TJsonDocumento d = n.Filas(QStringLiteral("Sucursales/TodosLosPuntoDeVenta?hardid=EQUIPO-1"));
    ASSERT_EQ(d.Size(), 4u);
    EXPECT_EQ(JsonEntero(d[0], QStringLiteral("idsucursal")), 1);
    EXPECT_EQ(JsonEntero(d[3], QStringLiteral("idsucursal")), 2);
    EXPECT_FALSE(JsonTexto(d[0], QStringLiteral("idempresa")).isEmpty());
    EXPECT_FALSE(JsonTexto(d[0], QStringLiteral("sdescripcion")).isEmpty());
    // Bound to one machine: free for it, no longer for the others.
    n.servidor.VincularPuntoDeVenta(QStringLiteral("EQUIPO-1"), 3);
    EXPECT_EQ(n.Filas(QStringLiteral("Sucursales/TodosLosPuntoDeVenta?hardid=EQUIPO-2")).Size(), 3u);
    EXPECT_EQ(n.Filas(QStringLiteral("Sucursales/TodosLosPuntoDeVenta?hardid=EQUIPO-1")).Size(), 4u);
  }
  Nube n("ninguno-libre");
  EXPECT_EQ(n.Filas(QStringLiteral("Sucursales/TodosLosPuntoDeVenta?hardid=EQUIPO-1")).Size(), 0u);
}

TEST(NubeLocal, LlamadasMenores) {
  Nube n("demo");
  // Password change: the exact answer, and the new password logs in.
  const TRespuestaHttp c = n.Pedir("PUT", QStringLiteral("Operadores/updatePassword"),
                                   R"({"emailVerify":"admin@127.0.0.1","oldPassword":"demo1234","newPassword":"nueva5678"})");
  EXPECT_EQ(c.Cuerpo, R"({"passwordChange":{"affectedRows":1,"count":1,"rows":[]}})");
  EXPECT_EQ(n.Login(QStringLiteral("admin@demo"), QStringLiteral("nueva5678")).Codigo, 200);
  EXPECT_EQ(n.Pedir("PUT", QStringLiteral("Operadores/updatePassword"),
                    R"({"emailVerify":"admin@127.0.0.1","oldPassword":"mal","newPassword":"x"})").Codigo, 400);

  const TRespuestaHttp pedido = n.Pedir("POST", QStringLiteral("Orders/notificarCambioDeEstado"),
                                        R"({"idempresa":"e","idorder":"o-1","iestado":2})", false);
  EXPECT_TRUE(pedido.Cuerpo.contains(R"("estado":"OK")"));
  EXPECT_EQ(n.servidor.NotificacionesPedidos().size(), 1);

  EXPECT_TRUE(n.Pedir("GET", QStringLiteral("Empresas/obtenerTokenClima")).Cuerpo.contains("\"token\""));
  TJsonDocumento billetes;
  ASSERT_TRUE(JsonParsear(n.Pedir("POST", QStringLiteral("Empresas/obtenerBilletes"), R"({"pais":"argentina"})").Cuerpo, billetes));
  EXPECT_GT(billetes.Size(), 3u);

  // Customer balance: bad answers first when asked to.
  n.servidor.FallarSaldoCliente(2);
  EXPECT_EQ(n.Pedir("GET", QStringLiteral("Clientes/obtenerSaldoCliente?idcliente=x")).Codigo, 500);
  EXPECT_EQ(n.Pedir("GET", QStringLiteral("Clientes/obtenerSaldoCliente?idcliente=x")).Codigo, 500);
  const TRespuestaHttp saldo = n.Pedir("GET", QStringLiteral("Clientes/obtenerSaldoCliente?idcliente=x"));
  EXPECT_EQ(saldo.Codigo, 200);
  EXPECT_TRUE(saldo.Cuerpo.contains("totventas") && saldo.Cuerpo.contains("limitecredito"));

  // Mail, on the web site's own host.
  TPeticionHttp mail;
  mail.Metodo = "POST";
  mail.Url = n.servidor.UrlSitioWeb() + QStringLiteral("api/mail/sendInvoice");
  mail.Cabeceras << qMakePair(QByteArray("Authorization"), n.Token().toUtf8());
  mail.Cuerpo = R"({"file":"JVBERi0xLjQK","email":"cliente@127.0.0.1"})";
  EXPECT_EQ(THttpCliente().Enviar(mail).Codigo, 200);
  EXPECT_EQ(n.servidor.CorreosEnviados(), QStringList{QStringLiteral("cliente@127.0.0.1")});

  // Reachability, at the site root and at the API base.
  for (const QString& url : {n.servidor.UrlBase(), QStringLiteral("http://127.0.0.1:%1/").arg(n.servidor.Puerto())}) {
    TPeticionHttp p;
    p.Url = url;
    TJsonDocumento d;
    ASSERT_TRUE(JsonParsear(THttpCliente().Get(p).Cuerpo, d));
    EXPECT_GE(JsonEntero(d, QStringLiteral("uptime"), -1), 0);
  }
}

TEST(NubeLocal, ModeloCambiadoAvanzaElSelloDeEstructura) {
  Nube n("modelo-cambiado");
  const TJsonDocumento m = n.Filas(QStringLiteral("Modelos?filter[where][idtabla]=Productos"));
  EXPECT_GT(JsonTexto(m[0], QStringLiteral("ultimamodificacionddl")), QStringLiteral("2024-01-01T00:00:00.000Z"));
  TPeticionHttp p;
  p.Url = n.servidor.UrlModelo() + QStringLiteral("Productos");
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(Gunzip(THttpCliente().Get(p).Cuerpo), d));
  EXPECT_TRUE(JsonMiembro(*JsonMiembro(d, "properties"), "snuevacolumna"));
  const TJsonDocumento filas = n.Filas(QStringLiteral("Productos?filter=") + Codificar(R"({"limit":1})"));
  EXPECT_TRUE(filas[0].HasMember("snuevacolumna"));
}
