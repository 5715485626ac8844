// Notices in notif.json: titles by table, realms apart, validity, and writers on two threads.
#include "tests/support/entorno.h"

#include "data/jsonconf2.h"
#include "sync/unotificaciones.h"

#include <QDateTime>
#include <thread>

namespace {

// Saves notices through the sync functions and reads them back from the notices file through a
// separate TJSONConfig. The part of UsuarioLogin after the @ picks the group: admin@demo writes
// under /demo, and changing the global sends later notices elsewhere. Each notice is a subkey of
// its group with its title, body, date and end of validity.
class Notificaciones : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    UsuarioLogin = "admin@demo";
  }
  void TearDown() override {
    UsuarioLogin.clear();
    EntornoDatos::TearDown();
  }
  QStringList Avisos(TJSONConfig& conf, const QString& realm) {
    // The caller goes on reading through this same conf, using the subkey names returned, so the
    // call belongs after the last save.
    conf.SetFilename(ArchivoNotificaciones(), true);
    QStringList l;
    conf.EnumSubKeys("/" + realm, l);
    return l;
  }
};

}  // namespace

TEST_F(Notificaciones, TituloPorTablaYRealmsSeparados) {
  struct Caso {
    const char* tabla;
    const char* titulo;
  } casos[] = {{"Productos", "Cambio de precios"}, {"PRODUCTOS", "Cambio de precios"}, {"Clientes", "Cambio en Clientes"}};
  for (const Caso& c : casos) GuardarNotificacionDesdeSincro(c.tabla, QString("cuerpo ") + c.tabla);
  UsuarioLogin = "otro@tienda";
  GuardarNotificacion("Aviso", "de la tienda");

  TJSONConfig conf;
  const QStringList demo = Avisos(conf, "demo");
  // Two of the three share a title, so the count shows that a notice does not replace an earlier
  // one with the same title.
  ASSERT_EQ(demo.size(), 3);
  QStringList titulos;
  for (const QString& g : demo) titulos << conf.GetValue("/demo/" + g + "/Titulo", QString());
  for (const Caso& c : casos) EXPECT_TRUE(titulos.contains(c.titulo)) << c.titulo;
  const QStringList tienda = Avisos(conf, "tienda");
  ASSERT_EQ(tienda.size(), 1);
  EXPECT_EQ(conf.GetValue("/tienda/" + tienda[0] + "/Cuerpo", QString()), "de la tienda");
}

TEST_F(Notificaciones, VigenciaTresDiasDespues) {
  TRelojFijo reloj(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
  GuardarNotificacion("Prueba", "vigencia");
  TJSONConfig conf;
  const QStringList l = Avisos(conf, "demo");
  ASSERT_EQ(l.size(), 1);
  const QString formato = "yyyy-MM-ddTHH:mm:ss.zzzZ";
  // Dates are stored in UTC. The expected text converts the same local time, so the result does
  // not depend on the machine's time zone.
  EXPECT_EQ(conf.GetValue("/demo/" + l[0] + "/Fecha", QString()),
            QDateTime(QDate(2024, 3, 1), QTime(10, 0)).toUTC().toString(formato));
  EXPECT_EQ(conf.GetValue("/demo/" + l[0] + "/Vigencia", QString()),
            QDateTime(QDate(2024, 3, 4), QTime(10, 0)).toUTC().toString(formato));
}

TEST_F(Notificaciones, DosHilosNoPierdenAvisos) {
  constexpr int kPorHilo = 40;
  auto escribir = [](const QString& quien) {
    for (int i = 0; i < kPorHilo; ++i) GuardarNotificacion(quien, QString::number(i));
  };
  std::thread a(escribir, QString("a"));
  std::thread b(escribir, QString("b"));
  // Both writers must end before the file is read; a save that overwrote the other thread's would
  // leave fewer than 2 * 40 = 80 notices.
  a.join();
  b.join();
  TJSONConfig conf;
  const QStringList l = Avisos(conf, "demo");
  EXPECT_EQ(l.size(), 2 * kPorHilo);
  int deA = 0;
  for (const QString& g : l) deA += conf.GetValue("/demo/" + g + "/Titulo", QString()) == "a";
  EXPECT_EQ(deA, kPorHilo);
}
