// What the data wipe and the re-synchronisation windows decide without a window: the rules over
// the wipe's boxes, the steps a set of boxes runs, the bounds of a picked day, and the settings
// store that stays silent once its configuration was wiped.
#include "tests/settings/archivo_config_prueba.h"
#include "tests/support/entorno.h"

#include "data/globales.h"
#include "data/globales_cifrado.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/uborrardatos_logica.h"
#include "settings/usincronismo_logica.h"
#include "settings/variables_configuracion.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// A step as one readable word: "A:Ventas/0", "CAEA:<moment>", "NF:Ventas/0", "Descartar",
// "Archivo:<name>".
QString Texto(const TPasoBorrado& p) {
  switch (p.Tipo) {
    case TTipoPasoBorrado::LimpiarTablaPorAntiguedad:
      return QStringLiteral("A:%1/%2").arg(p.Tabla).arg(p.Dias);
    case TTipoPasoBorrado::EliminarVentasCAEASinInformar:
      return QStringLiteral("CAEA:") + p.Hasta.AQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case TTipoPasoBorrado::LimpiarDocumentosNoFiscales:
      return QStringLiteral("NF:%1/%2").arg(p.Tabla).arg(p.Dias);
    case TTipoPasoBorrado::DescartarConfiguracion:
      return QStringLiteral("Descartar");
    case TTipoPasoBorrado::BorrarArchivo:
      return QStringLiteral("Archivo:") + p.Archivo;
  }
  return {};
}

QStringList Textos(const std::vector<TPasoBorrado>& pasos) {
  QStringList r;
  for (const auto& p : pasos) r << Texto(p);
  return r;
}

// The boxes named by their letters: V ventas, P pendientes, M ventas manuales, C compras,
// K compras manuales, S ajustes de stock, E stock en fecha, F familias, R productos, L clientes,
// O proveedores, G registro, X configuración.
TCasillasBorrarDatos Marcadas(const char* letras) {
  TCasillasBorrarDatos c;
  for (const char* l = letras; *l; ++l) switch (*l) {
      case 'V': c.TodasLasVentas = true; break;
      case 'P': c.TodasLasVentasPendientes = true; break;
      case 'M': c.TodasLasVentasManuales = true; break;
      case 'C': c.TodasLasCompras = true; break;
      case 'K': c.TodasLasComprasManuales = true; break;
      case 'S': c.TodosLosComprobantesDeStock = true; break;
      case 'E': c.StockEnFecha = true; break;
      case 'F': c.TodasLasFamilias = true; break;
      case 'R': c.TodosLosProductos = true; break;
      case 'L': c.TodosLosClientes = true; break;
      case 'O': c.TodosLosProveedores = true; break;
      case 'G': c.Registro = true; break;
      case 'X': c.Configuracion = true; break;
    }
  return c;
}

}  // namespace

TEST(BorrarDatosReglas, LosMaestrosSoloConTodosSusComprobantes) {
  struct Caso {
    const char* pedidas;   // the boxes checked when the rules run
    const char* quedan;    // the boxes checked after them
    const char* habilitadas;  // of F, R, L, O, those enabled
    bool borrar;
  };
  const Caso casos[] = {
      {"", "", "", false},
      // Purchases alone: products, families and suppliers stay off.
      {"C", "C", "", true},
      {"CVS", "CVS", "RL", true},
      {"CVSR", "CVSR", "FRLO", true},
      {"CVSRFOL", "CVSRFOL", "FRLO", true},
      // Purchases unchecked afterwards: products go, and with them families and suppliers.
      {"VSRFOL", "VSL", "L", true},
      // Sales unchecked: customers go too.
      {"CSRFOL", "CS", "", true},
      // A master box with nothing under it cannot stay checked.
      {"FROL", "", "", false},
      // Any other box alone enables the command.
      {"X", "X", "", true},
      {"P", "P", "", true},
      {"G", "G", "", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pedidas);
    const TEstadoBorrarDatos e = RevisarCasillasBorrarDatos(Marcadas(c.pedidas));
    EXPECT_EQ(e.Casillas, Marcadas(c.quedan));
    const QString hab = QString::fromLatin1(c.habilitadas);
    EXPECT_EQ(e.FamiliasHabilitada, hab.contains('F'));
    EXPECT_EQ(e.ProductosHabilitada, hab.contains('R'));
    EXPECT_EQ(e.ClientesHabilitada, hab.contains('L'));
    EXPECT_EQ(e.ProveedoresHabilitada, hab.contains('O'));
    EXPECT_EQ(e.BorrarHabilitado, c.borrar);
  }
}

TEST(BorrarDatosPasos, TodasLasCasillasEnSuOrden) {
  const QStringList pasos =
      Textos(PasosBorrarDatos(Marcadas("VPMCKSEFRLOGX"), QDate(2025, 3, 10), QStringLiteral("/datos/"), QStringLiteral(" Demo ")));
  const QStringList esperados = {
      "A:VentasStock/0", "A:VentasItems/0", "A:Ventas/0",
      // The end of the picked day.
      "CAEA:2025-03-10 23:59:59.136",
      "NF:VentasStock/0", "NF:VentasItems/0", "NF:Ventas/0",
      "A:Stockenfecha/99999",
      "A:ComprasItems/0", "A:Compras/0",
      "NF:ComprasItems/0", "NF:Compras/0",
      "A:MovStockItems/0", "A:MovStock/0",
      "A:Familias/0", "A:Productos/0", "A:Clientes/0", "A:Proveedores/0",
      "A:Registro/999999",
      // The store stops saving before the live file goes, so no save can write it back between.
      "Descartar",
      "Archivo:/datos/config.json", "Archivo:/datos/notif.json", "Archivo:/datos/demo_pp.json",
      "Archivo:/datos/demo_mesas.json", "Archivo:/datos/demo_asignarmesas.json"};
  EXPECT_EQ(pasos, esperados);
  EXPECT_EQ(Textos(PasosBorrarDatos(Marcadas("X"), QDate(2025, 3, 10), "/d/", "demo")),
            QStringList({"Descartar", "Archivo:/d/config.json", "Archivo:/d/notif.json", "Archivo:/d/demo_pp.json",
                         "Archivo:/d/demo_mesas.json", "Archivo:/d/demo_asignarmesas.json"}));
  EXPECT_TRUE(PasosBorrarDatos(Marcadas(""), QDate(2025, 3, 10), "/d/", "demo").empty());
}

TEST(BorrarDatosPasos, UnPasoQueFallaNoDetieneAlSiguiente) {
  QStringList corridos;
  EjecutarPasosBorrado(PasosBorrarDatos(Marcadas("CS"), QDate(2025, 3, 10), "/d/", "demo"),
                       [&](const TPasoBorrado& p) {
                         corridos << p.Tabla;
                         if (p.Tabla == "Compras") throw std::runtime_error("sin tabla");
                       });
  EXPECT_EQ(corridos, QStringList({"ComprasItems", "Compras", "MovStockItems", "MovStock"}));
}

TEST(SincronismoLogica, LimitesDelDiaYMarcas) {
  // The picked moment's time does not matter: the day runs from 00:00 to 23:59:59.136.
  const TFechaHora tarde = TFechaHora::Desde(2025, 3, 10, 17, 45, 12, 500);
  EXPECT_EQ(InicioDelDia(tarde), TFechaHora::Desde(2025, 3, 10));
  EXPECT_EQ(FinDelDia(tarde), TFechaHora::Desde(2025, 3, 10, 23, 59, 59, 136));
  EXPECT_EQ(FinDelDia(QDate(2024, 2, 29)), TFechaHora::Desde(2024, 2, 29, 23, 59, 59, 136));

  TCasillasSincronismo c;
  EXPECT_FALSE(SincronizarHabilitado(c));
  EXPECT_TRUE(MarcasResincronizar(c, QDate(2025, 3, 10), QDate(2025, 3, 12)).empty());
  c.TodosLosCierresDeCaja = true;
  EXPECT_TRUE(SincronizarHabilitado(c));
  c.TodasLasVentas = c.TodasLasCompras = c.TodosLosComprobantesDeStock = true;
  const auto marcas = MarcasResincronizar(c, QDate(2025, 3, 10), QDate(2025, 3, 12));
  QStringList tablas;
  for (const auto& m : marcas) {
    tablas << m.Tabla;
    EXPECT_EQ(m.Desde, TFechaHora::Desde(2025, 3, 10));
    EXPECT_EQ(m.Hasta, TFechaHora::Desde(2025, 3, 12, 23, 59, 59, 136));
  }
  EXPECT_EQ(tablas, QStringList({"VentasStock", "VentasItems", "Ventas", "ComprasItems", "Compras", "MovStockItems",
                                 "MovStock", "Cajas"}));
}

namespace {

class ConfiguracionBorrada : public EntornoArchivoConfig {
protected:
  void TearDown() override {
    TArchivoConfiguracion::RestablecerConfiguracionDescartadaDePrueba();
    EntornoArchivoConfig::TearDown();
  }
  static QByteArray Leer(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QStringList ArchivosDelAlmacen() const {
    QStringList r{ArchivoConfiguracionPrincipal(), ArchivoConfiguracionRespaldoSimple()};
    for (int i = 1; i <= 5; ++i) r << ArchivoConfiguracionCopia(i);
    return r;
  }
};

}  // namespace

TEST_F(ConfiguracionBorrada, SinRespaldosYSinGuardadosHastaElFinDeLaCorrida) {
  // Six saves fill the numbered backups, a load the simple one.
  for (int i = 1; i <= 6; ++i) {
    Zoom = 100 + i;
    TArchivoConfiguracion a;
    ASSERT_TRUE(a.GuardarConfig());
  }
  {
    TArchivoConfiguracion a;
    a.CargarConfig();
  }
  for (const QString& f : ArchivosDelAlmacen()) ASSERT_TRUE(QFileInfo::exists(f)) << f.toStdString();
  const QByteArray vivo = Leer(ArchivoConfiguracionPrincipal());

  TArchivoConfiguracion::DescartarConfiguracion();
  EXPECT_TRUE(TArchivoConfiguracion::ConfiguracionDescartada());
  // The live file is the wipe's own step; the copies that would bring it back are gone.
  EXPECT_EQ(Leer(ArchivoConfiguracionPrincipal()), vivo);
  for (const QString& f : ArchivosDelAlmacen().mid(1)) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();

  // A save changes nothing, reports success (nothing was meant to be written) and says why.
  Zoom = 150;
  {
    TArchivoConfiguracion a;
    EXPECT_TRUE(a.GuardarConfig());
  }
  EXPECT_EQ(Leer(ArchivoConfiguracionPrincipal()), vivo);
  ASSERT_TRUE(QFile::remove(ArchivoConfiguracionPrincipal()));
  {
    TArchivoConfiguracion a;
    EXPECT_TRUE(a.GuardarConfig());
  }
  for (const QString& f : ArchivosDelAlmacen()) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
  EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + "config.temp.json"));
  EXPECT_TRUE(m_canal[0]->Contiene("GuardarConfig skipped: the configuration was wiped in this run"));
}
