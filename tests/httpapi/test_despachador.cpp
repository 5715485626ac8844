// The dispatcher over the real server: static apps, the order app, paths that leave the folder,
// the route tables, other methods, the 500 body and what the log keeps of a URI.
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "httpapi/uhttpdespachador.h"
#include "httpapi/uhttprutas.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"
#include "tests/support/servidor_api_prueba.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The files are written with bare line feeds, while the expected bodies of text files end in CR
// LF: the server converts the line ends of text and leaves pictures as they are.
class Despachador : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    Servidor->EscribirArchivo(QStringLiteral("index.html"), "<p>inicio</p>\n");
    Servidor->EscribirArchivo(QStringLiteral("kvs/index.html"), "cocina\n");
    Servidor->EscribirArchivo(QStringLiteral("app.js"),
                              "var ws = \"WS://127.0.0.1:8080/\";\nvar b = 'x';\nvar api = \"http://localhost:8000/api\";\n");
    Servidor->EscribirArchivo(QStringLiteral("MAYUS.JS"), "var x;\n");
    Servidor->EscribirArchivo(QStringLiteral("otro.js"), "var ws = \"ws://127.0.0.1:8080/\";\n");
    // The length is given because the data holds a zero byte, where a plain C string would stop.
    // It also has line feeds that would show any conversion of line ends.
    Servidor->EscribirArchivo(QStringLiteral("logo.png"), QByteArray("\x89PNG\r\n\x1a\n\0\1", 10));
    Servidor->EscribirArchivo(QStringLiteral("order/order2.html"),
                              "<title><%= titulo %></title><% if (logo) { %><img src=\"<%= logo %>\"><% } %>\n");
    Servidor->EscribirArchivo(QStringLiteral("order/order.js"), "fetch(\"http://127.0.0.1:8000/x\")\n");
  }
  // Sends the bytes exactly as written, so odd paths, methods and several headers reach the server
  // without a client tidying them first. Each call opens its own connection and reads one reply.
  TRespuestaCruda Crudo(const QByteArray& peticion) {
    auto c = Servidor->Cliente();
    EXPECT_TRUE(c->Enviar(peticion));
    return TRespuestaCruda::Leer(c->LeerRespuesta());
  }
};

TEST_F(Despachador, EntradasFijasYTiposServidos) {
  struct Caso {
    const char* Ruta;
    int Codigo;
    QByteArray Tipo;
    QByteArray Cuerpo;
  };
  const Caso casos[] = {
      {"/", 200, "text/html", "<p>inicio</p>\r\n"},
      {"/kvs", 200, "text/html", "cocina\r\n"},
      {"/kvs/", 200, "text/html", "cocina\r\n"},
      {"/ventas", 200, "", ""},                 // no extension: no file type, an empty 200
      {"/logo.png", 200, "image/png", QByteArray("\x89PNG\r\n\x1a\n\0\1", 10)},
      {"/falta.png", 200, "", ""},              // a missing picture: empty 200
      {"/MAYUS.JS", 200, "", ""},               // extensions compared exactly: not served
      {"/falta.js", 404, "Text/Html", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Ruta);
    const TRespuestaCruda r = Crudo(QByteArray("GET ") + c.Ruta + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(r.Codigo(), c.Codigo);
    EXPECT_EQ(r.Cabecera("Content-type"), c.Tipo);
    // A null QByteArray, from {}, means the body is not compared; "" is empty but not null and
    // demands an empty body.
    if (!c.Cuerpo.isNull()) {
      EXPECT_EQ(r.Cuerpo, c.Cuerpo);
    }
  }
}

TEST_F(Despachador, PaginaDeArchivoFaltanteEscapada) {
  const TRespuestaCruda r = Crudo("GET /js/%3Cscript%3Ealert(1)%3C/script%3E.js HTTP/1.1\r\n\r\n");
  EXPECT_EQ(r.Codigo(), 404);
  EXPECT_EQ(r.Cabecera("Content-type"), "Text/Html");
  EXPECT_FALSE(r.Cuerpo.contains("<script>"));
  // The path is shown as it arrived, still percent-encoded, so the page contains no tag made from
  // the request.
  EXPECT_TRUE(r.Cuerpo.contains("Request sUri: /js/%3Cscript%3Ealert(1)%3C/script%3E.js\r\n"));
  EXPECT_TRUE(r.Cuerpo.startsWith("<html>\r\n<head></head>\r\n<body>\r\n<br>\r\n"));
  EXPECT_TRUE(r.Cuerpo.contains("File Type: .js\r\n"));
}

TEST_F(Despachador, DireccionesDeLosScriptsSegunComoLlegoElCliente) {
  // The server listens on 127.0.0.2 too for this case: the address the client used is written in.
  TServidorApiPrueba segundo({}, {}, Servidor->Htdocs(), QStringLiteral("127.0.0.2"));
  ASSERT_GT(segundo.Iniciar(), 0);
  auto c = segundo.Cliente();
  // Two requests go out in one write on the same connection; their replies must come back whole
  // and in the same order.
  ASSERT_TRUE(c->Enviar("GET /app.js HTTP/1.1\r\n\r\nGET /otro.js HTTP/1.1\r\n\r\n"));
  EXPECT_EQ(TRespuestaCruda::Leer(c->LeerRespuesta()).Cuerpo,
            "var ws = \"ws://127.0.0.2:8080/\";\r\nvar b = 'x';\r\nvar api = \"http://127.0.0.2:8000/api\";\r\n");
  // otro.js has the same kind of address but keeps it: only its line end changes, so the rewriting
  // depends on which script is served.
  EXPECT_EQ(TRespuestaCruda::Leer(c->LeerRespuesta()).Cuerpo, "var ws = \"ws://127.0.0.1:8080/\";\r\n");
}

TEST_F(Despachador, AppDePedidosPorSucursalYTema) {
  // The path /order/demo/3/ must match this realm and this branch, and theme 2 picks order2.html.
  RealmLogin = QStringLiteral("demo");
  idSucursal = 3;
  iTemaOrder = 2;
  sNombreFantasia = QStringLiteral("Bar <Sur> & Cía");
  const TRespuestaCruda pagina = Crudo("GET /order/demo/3/mesa-12/ HTTP/1.1\r\n\r\n");
  EXPECT_EQ(pagina.Codigo(), 200);
  // The company name is escaped before it enters the title. No logo was set here, yet the
  // template's condition holds, because a default icon takes its place.
  EXPECT_EQ(pagina.Cuerpo, "<title>Bar &lt;Sur&gt; &amp; Cía</title><img src=\"./icon-256x256.png\">\r\n");
  // Realm and branch are stripped from the path: the script comes from the order folder itself.
  const TRespuestaCruda script = Crudo("GET /order/demo/3/order.js HTTP/1.1\r\n\r\n");
  EXPECT_EQ(script.Cabecera("Content-type"), "text/javascript");
  EXPECT_EQ(script.Cuerpo, "fetch(\"http://127.0.0.1:8000/x\")\r\n");
  // Another branch, and the bare folder, serve nothing.
  EXPECT_EQ(Crudo("GET /order/demo/4/mesa-12/ HTTP/1.1\r\n\r\n").Cuerpo, "");
  EXPECT_EQ(Crudo("GET /order/ HTTP/1.1\r\n\r\n").Cuerpo, "");
  iTemaOrder = 1;
}

TEST_F(Despachador, NingunCaminoSaleDeLaCarpeta) {
  QFile secreto(Carpeta() + QStringLiteral("/secreto.js"));
  ASSERT_TRUE(secreto.open(QIODevice::WriteOnly));
  secreto.write("secreto\n");
  secreto.close();
  // The link has an ordinary name inside the served folder and points outside it, so checking the
  // text of the path is not enough; the link has to be resolved.
  ASSERT_TRUE(QFile::link(secreto.fileName(), Servidor->Htdocs() + QStringLiteral("enlace.js")));
  for (const char* ruta : {"/../secreto.js", "/%2e%2e/secreto.js", "/kvs/%2E%2E/%2e%2e/secreto.js", "//etc/passwd",
                           "/enlace.js"}) {
    SCOPED_TRACE(ruta);
    const TRespuestaCruda r = Crudo(QByteArray("GET ") + ruta + " HTTP/1.1\r\n\r\n");
    // Looks for the file's content with its converted line end, not just the word, because the
    // page for an absent file repeats the requested path and that contains "secreto.js".
    EXPECT_FALSE(r.Cuerpo.contains("secreto\r\n"));
    EXPECT_FALSE(r.Cuerpo.contains("root:"));
  }
  EXPECT_TRUE(ArchivoDentroDeCarpeta(Servidor->Htdocs(), QStringLiteral("/enlace.js")).isEmpty());
  // The counterpart of the check above: a function that refused everything would pass the first
  // line but fail this one.
  EXPECT_FALSE(ArchivoDentroDeCarpeta(Servidor->Htdocs(), QStringLiteral("/app.js")).isEmpty());
}

TEST_F(Despachador, RutasPorSuUltimoSegmentoYMetodos) {
  // The handler returns the route name and the number of parameters, which shows what the
  // dispatcher passed on. Only GET is installed under this name.
  Rutas().InstalarGET(QStringLiteral("productos"), TAccesoRuta::Publico, [](TSolicitudHttp& s) -> TRespuestaRuta {
    return {200, QStringLiteral("{\"ruta\":\"%1\",\"p\":%2}").arg(s.Ruta).arg(s.Parametros.size())};
  });
  struct Caso {
    QByteArray Peticion;
    int Codigo;
    QByteArray Cuerpo;
  };
  // The last segment of the path chooses the route. A known name with no handler gives 501, an
  // unknown one an empty 200, and PUT, DELETE or OPTIONS an empty 200 even though the name has a
  // GET handler.
  const Caso casos[] = {
      {"GET /api/productos?a=1&b=2 HTTP/1.1\r\n\r\n", 200, "{\"ruta\":\"productos\",\"p\":2}\r\n"},
      {"GET /x/y/productos HTTP/1.1\r\n\r\n", 200, "{\"ruta\":\"productos\",\"p\":0}\r\n"},
      {"GET /api/Productos/buscarProductosPorDominio HTTP/1.1\r\n\r\n", 501, "{\"error\": \"Ruta no disponible\"}\r\n"},
      {"GET /api/desconocida HTTP/1.1\r\n\r\n", 200, ""},
      {"POST /api/desconocida HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 200, ""},
      {"POST /api/cobrar-mesa HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 501, "{\"error\": \"Ruta no disponible\"}\r\n"},
      {"PUT /api/productos HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 200, ""},
      {"DELETE /api/productos HTTP/1.1\r\n\r\n", 200, ""},
      {"OPTIONS /api/productos HTTP/1.1\r\n\r\n", 200, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Peticion.constData());
    const TRespuestaCruda r = Crudo(c.Peticion);
    EXPECT_EQ(r.Codigo(), c.Codigo);
    EXPECT_EQ(r.Cuerpo, c.Cuerpo);
  }
  EXPECT_EQ(LineasDeLog(QStringLiteral("ruta sin implementar: cobrar-mesa")).size(), 1);
}

TEST_F(Despachador, RutaVerificadaSinLlamadorYFalloConComillas) {
  // This handler would end in a 500 if it ran, so the 401 below proves that access is checked
  // before the handler is called.
  Rutas().InstalarGET(QStringLiteral("clientes"), TAccesoRuta::Dispositivo, [](TSolicitudHttp&) -> TRespuestaRuta {
    throw Excepcion(QStringLiteral("no such column: \"x\\y\""));
  });
  Rutas().InstalarGET(QStringLiteral("familias"), TAccesoRuta::Publico, [](TSolicitudHttp&) -> TRespuestaRuta {
    throw Excepcion(QStringLiteral("no such column: \"x\\y\""));
  });
  EXPECT_EQ(Get(QStringLiteral("/api/clientes")).Codigo, 401);
  const TRespuestaHttp r = Get(QStringLiteral("/api/familias"));
  EXPECT_EQ(r.Codigo, 500);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, doc));
  EXPECT_EQ(JsonTexto(doc, QStringLiteral("error")), QStringLiteral("internal_server_error"));
  // The failure's own text goes to the log only: it would tell a stranger how the database is built.
  EXPECT_EQ(JsonTexto(doc, QStringLiteral("message")), QStringLiteral("Error interno del servidor"));
  EXPECT_FALSE(r.Cuerpo.contains("no such column"));
  EXPECT_EQ(JsonTexto(doc, QStringLiteral("endpoint")), QStringLiteral("familias"));
  EXPECT_EQ(JsonTexto(doc, QStringLiteral("class")), QStringLiteral("Excepcion"));
  EXPECT_EQ(LineasDeLog(QStringLiteral("ERROR en endpoint familias: Excepcion - no such column")).size(), 1);
}

TEST_F(Despachador, ElLogNoGuardaSecretosDeLaURI) {
  (void)Get(QStringLiteral("/api/pedidos?param_idvendedor=v-1&param_codigo=4821&passwordHash=abc&token=t"));
  const QStringList lineas = LineasDeLog(QStringLiteral("/api/pedidos?"));
  // With no lines the loop below would check nothing and pass, so the list must have something in
  // it first.
  ASSERT_FALSE(lineas.isEmpty());
  for (const QString& l : lineas) {
    // The parameter's name stays in the log and only its value is replaced.
    EXPECT_TRUE(l.contains(QStringLiteral("param_codigo=***")));
    EXPECT_FALSE(l.contains(QStringLiteral("4821")));
    EXPECT_FALSE(l.contains(QStringLiteral("abc")));
  }
}

TEST(ParametrosHTTP, SeSeparanAntesDeDecodificar) {
  // %26 becomes "&" only after the split, so it stays inside the value; decoding first would cut
  // it into "nombre=a" and "b". In the same way %3D1 gives "c==1". The fragment after "#" is
  // dropped.
  EXPECT_EQ(ParametrosHTTP(QStringLiteral("/x?nombre=a%26b&c=%3D1#frag")),
            (QStringList{QStringLiteral("nombre=a&b"), QStringLiteral("c==1")}));
  // The query goes before the last segment is taken, otherwise the "/" inside it would make the
  // name "y". The segment is then decoded, so %2D reads as a hyphen.
  EXPECT_EQ(NombreRutaHTTP(QStringLiteral("/api/mesa%2Dwebsocket?x=/y")), QStringLiteral("mesa-websocket"));
}

}  // namespace
