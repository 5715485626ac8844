// The pairing of the waiters' phones without the window, over the demo account's sellers (three
// paired, RUIZ not) downloaded from the cloud's stand-in into an encrypted database: which
// requests are answered and with what bytes, which pair a waiter and where the pairing is stored
// (the cloud, the file, the in-memory table), and which change nothing.
#include "orders/uemparejamientoapp.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/basenube.h"

#include "tests/support/emparejamiento_prueba.h"

#include <gtest/gtest.h>

namespace {

QByteArray Solicitud(const QString& Id, const QString& Codigo, const QString& CodigoNuevo, const QString& CodVendedor) {
  return SolicitudEmparejamiento(Id, Codigo, CodigoNuevo, CodVendedor);
}

QByteArray Esperada(const QString& Id, const QString& CodVendedor, const QString& Codigo, int Desde, int Hasta) {
  return QStringLiteral("{\n  \"idVendedor\": \"%1\",\n  \"sCodVendedor\": \"%2\",\n  \"codigo\": \"%3\",\n"
                        "  \"RangoDeMesasDesde\": %4,\n  \"RangoDeMesasHasta\": %5\n}")
      .arg(Id, CodVendedor, Codigo)
      .arg(Desde)
      .arg(Hasta)
      .toUtf8();
}

class EmparejamientoApp : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    ASSERT_NO_FATAL_FAILURE(DescargarTablas({"Vendedores"}));
    CargarTablaEnMemoria(QStringLiteral("Vendedores"), vendedores);
    ASSERT_EQ(vendedores.RecordCount(), 4);
    iCantidadDeMesas = 12;
    // The table range is not among the settings the fixture puts back.
    RangoDeMesas = false;
    ASSERT_TRUE(vendedores.Locate(QStringLiteral("sApellido"), QStringLiteral("PEREZ")));
    perez = vendedores.FieldByName(QStringLiteral("id")).AsString();
    ASSERT_TRUE(vendedores.Locate(QStringLiteral("sApellido"), QStringLiteral("RUIZ")));
    ruiz = vendedores.FieldByName(QStringLiteral("id")).AsString();
    // The sale's seller: a pairing must leave it current.
    ASSERT_TRUE(vendedores.Locate(QStringLiteral("sApellido"), QStringLiteral("GOMEZ")));
  }
  void TearDown() override {
    RangoDeMesas = false;
    EntornoNube::TearDown();
  }
  QString EnArchivo(const QString& Id) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT sCodigoEmparejamiento FROM Vendedores WHERE id='%1'").arg(Id))
        .toString();
  }
  QString EnNube(const QString& Id) {
    TBaseNube bd(Carpeta() + QStringLiteral("/nube/nube-local.db"));
    const auto filas =
        bd.Consultar(QStringLiteral("SELECT scodigoemparejamiento FROM \"Vendedores\" WHERE id = ?"), {Id});
    return filas.empty() ? QStringLiteral("<sin fila>") : filas[0][0].toString();
  }
  QString EnMemoria(const QString& Id) {
    for (int f = 0; f < vendedores.RecordCount(); ++f)
      if (vendedores.ValorEnFila(f, vendedores.IndiceCampo(QStringLiteral("id"))).toString() == Id)
        return vendedores.ValorEnFila(f, vendedores.IndiceCampo(QStringLiteral("sCodigoEmparejamiento"))).toString();
    return QStringLiteral("<sin fila>");
  }
  QString Actual() { return vendedores.FieldByName(QStringLiteral("sApellido")).AsString(); }

  TMemTable vendedores;
  QString perez, ruiz;
};

TEST_F(EmparejamientoApp, ListasPorCodigoConSuVendedor) {
  TEmparejamientoApp e(vendedores);
  const TListasEmparejamiento l = e.Listas();
  ASSERT_EQ(l.SinEmparejar.size(), 1);
  EXPECT_EQ(l.SinEmparejar[0].Texto, QStringLiteral("RUIZ, Vendedor"));
  EXPECT_EQ(l.SinEmparejar[0].Vendedor.Id, ruiz);
  EXPECT_EQ(l.SinEmparejar[0].Vendedor.CodVendedor, QStringLiteral("4"));
  EXPECT_TRUE(l.SinEmparejar[0].Vendedor.CodigoEmparejamiento.isEmpty());
  QStringList emparejados;
  for (const TItemEmparejamiento& i : l.Emparejados) emparejados << i.Texto + QLatin1Char('=') + i.Vendedor.CodigoEmparejamiento;
  emparejados.sort();
  EXPECT_EQ(emparejados, (QStringList{QStringLiteral("GOMEZ, Vendedor=2222"), QStringLiteral("LOPEZ, Vendedor=3333"),
                                      QStringLiteral("PEREZ, Vendedor=1111")}));
  EXPECT_EQ(Actual(), QStringLiteral("GOMEZ"));
}

// Requests that pair no one: the reply (if any), the state text, and nothing stored anywhere.
TEST_F(EmparejamientoApp, SolicitudesQueNoEmparejanANadie) {
  struct Caso {
    const char* nombre;
    QByteArray datagrama;
    bool seleccionado;  // RUIZ selected among the unpaired
    bool esSolicitud;
    QByteArray respuesta;
    QString estado;
  };
  const Caso casos[] = {
      {"emparejamiento conocido", Solicitud(perez, "1111", "9999", "77"), true, true,
       Esperada(perez, "77", "1111", 1, 12), {}},
      // A known pairing needs no unpaired waiter.
      {"conocido sin meseros libres", Solicitud(perez, "1111", "", "1"), false, true, Esperada(perez, "1", "1111", 1, 12),
       {}},
      {"código nuevo vacío", Solicitud(QString(), QString(), QString(), QString()), true, true, {},
       QString::fromUtf8(kCodigoEmparejamientoVacio)},
      {"código viejo y nuevo vacío", Solicitud(perez, "0000", "", "1"), true, true, {},
       QString::fromUtf8(kCodigoEmparejamientoVacio)},
      {"sin meseros libres", Solicitud(QString(), QString(), "5555", QString()), false, true, {},
       QString::fromUtf8(kNoHayMeserosSinEmparejar)},
      {"id de otro con el código", Solicitud(ruiz, "1111", "5555", "4"), false, true, {},
       QString::fromUtf8(kNoHayMeserosSinEmparejar)},
      {"vacío", "", true, false, {}, {}},
      {"no es JSON", "hola", true, false, {}, {}},
      {"JSON cortado", Solicitud(perez, "1111", "9999", "1").chopped(2), true, false, {}, {}},
      {"arreglo", "[\"idVendedor\"]", true, false, {}, {}},
      {"tres miembros", R"({"idVendedor":"","Codigo":"","CodigoNuevo":"5555"})", true, false, {}, {}},
      {"miembro numérico", R"({"idVendedor":"","Codigo":"","CodigoNuevo":5555,"sCodVendedor":""})", true, false, {}, {}},
      {"miembro nulo", R"({"idVendedor":null,"Codigo":"","CodigoNuevo":"5555","sCodVendedor":""})", true, false, {}, {}},
  };
  TEmparejamientoApp e(vendedores);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Twice: the same request gets the same answer, and the first changed nothing.
    for (int vez = 0; vez < 2; ++vez) {
      const TResultadoEmparejamiento r = e.Atender(c.datagrama, c.seleccionado ? ruiz : QString());
      EXPECT_EQ(r.EsSolicitud, c.esSolicitud);
      EXPECT_EQ(r.Respuesta, c.respuesta) << r.Respuesta.toStdString();
      EXPECT_EQ(r.Estado, c.estado);
      EXPECT_TRUE(r.Emparejado.isEmpty());
    }
  }
  EXPECT_TRUE(Puts().isEmpty()) << Puts().join(' ').toStdString();
  EXPECT_EQ(EnArchivo(perez), QStringLiteral("1111"));
  EXPECT_TRUE(EnArchivo(ruiz).isEmpty());
  EXPECT_TRUE(EnMemoria(ruiz).isEmpty());
  EXPECT_EQ(Actual(), QStringLiteral("GOMEZ"));
}

// A phone whose code is stale (or that has none) takes the selected unpaired waiter with the code
// it proposes: the cloud, the file and the main window's table hold it, and it is then a known
// pairing.
TEST_F(EmparejamientoApp, CodigoViejoOSinCodigoEmparejaAlSeleccionado) {
  TEmparejamientoApp e(vendedores);
  for (const char* nombre : {"código viejo", "sin emparejar"}) {
    SCOPED_TRACE(nombre);
    const bool viejo = QLatin1String(nombre) == QLatin1String("código viejo");
    const QString codigo = viejo ? QStringLiteral("4321") : QStringLiteral("7777");
    const TResultadoEmparejamiento r =
        e.Atender(viejo ? Solicitud(perez, "0000", codigo, "1") : Solicitud("", "", codigo, ""), ruiz);
    EXPECT_TRUE(r.Estado.isEmpty()) << r.Estado.toStdString();
    EXPECT_EQ(r.Emparejado, ruiz);
    EXPECT_EQ(r.Respuesta, Esperada(ruiz, "4", codigo, 1, 12));
    EXPECT_EQ(EnNube(ruiz), codigo);
    EXPECT_EQ(EnArchivo(ruiz), codigo);
    EXPECT_EQ(EnMemoria(ruiz), codigo);
    EXPECT_EQ(EnArchivo(perez), QStringLiteral("1111"));
    EXPECT_EQ(Actual(), QStringLiteral("GOMEZ"));
    EXPECT_TRUE(e.Listas().SinEmparejar.isEmpty());
    // The phone asks again with what it was given: the same reply, nothing written.
    const auto escrituras = Puts().size();
    EXPECT_EQ(e.Atender(Solicitud(ruiz, codigo, "", "4"), QString()).Respuesta, Esperada(ruiz, "4", codigo, 1, 12));
    EXPECT_EQ(Puts().size(), escrituras);
    // Unpaired again for the next case.
    ASSERT_TRUE(e.EliminarEmparejamiento(ruiz).isEmpty());
    EXPECT_TRUE(EnArchivo(ruiz).isEmpty());
  }
}

TEST_F(EmparejamientoApp, LaNubeRechazaYNoEmparejaANadie) {
  nube->FallarEscrituras(QStringLiteral("Vendedores"), 1);
  TEmparejamientoApp e(vendedores);
  const TResultadoEmparejamiento r = e.Atender(Solicitud("", "", "4321", ""), ruiz);
  EXPECT_TRUE(r.Respuesta.isEmpty());
  EXPECT_TRUE(r.Emparejado.isEmpty());
  EXPECT_EQ(r.Estado, QString::fromUtf8(kNoSePuedeGuardarEmparejamiento));
  EXPECT_TRUE(EnNube(ruiz).isEmpty());
  EXPECT_TRUE(EnArchivo(ruiz).isEmpty());
  EXPECT_TRUE(EnMemoria(ruiz).isEmpty());
  EXPECT_EQ(Actual(), QStringLiteral("GOMEZ"));
  EXPECT_EQ(e.Listas().SinEmparejar.size(), 1);
  // The next request goes through.
  EXPECT_EQ(e.Atender(Solicitud("", "", "4321", ""), ruiz).Emparejado, ruiz);
  EXPECT_EQ(EnArchivo(ruiz), QStringLiteral("4321"));
}

TEST_F(EmparejamientoApp, ElRangoDeMesasDeLaRespuesta) {
  struct Caso {
    bool rango;
    int desde, hasta, mesas;
  };
  for (const Caso& c : {Caso{true, 21, 30, 12}, Caso{false, 1, 12, 12}, Caso{false, 1, 0, 0}}) {
    SCOPED_TRACE(c.rango ? "con rango" : "sin rango");
    RangoDeMesas = c.rango;
    RangoDeMesasDesde = 21;
    RangoDeMesasHasta = 30;
    iCantidadDeMesas = c.mesas;
    EXPECT_EQ(RespuestaEmparejamiento("id-1", "7", "ñandú"),
              Esperada("id-1", "7", QString::fromUtf8("ñandú"), c.desde, c.hasta));
  }
}

TEST_F(EmparejamientoApp, EliminarEmparejamiento) {
  TEmparejamientoApp e(vendedores);
  EXPECT_EQ(e.EliminarEmparejamiento(QString()), QString::fromUtf8(kNoHayEmparejamientosQueEliminar));
  EXPECT_EQ(e.EliminarEmparejamiento(QStringLiteral("no-existe")), QString::fromUtf8(kNoSeEncuentraMesero));
  nube->FallarEscrituras(QStringLiteral("Vendedores"), 1);
  EXPECT_EQ(e.EliminarEmparejamiento(perez), QString::fromUtf8(kNoSePuedeGuardarEmparejamiento));
  EXPECT_EQ(EnMemoria(perez), QStringLiteral("1111"));
  EXPECT_EQ(EnArchivo(perez), QStringLiteral("1111"));
  EXPECT_TRUE(Puts().size() >= 1);
  EXPECT_TRUE(e.EliminarEmparejamiento(perez).isEmpty());
  EXPECT_TRUE(EnNube(perez).isEmpty());
  EXPECT_TRUE(EnArchivo(perez).isEmpty());
  EXPECT_TRUE(EnMemoria(perez).isEmpty());
  EXPECT_EQ(Actual(), QStringLiteral("GOMEZ"));
  // The old code no longer passes: the phone is paired again as a new one.
  const TResultadoEmparejamiento r = e.Atender(Solicitud(perez, "1111", "8888", "1"), ruiz);
  EXPECT_EQ(r.Emparejado, ruiz);
}

}  // namespace
