// The e-invoice review window offscreen over the review fixture's database and the fake authority:
// the empty list that finds no more errors, the question before correcting, the review with its
// progress and the list loaded again, the failed login, the export read back, and the start-up's
// factory and index hook.
#include "einvoice/ui/urevisarfe.h"

#include "data/ganchos_declarados.h"
#include "einvoice/ui/uinstalarventanasfe.h"
#include "einvoice/urevisionfe.h"
#include "kit/uelegirarchivo.h"
#include "kit/uventanas.h"
#include "kit/ugrillaconpie.h"
#include "tests/support/planillas_prueba.h"
#include "tests/support/revision_fe_prueba.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

namespace {

class RevisarFEVentana : public EntornoRevisionFE {
protected:
  void TearDown() override {
    InstalarElegirArchivo({});
    InstalarCreaIndicesRevisarFE({});
    EntornoRevisionFE::TearDown();
  }
  // A sale of that number and CAE; the authority approved it with its amount when asked.
  QString Venta(qint64 Numero, const char* CAE, bool Aprobada) {
    TVentaRevisionPrueba v;
    v.Numero = Numero;
    v.CAE = QLatin1String(CAE);
    const QString id = VentaRevision(v);
    if (Aprobada)
      Autorizado(6, Numero, QStringLiteral("750000000000") + QString::number(Numero), QStringLiteral("1210.50"), Ayer());
    return id;
  }
  std::unique_ptr<TfrmRevisarFE> Abrir() {
    auto v = std::make_unique<TfrmRevisarFE>();
    v->show();
    Procesar();
    return v;
  }
  const TSolicitudMensaje* Ultimo() const { return mensajes.empty() ? nullptr : &mensajes.back(); }
};

}  // namespace

TEST_F(RevisarFEVentana, SinFilasNoSeEncuentranMasErrores) {
  // Without the index hook the step is skipped and said so.
  auto v = Abrir();
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Revisar Factura Electrónica"));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("CreaIndices no está instalado")));
  EXPECT_EQ(v->sqlqyConsulta.RecordCount(), 0);
  EXPECT_EQ(v->btnAceptar->text(), QStringLiteral("Revisar"));
  EXPECT_EQ(v->btnExcel->text(), QStringLiteral("Excel"));
  EXPECT_EQ(v->btnCancelar->text(), QStringLiteral("Cancelar"));
  EXPECT_FALSE(v->pbProgress->isVisible());

  v->btnAceptar->click();
  ASSERT_NE(Ultimo(), nullptr);
  EXPECT_EQ(Ultimo()->Texto, QStringLiteral("No se encontraron mas errores."));
  EXPECT_EQ(Ultimo()->Tipo, TTipoMensaje::Informacion);
  EXPECT_EQ(v->result(), mrOk);
  EXPECT_EQ(Peticiones("loginCms") + Peticiones("FECompConsultar"), 0);

  // Cancelar closes with the cancel result; the installed hook makes sure of Ventas' indexes.
  QStringList tablas;
  InstalarCreaIndicesRevisarFE([&tablas](const QString& t) { tablas << t; });
  auto w = Abrir();
  EXPECT_EQ(tablas, QStringList{QStringLiteral("Ventas")});
  w->btnCancelar->click();
  EXPECT_EQ(w->result(), mrCancel);
}

TEST_F(RevisarFEVentana, CorregirPreguntaRevisaConProgresoYRecarga) {
  const QString adopta = Venta(60, "", true);        // listed twice: no CAE on an e-invoice point of sale
  const QString desconocida = Venta(61, "123", false);  // listed once: a CAE too short
  auto v = Abrir();
  ASSERT_EQ(v->sqlqyConsulta.RecordCount(), 3);
  EXPECT_EQ(v->btnAceptar->text(), QStringLiteral("Corregir"));
  EXPECT_EQ(v->dbgConsulta->ValorEnFila(0, QStringLiteral("idNumDoc")).toLongLong(), 61);

  // Cancelled at the question: nothing is asked of the authority.
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Cancelar; };
  v->btnAceptar->click();
  ASSERT_NE(Ultimo(), nullptr);
  EXPECT_EQ(Ultimo()->Texto, QStringLiteral("Se modificaran las facturas cambiandolas a CAE/CAEA. ¿Esta seguro?"));
  EXPECT_EQ(Ultimo()->Tipo, TTipoMensaje::Confirmacion);
  EXPECT_EQ(Ultimo()->Botones, TJuegoBotones::OkCancelar);
  EXPECT_EQ(Peticiones("FECompConsultar"), 0);
  EXPECT_TRUE(v->isVisible());

  // Confirmed: every row is asked, the bar counts them, the controls come back, the list is new.
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  const size_t antes = mensajes.size();
  v->btnAceptar->click();
  EXPECT_EQ(mensajes.size(), antes + 1) << mensajes.back().Texto.toStdString();
  EXPECT_EQ(Peticiones("FECompConsultar"), 3);
  EXPECT_TRUE(v->pbProgress->isVisible());
  EXPECT_EQ(v->pbProgress->maximum(), 3);
  EXPECT_EQ(v->pbProgress->value(), 3);
  for (QWidget* w : std::initializer_list<QWidget*>{v->dbgConsulta, v->btnExcel, v->btnAceptar, v->btnCancelar})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(DeVenta(adopta).value(QStringLiteral("cae")).toString(), QStringLiteral("75000000000060"));
  EXPECT_EQ(DeVenta(desconocida).value(QStringLiteral("idpvcaea")).toInt(), kPuntoVentaCAEA);
  EXPECT_EQ(DeVenta(desconocida).value(QStringLiteral("idnumdoc")).toLongLong(), 61);
  EXPECT_EQ(v->sqlqyConsulta.RecordCount(), 0);
  EXPECT_EQ(v->btnAceptar->text(), QStringLiteral("Revisar"));

  // And now there is nothing left.
  v->btnAceptar->click();
  EXPECT_EQ(Ultimo()->Texto, QStringLiteral("No se encontraron mas errores."));
  EXPECT_EQ(v->result(), mrOk);
}

TEST_F(RevisarFEVentana, SinConexionConAFIPNoCambiaNada) {
  const QString id = Venta(70, "", true);
  const QVariantMap antes = DeVenta(id);
  Ejecutar(QStringLiteral("UPDATE Puntosventa SET safipcrt = NULL"));
  auto v = Abrir();
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  v->btnAceptar->click();
  ASSERT_NE(Ultimo(), nullptr);
  EXPECT_EQ(Ultimo()->Texto, QStringLiteral("No se puede conectar con AFIP, intente de nuevo."));
  EXPECT_EQ(Ultimo()->Tipo, TTipoMensaje::Error);
  EXPECT_FALSE(v->pbProgress->isVisible());
  EXPECT_EQ(v->sqlqyConsulta.RecordCount(), 2);
  EXPECT_EQ(DeVenta(id), antes);
  EXPECT_EQ(Peticiones("FECompConsultar"), 0);
  EXPECT_TRUE(v->isVisible());
}

TEST_F(RevisarFEVentana, ExportaLasSieteColumnasAlArchivoElegido) {
  Venta(80, "", false);
  Venta(81, "123", false);
  auto v = Abrir();
  std::vector<TPedidoArchivo> pedidos;
  QString respuestaArchivo = Carpeta() + QStringLiteral("/revision");
  InstalarElegirArchivo([&](QWidget*, const TPedidoArchivo& p) {
    pedidos.push_back(p);
    return respuestaArchivo;
  });
  v->btnExcel->click();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Modo, TModoElegirArchivo::Guardar);
  EXPECT_EQ(pedidos[0].Filtros, FiltrosPlanilla());
  EXPECT_EQ(pedidos[0].ExtensionPorDefecto, QStringLiteral("xls"));

  // The name without extension is saved as Excel 97, the list's order kept.
  const std::vector<QStringList> filas = LeerPlanillaXls(Carpeta() + QStringLiteral("/revision.xls"));
  const std::vector<QStringList> esperadas = {
      {"idPV", "idTipoDoc", "idNumDoc", "CAE", "CAEFchVto", "idPVCAEA", "sRazonSocial"},
      {"3", "FCB", "81", "123", "", "0", "COMERCIAL SUR SA"},
      {"3", "FCB", "80", "", "", "0", "COMERCIAL SUR SA"},
      {"3", "FCB", "80", "", "", "0", "COMERCIAL SUR SA"},
  };
  ASSERT_EQ(filas.size(), esperadas.size());
  for (size_t i = 0; i < filas.size(); ++i) EXPECT_EQ(filas[i], esperadas[i]) << i;

  // No file chosen: nothing is written.
  const QStringList archivos = QDir(Carpeta()).entryList(QDir::Files);
  respuestaArchivo.clear();
  v->btnExcel->click();
  EXPECT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files), archivos);
}

TEST_F(RevisarFEVentana, LaFabricaYElGanchoDeIndicesDelArranque) {
  InstalarVentanasFE();
  ASSERT_TRUE(HayFabricaVentana(QStringLiteral("TfrmRevisarFE")));
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmRevisarFE")));
  EXPECT_NE(qobject_cast<TfrmRevisarFE*>(w.get()), nullptr);
  EXPECT_TRUE(GanchosRequeridosVacios().contains(QStringLiteral("CreaIndicesRevisarFE")));
  InstalarCreaIndicesRevisarFE([](const QString&) {});
  EXPECT_FALSE(GanchosRequeridosVacios().contains(QStringLiteral("CreaIndicesRevisarFE")));
}
