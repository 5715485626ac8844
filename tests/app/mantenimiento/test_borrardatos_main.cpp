// The data wipe and the re-synchronisation windows on the demo account's real encrypted database,
// with the cloud's stand-in on loopback: the boxes and their rules, the typed confirmation, the
// rows each choice soft-deletes, a failing table that does not stop the next, the settings files
// that stay gone when the main window closes, and the marks the next upload sends again.
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "app/uarranque.h"
#include "app/uventanas_mantenimiento.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/reloj.h"
#include "kit/uventanas.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/ui/uborrardatos.h"
#include "settings/ui/usincronismo.h"
#include "sync/unube.h"
#include "sync/usubida.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// A UTC ISO text of a local wall-clock moment, as the program stamps its rows.
QString Iso(int mes, int dia, int hora = 12, int minuto = 0, int segundo = 0) {
  return FechaAISOUTC(TFechaHora::Desde(2025, mes, dia, hora, minuto, segundo));
}

// What both windows stand on: the demo database, the messages kept, the typed answer given by
// the test, and the clock on 17 March 2025 (so the wipe's picker starts on 10 March).
class MantenimientoDemo : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    // Every table the two windows name, made from the cloud's model as the first download makes it.
    ASSERT_NO_FATAL_FAILURE(DescargarTablas({"Ventas", "VentasItems", "VentasStock", "Compras", "ComprasItems", "MovStock",
                                             "MovStockItems", "Stockenfecha", "Familias", "Productos", "Clientes",
                                             "Proveedores", "Registro", "Cajas"}));
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return BotonPorDefecto(s.Botones);
    });
    InstalarGanchoTexto([this](const TSolicitudTexto& s) {
      preguntas.push_back(s);
      return respuesta;
    });
    InstalarVentanasMantenimiento();
    realmAntes = RealmEmpresa;
    reloj = std::make_unique<TRelojFijo>(QDateTime(QDate(2025, 3, 17), QTime(12, 0)));
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    reloj.reset();
    InstalarGanchoTexto({});
    InstalarGanchoMensaje({});
    TArchivoConfiguracion::RestablecerConfiguracionDescartadaDePrueba();
    RealmEmpresa = realmAntes;
    EntornoNube::TearDown();
  }

  std::unique_ptr<TfrmBorrarDatos> AbrirBorrarDatos() {
    std::unique_ptr<TfrmBorrarDatos> v(qobject_cast<TfrmBorrarDatos*>(CrearVentana(QStringLiteral("TfrmBorrarDatos"))));
    EXPECT_TRUE(v);
    return v;
  }

  // A row of a synchronised table: sent (both stamps) or waiting for upload (UpdatedOn null).
  void Fila(const QString& tabla, const QString& id, bool subida, const QString& insertada = Iso(3, 1)) {
    Ejecutar("INSERT INTO " + tabla + " (id, InsertedOn, UpdatedOn) VALUES (" + QuotedStr(id) + ", " +
             QuotedStr(insertada) + ", " + (subida ? QuotedStr(insertada) : QStringLiteral("NULL")) + ")");
  }
  // "borrada" (DeletedOn set, UpdatedOn null: the deletion waits for upload), "viva", or "no está".
  static QString Estado(const QString& tabla, const QString& id) {
    TQuerySQL q;
    EXPECT_TRUE(CargarQueryDesdeFS("SELECT DeletedOn, UpdatedOn FROM " + tabla + " WHERE id=" + QuotedStr(id), q));
    if (q.RecordCount() == 0) return QStringLiteral("no está");
    if (!q.ValorEnFila(0, 0).isNull()) return q.ValorEnFila(0, 1).isNull() ? "borrada" : "borrada y enviada";
    return QStringLiteral("viva");
  }
  // Runs the wipe as the operator does: the typed answer, then "Borrar".
  void Borrar(TfrmBorrarDatos& v, std::optional<QString> Respuesta) {
    respuesta = std::move(Respuesta);
    ASSERT_TRUE(v.actBorrar->isEnabled());
    v.btnBorrar->click();
  }
  int Avisos(const QString& texto) const {
    int n = 0;
    for (const auto& m : mensajes) n += m.Texto == texto;
    return n;
  }

  std::vector<TSolicitudMensaje> mensajes;
  std::vector<TSolicitudTexto> preguntas;
  std::optional<QString> respuesta;
  std::unique_ptr<TRelojFijo> reloj;
  QString realmAntes;
};

const QString kLimpiado = QStringLiteral("Se Limpiaron los datos correctamente.");

}  // namespace

TEST_F(MantenimientoDemo, LasCasillasSiguenSusReglasAlHacerClic) {
  auto v = AbrirBorrarDatos();
  ASSERT_TRUE(v);
  v->show();
  EXPECT_EQ(v->windowTitle(), "Borrar Datos");
  EXPECT_EQ(v->dtpHasta->date(), QDate(2025, 3, 10));
  EXPECT_EQ(v->dtpHasta->toolTip(), "Anteriores a la fecha");
  EXPECT_EQ(v->chkTodasLasVentasPendientes->toolTip(), "Anteriores a la fecha");
  // Each click, then which of products, families, suppliers and customers are enabled and checked.
  struct Paso {
    QCheckBox* casilla;
    const char* habilitadas;  // R products, F families, O suppliers, L customers
    const char* marcadas;
    bool borrar;
  };
  const Paso pasos[] = {
      {nullptr, "", "", false},
      {v->chkTodasLasCompras, "", "", true},
      {v->chkTodasLasVentas, "L", "", true},
      {v->chkTodosLosComprobantesDeStock, "RL", "", true},
      {v->chkTodosLosProductos, "RFOL", "R", true},
      {v->chkTodasLasFamilias, "RFOL", "RF", true},
      {v->chkTodosLosProveedores, "RFOL", "RFO", true},
      {v->chkTodosLosClientes, "RFOL", "RFOL", true},
      // Purchases off: products, families and suppliers go off and unchecked; customers stay.
      {v->chkTodasLasCompras, "L", "L", true},
      {v->chkTodasLasVentas, "", "", true},
      {v->chkTodosLosComprobantesDeStock, "", "", false},
      {v->chkConfiguracion, "", "", true},
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.casilla ? p.casilla->objectName().toStdString() : "al crear");
    if (p.casilla) QTest::mouseClick(p.casilla, Qt::LeftButton, {}, QPoint(5, p.casilla->height() / 2));
    const QString h = QString::fromLatin1(p.habilitadas), m = QString::fromLatin1(p.marcadas);
    EXPECT_EQ(v->chkTodosLosProductos->isEnabled(), h.contains('R'));
    EXPECT_EQ(v->chkTodasLasFamilias->isEnabled(), h.contains('F'));
    EXPECT_EQ(v->chkTodosLosProveedores->isEnabled(), h.contains('O'));
    EXPECT_EQ(v->chkTodosLosClientes->isEnabled(), h.contains('L'));
    EXPECT_EQ(v->chkTodosLosProductos->isChecked(), m.contains('R'));
    EXPECT_EQ(v->chkTodasLasFamilias->isChecked(), m.contains('F'));
    EXPECT_EQ(v->chkTodosLosProveedores->isChecked(), m.contains('O'));
    EXPECT_EQ(v->chkTodosLosClientes->isChecked(), m.contains('L'));
    EXPECT_EQ(v->actBorrar->isEnabled(), p.borrar);
    EXPECT_EQ(v->btnBorrar->isEnabled(), p.borrar);
  }
}

TEST_F(MantenimientoDemo, SoloLaPalabraConfirmoBorra) {
  auto v = AbrirBorrarDatos();
  ASSERT_TRUE(v);
  QStringList corridos;
  v->EjecutarPaso = [&](const TPasoBorrado& p) { corridos << p.Tabla; };
  v->chkTodasLasCompras->setChecked(true);
  struct Caso {
    std::optional<QString> respuesta;
    bool borra;
  };
  const Caso casos[] = {{QStringLiteral("CONFIRM"), false}, {std::nullopt, false}, {QStringLiteral("confirmo x"), false},
                        {QStringLiteral(" confirmo "), true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuesta.value_or("<cancelado>").toStdString());
    corridos.clear();
    mensajes.clear();
    ASSERT_NO_FATAL_FAILURE(Borrar(*v, c.respuesta));
    ASSERT_FALSE(preguntas.empty());
    EXPECT_EQ(preguntas.back().Titulo, "Eliminar Datos");
    EXPECT_EQ(preguntas.back().Texto,
              QString::fromUtf8("ATENCIÓN: se borran TODOS los datos anteriores. Este procedimiento no tiene vuelta atras. \n"
                                "Recuerde hacer una copia de seguridad de los datos primero.\n \n"
                                "Escriba la palabra CONFIRMO en mayúsculas para elimiar todos los datos."));
    EXPECT_EQ(corridos, c.borra ? QStringList({"ComprasItems", "Compras"}) : QStringList());
    EXPECT_EQ(Avisos(kLimpiado), c.borra ? 1 : 0);
    EXPECT_EQ(int(mensajes.size()), c.borra ? 1 : 0);
    // After a wipe the command waits for a change of the boxes.
    EXPECT_EQ(v->actBorrar->isEnabled(), !c.borra);
  }
  v->chkTodasLasCompras->setChecked(false);
  v->chkTodasLasCompras->setChecked(true);
  EXPECT_TRUE(v->actBorrar->isEnabled());
}

TEST_F(MantenimientoDemo, TodasLasCasillasBorranCadaTablaLogicamente) {
  const QStringList documentos = {"VentasStock", "VentasItems", "Ventas",   "ComprasItems", "Compras", "MovStockItems",
                                  "MovStock",    "Familias",    "Productos", "Clientes",    "Proveedores"};
  for (const QString& t : documentos) {
    Fila(t, "p-subida", true);
    Fila(t, "p-pendiente", false);
  }
  for (const char* t : {"Registro", "Stockenfecha"}) Fila(t, "p-subida", true);
  auto v = AbrirBorrarDatos();
  ASSERT_TRUE(v);
  // In the order the rules allow.
  for (QCheckBox* c : {v->chkTodasLasVentas, v->chkTodasLasVentasPendientes, v->chkTodasLasVentasManuales,
                       v->chkTodasLasCompras, v->chkTodasLasComprasManuales, v->chkTodosLosComprobantesDeStock,
                       v->chkStockEnFecha, v->chkTodosLosProductos, v->chkTodasLasFamilias, v->chkTodosLosClientes,
                       v->chkTodosLosProveedores, v->chkRegistro})
    c->setChecked(true);
  for (QCheckBox* c : v->findChildren<QCheckBox*>()) {
    if (c == v->chkConfiguracion) continue;
    EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(Borrar(*v, QStringLiteral("CONFIRMO")));
  for (const QString& t : documentos)
    for (const char* id : {"p-subida", "p-pendiente"}) EXPECT_EQ(Estado(t, id), "borrada") << t.toStdString() << " " << id;
  // The event log and the stock on date are emptied.
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Registro WHERE id='p-subida'").toInt(), 0);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Stockenfecha").toInt(), 0);
  EXPECT_EQ(Avisos(kLimpiado), 1);
}

TEST_F(MantenimientoDemo, VentasCAEAPendientesHastaElFinDelDia) {
  const auto venta = [&](const char* id, const QString& fecha, int pv, const char* informado) {
    Ejecutar(QStringLiteral("INSERT INTO Ventas (id, fDocumento, idPVCAEA, fCAEAInformado, InsertedOn, UpdatedOn) "
                            "VALUES ('%1', '%2', %3, %4, '%2', '%2')")
                 .arg(QLatin1String(id), fecha)
                 .arg(pv)
                 .arg(QLatin1String(informado)));
    Ejecutar(QStringLiteral("INSERT INTO VentasItems (id, idVenta, InsertedOn, UpdatedOn) VALUES ('i-%1', '%1', '%2', '%2')")
                 .arg(QLatin1String(id), fecha));
  };
  venta("caea-10", Iso(3, 10, 23, 59, 59), 7, "NULL");
  venta("caea-11", Iso(3, 11, 0, 0, 0), 7, "NULL");
  venta("caea-informada", Iso(3, 1), 7, "'2025-03-02T00:00:00.000Z'");
  venta("sin-caea", Iso(3, 1), 0, "NULL");
  auto v = AbrirBorrarDatos();
  ASSERT_TRUE(v);
  // The picker starts a week before today: 10 March.
  ASSERT_EQ(v->dtpHasta->date(), QDate(2025, 3, 10));
  v->chkTodasLasVentasPendientes->setChecked(true);
  ASSERT_NO_FATAL_FAILURE(Borrar(*v, QStringLiteral("CONFIRMO")));
  EXPECT_EQ(Estado("Ventas", "caea-10"), "borrada");
  EXPECT_EQ(Estado("VentasItems", "i-caea-10"), "borrada");
  for (const char* id : {"caea-11", "caea-informada", "sin-caea"}) {
    EXPECT_EQ(Estado("Ventas", id), "viva") << id;
    EXPECT_EQ(Estado("VentasItems", QStringLiteral("i-") + id), "viva") << id;
  }
}

TEST_F(MantenimientoDemo, UnaTablaQueFallaNoDetieneLaSiguiente) {
  for (const char* t : {"ComprasItems", "Compras", "MovStockItems", "MovStock"}) Fila(t, "p", true);
  auto v = AbrirBorrarDatos();
  ASSERT_TRUE(v);
  v->chkTodasLasCompras->setChecked(true);
  v->chkTodosLosComprobantesDeStock->setChecked(true);
  // Each table is a soft delete then a purge: the third write is the purchases' soft delete.
  PruebasSQL::ArmarFalloEscritura(3);
  ASSERT_NO_FATAL_FAILURE(Borrar(*v, QStringLiteral("CONFIRMO")));
  PruebasSQL::DesarmarFalloEscritura();
  EXPECT_EQ(Estado("ComprasItems", "p"), "borrada");
  EXPECT_EQ(Estado("Compras", "p"), "viva");
  EXPECT_EQ(Estado("MovStockItems", "p"), "borrada");
  EXPECT_EQ(Estado("MovStock", "p"), "borrada");
  EXPECT_EQ(Avisos(kLimpiado), 1);
}

TEST_F(MantenimientoDemo, ConfiguracionSolaBorraLosArchivosYLosRespaldos) {
  RealmEmpresa = QStringLiteral("Demo");
  const QStringList cinco = {"config.json", "notif.json", "demo_pp.json", "demo_mesas.json", "demo_asignarmesas.json"};
  QStringList todos = cinco;
  todos << "config_backup.json" << "config.back1" << "config.back5";
  for (const QString& f : todos) {
    QFile a(CarpetaDatos() + f);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("{}");
  }
  Fila("Ventas", "p", true);
  auto v = AbrirBorrarDatos();
  ASSERT_TRUE(v);
  v->chkConfiguracion->setChecked(true);
  ASSERT_NO_FATAL_FAILURE(Borrar(*v, QStringLiteral("CONFIRMO")));
  for (const QString& f : todos) EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + f)) << f.toStdString();
  // The database and the other accounts' files are untouched.
  EXPECT_EQ(Estado("Ventas", "p"), "viva");
  EXPECT_TRUE(QFileInfo::exists(DataModule().ArchivoBaseDatos));
  EXPECT_EQ(Avisos(kLimpiado), 1);
  // A file that is not there is skipped: a second wipe runs the same and says the same.
  v->chkConfiguracion->setChecked(false);
  v->chkConfiguracion->setChecked(true);
  ASSERT_NO_FATAL_FAILURE(Borrar(*v, QStringLiteral("CONFIRMO")));
  EXPECT_EQ(Avisos(kLimpiado), 2);
}

TEST_F(MantenimientoDemo, LasMarcasCubrenLosDiasEnterosYLaSubidaLasEnvia) {
  // All sent; the range is 10 to 12 March.
  const struct {
    const char* id;
    QString insertada;
    bool marcada;
  } filas[] = {
      {"antes", Iso(3, 9, 23, 59, 59), false},  {"desde", Iso(3, 10, 0, 0, 0), true},
      {"medio", Iso(3, 11), true},               {"hasta", Iso(3, 12, 23, 59, 59), true},
      {"despues", Iso(3, 13, 0, 0, 0), false},
  };
  for (const auto& f : filas) {
    Fila("Ventas", f.id, true, f.insertada);
    Fila("Cajas", f.id, true, f.insertada);
  }
  std::unique_ptr<TfrmSincronismo> v(qobject_cast<TfrmSincronismo*>(CrearVentana(QStringLiteral("TfrmSincronismo"))));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->dtpDesde->date(), QDate(2025, 3, 17));
  EXPECT_EQ(v->dtpHasta->date(), QDate(2025, 3, 17));
  EXPECT_FALSE(v->actSincronizar->isEnabled());
  v->chkTodasLasVentas->setChecked(true);
  ASSERT_TRUE(v->actSincronizar->isEnabled());
  v->dtpDesde->setDate(QDate(2025, 3, 10));
  v->dtpHasta->setDate(QDate(2025, 3, 12));
  v->btnSincronizar->click();
  EXPECT_FALSE(v->actSincronizar->isEnabled());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto,
            QString::fromUtf8("Se marcaron los datos para sincronizar correctamente. A continuación haga una sincronización."));
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Informacion);
  QStringList marcadas;
  for (const auto& f : filas) {
    const bool pendiente = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT UpdatedOn IS NULL FROM Ventas WHERE id='%1'")
                                                        .arg(QLatin1String(f.id))).toInt() == 1;
    EXPECT_EQ(pendiente, f.marcada) << f.id;
    // The cash-box closings were not checked.
    EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT UpdatedOn IS NULL FROM Cajas WHERE id='%1'")
                                           .arg(QLatin1String(f.id))).toInt(), 0) << f.id;
    if (f.marcada) marcadas << QLatin1String(f.id);
  }

  // The next synchronisation's upload sends exactly the marked sales, on today's clock.
  reloj.reset();
  const int antes = int(Puts().size());
  ASSERT_TRUE(CargarTablaEnApi("Ventas"));
  const QStringList puts = Puts().mid(antes);
  EXPECT_EQ(puts.size(), marcadas.size()) << puts.join('\n').toStdString();
  for (const QString& p : puts) EXPECT_TRUE(p.startsWith("PUT /api/Ventas")) << p.toStdString();
  QString datos;
  ObtenerDatosDesdeApi(QStringLiteral("Ventas"), datos);
  for (const QString& id : marcadas) EXPECT_TRUE(datos.contains("\"" + id + "\"")) << id.toStdString();
  for (const char* id : {"antes", "despues"}) EXPECT_FALSE(datos.contains(QStringLiteral("\"%1\"").arg(QLatin1String(id)))) << id;
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Ventas WHERE UpdatedOn IS NULL").toInt(), 0);
}

TEST_F(MantenimientoDemo, CapturaBorrarDatos) {
  auto v = AbrirBorrarDatos();
  ASSERT_TRUE(v);
  v->chkTodasLasVentas->setChecked(true);
  v->chkTodosLosClientes->setChecked(true);
  v->adjustSize();
  EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("borrardatos"), v->size()));
}

namespace {

// The main window on the demo account as the program starts it, every installer in place.
class MantenimientoMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarGanchosPrograma();
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    InstalarGanchoTexto({});
    EntornoMainDemo::TearDown();
    TArchivoConfiguracion::RestablecerConfiguracionDescartadaDePrueba();
  }
};

}  // namespace

TEST_F(MantenimientoMain, ConfiguracionBorradaNoVuelveAlCerrarLaVentanaPrincipal) {
  ASSERT_TRUE(HayFabricaVentana("TfrmBorrarDatos"));
  ASSERT_TRUE(HayFabricaVentana("TfrmSincronismo"));
  // The store has its file and its copies, as after a few days of use.
  for (int i = 0; i < 6; ++i) {
    TArchivoConfiguracion a;
    ASSERT_TRUE(a.GuardarConfig());
  }
  {
    TArchivoConfiguracion a;
    a.CargarConfig();
  }
  QStringList archivos{ArchivoConfiguracionPrincipal(), ArchivoConfiguracionRespaldoSimple()};
  for (int i = 1; i <= 5; ++i) archivos << ArchivoConfiguracionCopia(i);
  for (const QString& f : archivos) ASSERT_TRUE(QFileInfo::exists(f)) << f.toStdString();

  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmBorrarDatos"), ventana.get()));
  auto* v = qobject_cast<TfrmBorrarDatos*>(w.get());
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Referencia, ventana.get());
  v->chkConfiguracion->setChecked(true);
  InstalarGanchoTexto([](const TSolicitudTexto&) { return std::optional<QString>(QStringLiteral("CONFIRMO")); });
  v->actBorrar->trigger();
  for (const QString& f : archivos) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();

  // Closing saves first: nothing is written back, so the next start asks as on a new computer.
  (void)ventana->FormCloseQuery();
  for (const QString& f : archivos) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
  EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + "config.temp.json"));
}
