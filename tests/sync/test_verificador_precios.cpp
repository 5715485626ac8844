// The price-checker terminals' server over a real encrypted database: the screens a terminal
// gets back byte for byte, blank lines, several terminals at once, a failing lookup, a name that
// carries control bytes, the line and connection bounds, and a port held by another program.
#include "data/reloj.h"
#include "platform/servidortcp.h"
#include "settings/variables_configuracion.h"
#include "sync/servicios/uverificadorprecio.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_api_prueba.h"

#include <QMutex>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

const QByteArray ESC = "\x1B";
const QByteArray ETX = "\x03";

QByteArray Pantalla(const QByteArray& Codigo, const QByteArray& Nombre, const QByteArray& Precio) {
  return Codigo + ESC + "B0" + ESC + "$" + ESC + ".1" + Nombre + ETX + ESC + "B0" + ESC + ".4" + ETX + ESC + "B1" + ESC +
         ".7" + Precio + ETX;
}
QByteArray Encontrado(const QByteArray& Codigo, const QByteArray& Nombre, const QByteArray& Precio) {
  return Pantalla(Codigo, Nombre, "$" + Precio);
}
QByteArray NoEncontrado(const QByteArray& Codigo) { return Pantalla(Codigo, "NO ENCONTRADO", "  "); }

bool Esperar(const std::function<bool()>& Condicion, int Ms = 5000) {
  for (int i = 0; i < Ms; ++i) {
    if (Condicion()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return Condicion();
}

TEST(RespuestaVerificador, PrecioYNombre) {
  const struct {
    double Precio;
    const char* Texto;
  } precios[] = {{850, "850.00"}, {1234.5, "1234.50"}, {0.005, "0.01"}, {0, "0.00"}, {-3.25, "-3.25"},
                 {98765432109.5, "98765432109.50"}, {0.1, "0.10"}};
  for (const auto& p : precios) EXPECT_EQ(PrecioDosDecimales(p.Precio), QByteArray(p.Texto)) << p.Precio;
  EXPECT_EQ(SinBytesDeControl(QStringLiteral("Año\x1B[2J\x07 ñandú\x7F\t\r\n")), QByteArray("Año[2J ñandú"));
}

class VerificadorPrecios : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    ServicioLANCodigo = QStringLiteral("codigo-lan-secreto");
    AbrirBaseGlobal();
    Ejecutar(QStringLiteral(
        "CREATE TABLE Productos (id VARCHAR(40) PRIMARY KEY, sCodProducto VARCHAR(20), sNombre VARCHAR(100), "
        "rPrecioU REAL, sEAN VARCHAR(20), sEAN2 VARCHAR(20), sEAN3 VARCHAR(20), sEAN4 VARCHAR(20), sEAN5 VARCHAR(20))"));
    Ejecutar(QStringLiteral(
        "INSERT INTO Productos (id, sCodProducto, sNombre, rPrecioU, sEAN, sEAN2, sEAN3, sEAN4, sEAN5) VALUES "
        "('p1', 'YER1', 'Yerba Suave 1kg', 850, '7790001', NULL, NULL, NULL, NULL), "
        "('p2', 'CAF2', 'Café ''Tostado''', 1234.5, NULL, '7790002', NULL, NULL, '7790052'), "
        "('p3', 'ESC3', 'Pan' || char(27) || '[2J' || char(7) || 'Lactal', 99.999, '7790003', NULL, NULL, NULL, NULL)"));
  }
  void TearDown() override {
    Servidor.reset();
    RestablecerPausa();
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) EXPECT_FALSE(linea.contains(ServicioLANCodigo)) << linea.toStdString();
    EntornoDatos::TearDown();
  }
  void Iniciar(TLimitesVerificador Limites = {}, int Puerto = 0) {
    Servidor = std::make_unique<TVerificadorPrecioTCP>(QStringLiteral("127.0.0.1"), Puerto, Limites);
    Servidor->start();
    ASSERT_TRUE(Esperar([&] { return Servidor->PuertoEscuchado() > 0; }));
  }
  std::unique_ptr<TClienteCrudo> Terminal() {
    auto t = std::make_unique<TClienteCrudo>(QStringLiteral("127.0.0.1"), Servidor->PuertoEscuchado());
    EXPECT_TRUE(t->Conectado());
    return t;
  }
  QStringList Lineas(const QString& Texto) const {
    QStringList l;
    for (const auto& canal : m_canal)
      for (const QString& t : canal->Textos())
        if (t.contains(Texto)) l << t;
    return l;
  }
  std::unique_ptr<TVerificadorPrecioTCP> Servidor;
};

// Each code by any of its columns, with CR LF or LF alone, gets its screen in one piece; an
// unknown one "NO ENCONTRADO" with a blank price; each query is logged.
TEST_F(VerificadorPrecios, PantallasDeCadaCodigo) {
  Iniciar();
  auto t = Terminal();
  const struct {
    QByteArray Envio;
    QByteArray Respuesta;
  } casos[] = {
      {"7790001\r\n", Encontrado("7790001", "Yerba Suave 1kg", "850.00")},
      {"YER1\n", Encontrado("YER1", "Yerba Suave 1kg", "850.00")},
      {"7790002\r\n", Encontrado("7790002", "Café 'Tostado'", "1234.50")},
      {"7790052\r\n", Encontrado("7790052", "Café 'Tostado'", "1234.50")},
      {"0000000\r\n", NoEncontrado("0000000")},
      {"' OR 1=1 --\r\n", NoEncontrado("' OR 1=1 --")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Envio.toStdString());
    ASSERT_TRUE(t->Enviar(c.Envio));
    EXPECT_EQ(t->LeerBytes(int(c.Respuesta.size())), c.Respuesta);
  }
  EXPECT_EQ(Lineas(QStringLiteral("Verificador de precios: Recibido 7790001")).size(), 1);
  EXPECT_EQ(Lineas(QStringLiteral("Verificador de precios: Enviado 7790001\\x1BB0")).size(), 1);
  EXPECT_EQ(Lineas(QStringLiteral("CONSULTA DE PRECIOS TCP: Yerba Suave 1kg(7790001) $")).size(), 1);
  EXPECT_EQ(Lineas(QStringLiteral("CONSULTA DE PRECIOS TCP: (0000000) $")).size(), 1);
  // No line of the log holds a raw control byte.
  for (const QString& l : Lineas(QStringLiteral("Verificador de precios")) + Lineas(QStringLiteral("CONSULTA DE PRECIOS")))
    EXPECT_FALSE(l.contains(QChar(27)) || l.contains(QChar(3))) << l.toStdString();
}

// A line that is empty or blank gets nothing: the first bytes that come back are the next code's.
TEST_F(VerificadorPrecios, LineaVaciaNoTieneRespuesta) {
  Iniciar();
  auto t = Terminal();
  ASSERT_TRUE(t->Enviar("\n"));
  ASSERT_TRUE(t->Enviar("\r\n   \r\n"));
  ASSERT_TRUE(t->Enviar("7790001\n"));
  const QByteArray esperada = Encontrado("7790001", "Yerba Suave 1kg", "850.00");
  EXPECT_EQ(t->LeerBytes(int(esperada.size())), esperada);
  EXPECT_EQ(Lineas(QStringLiteral("Verificador de precios: Enviado")).size(), 1);
}

// The name reaches the terminal without its control bytes; the code is sent back as it came.
TEST_F(VerificadorPrecios, NombreConEscapeSinControles) {
  Iniciar();
  auto t = Terminal();
  ASSERT_TRUE(t->Enviar("7790003\r\n"));
  const QByteArray esperada = Encontrado("7790003", "Pan[2JLactal", "100.00");
  EXPECT_EQ(t->LeerBytes(int(esperada.size())), esperada);
  // The log shows the name's control bytes, escaped, and holds none of them.
  EXPECT_EQ(Lineas(QStringLiteral("CONSULTA DE PRECIOS TCP: Pan\\x1B[2J\\x07Lactal(7790003) $")).size(), 1);
  for (const QString& l : Lineas(QStringLiteral("7790003"))) EXPECT_FALSE(l.contains(QChar(27))) << l.toStdString();
}

// Two terminals connected at once, each answered its own code while the other stays connected
// and idle, in either order.
TEST_F(VerificadorPrecios, DosTerminalesALaVez) {
  Iniciar();
  auto a = Terminal();
  auto b = Terminal();
  const QByteArray yerba = Encontrado("7790001", "Yerba Suave 1kg", "850.00");
  const QByteArray cafe = Encontrado("7790002", "Café 'Tostado'", "1234.50");
  ASSERT_TRUE(b->Enviar("7790002\r\n"));
  EXPECT_EQ(b->LeerBytes(int(cafe.size())), cafe);
  ASSERT_TRUE(a->Enviar("7790001\r\n"));
  ASSERT_TRUE(b->Enviar("7790001\r\n"));
  EXPECT_EQ(a->LeerBytes(int(yerba.size())), yerba);
  EXPECT_EQ(b->LeerBytes(int(yerba.size())), yerba);
  EXPECT_EQ(Servidor->ConexionesVivas(), 2);
}

// A lookup that fails (the table is gone) answers its failure text, not a screen; the
// connection goes on and answers once the table is back.
TEST_F(VerificadorPrecios, BusquedaFallidaDevuelveSuTexto) {
  Iniciar();
  auto t = Terminal();
  Ejecutar(QStringLiteral("ALTER TABLE Productos RENAME TO ProductosAparte"));
  ASSERT_TRUE(t->Enviar("7790001\r\n"));
  const QByteArray fallo = "Error valor tabla desde FS: no such table: Productos";
  EXPECT_EQ(t->LeerBytes(int(fallo.size())), fallo);
  EXPECT_EQ(Lineas(QStringLiteral("Verificador de precios: Enviado ") + QString::fromUtf8(fallo)).size(), 1);
  Ejecutar(QStringLiteral("ALTER TABLE ProductosAparte RENAME TO Productos"));
  ASSERT_TRUE(t->Enviar("7790001\r\n"));
  const QByteArray esperada = Encontrado("7790001", "Yerba Suave 1kg", "850.00");
  EXPECT_EQ(t->LeerBytes(int(esperada.size())), esperada);
}

// A line beyond the bound closes its connection; at the connection bound the terminal idle
// longest gives way to the newcomer and the others are kept.
TEST_F(VerificadorPrecios, LimitesDeLineaYConexiones) {
  TLimitesVerificador l;
  l.LineaMaxima = 64;
  l.ConexionesMaximas = 2;
  Iniciar(l);
  const QByteArray yerba = Encontrado("7790001", "Yerba Suave 1kg", "850.00");
  {
    auto largo = Terminal();
    ASSERT_TRUE(largo->Enviar(QByteArray(200, '7')));
    EXPECT_TRUE(largo->EsperarCierre());
  }
  ASSERT_TRUE(Esperar([&] { return Servidor->ConexionesVivas() == 0; }));
  auto a = Terminal();
  ASSERT_TRUE(a->Enviar("7790001\n"));
  ASSERT_EQ(a->LeerBytes(int(yerba.size())), yerba);
  auto b = Terminal();
  ASSERT_TRUE(b->Enviar("7790001\n"));
  ASSERT_EQ(b->LeerBytes(int(yerba.size())), yerba);
  auto c = Terminal();
  EXPECT_TRUE(a->EsperarCierre());
  ASSERT_TRUE(c->Enviar("7790001\n"));
  EXPECT_EQ(c->LeerBytes(int(yerba.size())), yerba);
  ASSERT_TRUE(b->Enviar("7790001\n"));
  EXPECT_EQ(b->LeerBytes(int(yerba.size())), yerba);
  EXPECT_EQ(Lineas(QStringLiteral("se cierra la inactiva")).size(), 1);
}

// A port held by another program is tried again each second (the pause), logged once; once
// it is freed the server listens there and answers.
TEST_F(VerificadorPrecios, PuertoOcupadoSeReintenta) {
  auto ocupante = std::make_unique<TEscuchaTCP>();
  ASSERT_TRUE(ocupante->Escuchar(QStringLiteral("127.0.0.1"), 0));
  const int puerto = ocupante->Puerto();
  QMutex m;
  QList<int> pausas;
  EstablecerPausa([&](int ms) {
    QMutexLocker bloqueo(&m);
    pausas.append(ms);
    if (pausas.size() == 5) ocupante->Cerrar();
  });
  Servidor = std::make_unique<TVerificadorPrecioTCP>(QStringLiteral("127.0.0.1"), puerto);
  Servidor->start();
  ASSERT_TRUE(Esperar([&] { return Servidor->PuertoEscuchado() == puerto; }));
  {
    QMutexLocker bloqueo(&m);
    EXPECT_EQ(pausas, (QList<int>{1000, 1000, 1000, 1000, 1000}));
  }
  EXPECT_EQ(Lineas(QStringLiteral("Verificador de precios: no se puede escuchar en 127.0.0.1:") + QString::number(puerto)).size(), 1);
  auto t = Terminal();
  ASSERT_TRUE(t->Enviar("7790001\r\n"));
  const QByteArray yerba = Encontrado("7790001", "Yerba Suave 1kg", "850.00");
  EXPECT_EQ(t->LeerBytes(int(yerba.size())), yerba);
}

// A stop while terminals are connected ends the server and their connections at once.
TEST_F(VerificadorPrecios, DetenerCierraLasConexiones) {
  Iniciar();
  auto a = Terminal();
  auto b = Terminal();
  ASSERT_TRUE(a->Enviar("77900"));  // half a line
  ASSERT_TRUE(Esperar([&] { return Servidor->ConexionesVivas() == 2; }));
  Servidor->Detener();
  EXPECT_TRUE(Servidor->wait(5000));
  EXPECT_TRUE(a->EsperarCierre());
  EXPECT_TRUE(b->EsperarCierre());
}

}  // namespace
