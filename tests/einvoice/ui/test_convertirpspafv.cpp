// The pending-invoicing window offscreen over seeded databases and the fake authority: the list
// of each kind on both shapes of Ventas, the counters and buttons of an empty list, the row
// drawing and the detail, "Informar uno" on the oldest CAEA sale and on the selected PSP, a voided
// row refused, a conversion error shown after the list is reloaded, the ten rows without the
// permission, the search, "Informar Todo" with the CbteFch question, and the "Registro" tab.
#include "einvoice/ui/uconvertirpspafv.h"

#include "data/globales_fiscal.h"
#include "einvoice/ui/uinstalarventanasfe.h"
#include "einvoice/uconvertirpsp.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/uventanas.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/pendientes_fe_prueba.h"
#include "tests/support/textos_gtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>

namespace {

class VentanaPendientesFE : public EntornoPendientesFE {
protected:
  void SetUp() override {
    EntornoPendientesFE::SetUp();
    if (HasFatalFailure()) return;
    // A window the code under test would run modally is answered "cancel", never waited on.
    modales.Responder([](QDialog&) { return int(mrCancel); });
  }

  static QStringList Ids(TfrmConvertirPSPaFV& v) {
    QStringList ids;
    for (int f = 0; f < v.sqlqyVentas.RecordCount(); ++f) ids << v.dbgVentas->ValorEnFila(f, QStringLiteral("id")).toString();
    return ids;
  }
  static void Mostrar(TfrmConvertirPSPaFV& v, TPendientesFE Tipo) {
    v.cbVentasPendientes->setCurrentIndex(int(Tipo));
    v.btnMostrarVentasClick();
  }
  // The style a list row is drawn with, selected or not.
  static QStyleOptionViewItem Estilo(TfrmConvertirPSPaFV& v, int Fila, bool Seleccionada) {
    QStyleOptionViewItem o;
    o.font = v.dbgVentas->font();
    o.palette = v.dbgVentas->palette();
    if (Seleccionada) o.state |= QStyle::State_Selected;
    v.dbgVentasPrepareCanvas(v.dbgVentas->model()->index(Fila, 0), o);
    return o;
  }
  QStringList Textos() const {
    QStringList t;
    for (const TSolicitudMensaje& m : mensajes) t << m.Texto;
    return t;
  }
  int Detenciones() const { return int(ventana->Llamadas().count(QStringLiteral("DetenerInformarCAEA"))); }
  int Informes() const { return afip->Afip().Peticiones(QStringLiteral("FECAEARegInformativo")); }

  TModalesPrueba modales;
};

// No sales at all, on both shapes: -1 % with a count of 0, both buttons off, and every "Mostrar"
// stops the background informer first.
TEST_F(VentanaPendientesFE, SinVentasContadoresEnMenosUnoYBotonesApagados) {
  for (const bool conCAEA : {true, false}) {
    SCOPED_TRACE(conCAEA ? "con columnas CAEA" : "sin columnas CAEA");
    if (!conCAEA) QuitarColumnasCAEA();
    TfrmConvertirPSPaFV v;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Facturacion de pendientes"));
    EXPECT_EQ(v.Header->Texto(), QStringLiteral("FACTURACIÓN DE PENDIENTES"));
    EXPECT_EQ(v.ConCAEA(), conCAEA);
    const int antes = Detenciones();
    for (TPendientesFE t : {TPendientesFE::CAEAPorInformar, TPendientesFE::PSPPorFacturar}) {
      Mostrar(v, t);
      EXPECT_TRUE(v.sqlqyVentas.IsEmpty());
      EXPECT_FALSE(v.btnConvertirPSPaFV->isEnabled());
      EXPECT_FALSE(v.btnConvertirTodoPSPaFV->isEnabled());
      EXPECT_TRUE(v.gbFiltroVentas->isEnabled());
    }
    EXPECT_EQ(Detenciones(), antes + 2);
    EXPECT_EQ(v.lblPorcentajeCAE->text(), QStringLiteral("Porcentaje CAE: -1% (0)"));
    EXPECT_EQ(v.lblPorcentajeCAEA->text(), QStringLiteral("Porcentaje CAEA informado: -1% (0)"));
    EXPECT_EQ(v.lblPorcentajeCAEASinInformar->text(), QStringLiteral("Porcentaje CAEA sin informar: -1% (0)"));
    EXPECT_EQ(v.lblTotalVentas->text(), QStringLiteral("N° Ventas: 0"));
    // "Informar Todo" over an empty list asks, then does nothing.
    v.btnConvertirTodoPSPaFVClick();
    EXPECT_EQ(Informes(), 0);
    EXPECT_FALSE(v.pgInformar->isVisibleTo(&v));
  }
}

// Each kind on both shapes of Ventas, the filter controls of "PSP por facturar" only, the rows'
// drawing, and the items and payments of the row the grid moves to.
TEST_F(VentanaPendientesFE, ListaDeCadaTipoDibujoYDetalle) {
  for (const bool conCAEA : {true, false}) {
    SCOPED_TRACE(conCAEA ? "con columnas CAEA" : "sin columnas CAEA");
    if (!conCAEA) {
      Ejecutar(QStringLiteral("DELETE FROM Ventas"));
      QuitarColumnasCAEA();
    }
    TVentaPendientePrueba psp;
    psp.Fecha = FechaPendiente(8);
    psp.Items = {{QStringLiteral("100"), 1, 10, 21}, {QStringLiteral("200"), 1, 100, 10.5}, {QStringLiteral("600"), 2, 15, 21}};
    const QString idPSP = Pendiente(psp);
    TVentaPendientePrueba anulada;
    anulada.Fecha = FechaPendiente(9);
    anulada.Anulada = true;
    const QString idAnulada = Pendiente(anulada);
    TVentaPendientePrueba ncp;
    ncp.TipoDoc = QStringLiteral("NCP");
    ncp.Fecha = FechaPendiente(10);
    const QString idNCP = Pendiente(ncp);
    QString idCAEA;
    if (conCAEA) {
      idCAEA = CAEAPendiente(QStringLiteral("31234567890123"), FechaPendiente(7));
      TVentaPendientePrueba informada;
      informada.TipoDoc = QStringLiteral("FCB");
      informada.PVCAEA = kPuntoVentaCAEA;
      informada.CAE = QStringLiteral("31234567890123");
      informada.CAEFchVto = QStringLiteral("20260315");
      informada.Informado = QStringLiteral("2026-03-10T14:00:00.000Z");
      Pendiente(informada);
    }
    ConCAE();

    TfrmConvertirPSPaFV v;
    Mostrar(v, TPendientesFE::CAEAPorInformar);
    EXPECT_EQ(Ids(v), conCAEA ? QStringList{idCAEA} : QStringList());
    EXPECT_EQ(v.btnConvertirPSPaFV->isEnabled(), conCAEA);
    for (QWidget* w : std::initializer_list<QWidget*>{v.chkFiltroDeFecha, v.deVentasDesde, v.deVentasHasta, v.edtBuscarVenta})
      EXPECT_FALSE(w->isVisibleTo(&v)) << w->objectName().toStdString();
    if (conCAEA) {
      EXPECT_EQ(Estilo(v, 0, false).palette.color(QPalette::Text), QColor(Qt::red));  // a pending CAEA sale
      EXPECT_EQ(v.lblPorcentajeCAEASinInformar->text(), QStringLiteral("Porcentaje CAEA sin informar: 33% (1)"));
    }

    Mostrar(v, TPendientesFE::PSPPorFacturar);
    for (QWidget* w : std::initializer_list<QWidget*>{v.chkFiltroDeFecha, v.deVentasDesde, v.deVentasHasta, v.edtBuscarVenta})
      EXPECT_TRUE(w->isVisibleTo(&v)) << w->objectName().toStdString();
    EXPECT_EQ(Ids(v), conCAEA ? (QStringList{idPSP, idAnulada}) : (QStringList{idPSP, idAnulada, idNCP}));
    ASSERT_GE(v.sqlqyVentas.RecordCount(), 2);
    const QStyleOptionViewItem pendiente = Estilo(v, 0, false);
    EXPECT_EQ(pendiente.palette.color(QPalette::Text), QColor(Qt::red));
    EXPECT_FALSE(pendiente.font.strikeOut());
    EXPECT_TRUE(Estilo(v, 1, false).font.strikeOut());
    const QStyleOptionViewItem elegida = Estilo(v, 1, true);
    EXPECT_FALSE(elegida.font.strikeOut());
    EXPECT_EQ(elegida.palette.color(QPalette::Highlight), ObtenerTema().ColorSeleccion);

    // The detail follows the grid's row: the first sale's three items and its payment, then the next.
    EXPECT_EQ(v.sqlqyVentasItems.RecordCount(), 3);
    EXPECT_EQ(v.dbgVentasItems->ValorEnFila(1, QStringLiteral("sProducto")).toString(), QStringLiteral("YERBA 1KG"));
    EXPECT_EQ(v.sqlqyDetallePagos.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(v.dbgDetallePagos->ValorEnFila(0, QStringLiteral("rImporte")).toDouble(), 140);
    v.dbgVentas->selectRow(1);
    EXPECT_EQ(v.sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), idAnulada);
    EXPECT_EQ(v.sqlqyVentasItems.RecordCount(), 2);
  }
}

// "Informar uno" on "CAEA por Informar" informs the oldest pending sale, whatever row is selected;
// the list then holds the rest.
TEST_F(VentanaPendientesFE, InformarUnoCAEAInformaLaMasAntigua) {
  const QString caea = CAEADelFake();
  ASSERT_EQ(caea.size(), 14);
  const QString vieja = CAEAPendiente(caea, FechaPendiente(8), 11);
  const QString nueva = CAEAPendiente(caea, FechaPendiente(9), 12);
  TfrmConvertirPSPaFV v;
  Mostrar(v, TPendientesFE::CAEAPorInformar);
  ASSERT_EQ(Ids(v), (QStringList{vieja, nueva}));
  v.dbgVentas->selectRow(1);
  ASSERT_EQ(v.sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), nueva);
  // On an electronic-invoice point of sale the newer one has an older sibling pending.
  EXPECT_TRUE(v.ExisteCAEASinInformar());
  EXPECT_TRUE(m_canal[2]->Contiene(QStringLiteral("CAEA SIN INFORMAR ANTERIORES:")));  // the report log

  v.btnConvertirPSPaFVClick();
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Informes(), 1);
  EXPECT_FALSE(DeVenta(vieja, QStringLiteral("fcaeainformado")).isNull());
  EXPECT_TRUE(DeVenta(nueva, QStringLiteral("fcaeainformado")).isNull());
  EXPECT_EQ(DeVenta(vieja, QStringLiteral("idnumdoc")).toLongLong(), 1);  // the fake's first
  EXPECT_EQ(Ids(v), QStringList{nueva});
  EXPECT_TRUE(v.gbFiltroVentas->isEnabled());
  // Not on an electronic-invoice point of sale: no earlier sibling is looked for.
  const QString tercera = CAEAPendiente(caea, FechaPendiente(10), 13);
  Mostrar(v, TPendientesFE::CAEAPorInformar);
  v.dbgVentas->selectRow(1);
  ASSERT_EQ(v.sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), tercera);
  EXPECT_TRUE(v.ExisteCAEASinInformar());
  iTipo = 1;
  EXPECT_FALSE(v.ExisteCAEASinInformar());
  iTipo = 3;
}

// "Informar uno" on "PSP por facturar" converts the selected row; with "Preguntar Cliente" the
// picker comes first and a cancelled picker converts nothing.
TEST_F(VentanaPendientesFE, InformarUnoConvierteLaPSPElegida) {
  TVentaPendientePrueba v1;
  v1.Fecha = FechaPendiente(8);
  const QString primera = Pendiente(v1);
  v1.Fecha = FechaPendiente(9);
  const QString segunda = Pendiente(v1);
  TfrmConvertirPSPaFV v;
  v.chkPreguntarCliente->setChecked(true);
  EXPECT_TRUE(PreguntarCliente.load());
  Mostrar(v, TPendientesFE::PSPPorFacturar);
  v.dbgVentas->selectRow(1);
  v.btnConvertirPSPaFVClick();
  EXPECT_TRUE(ventana->Llamadas().contains(QStringLiteral("SeleccionarCliente Cliente para PSP-3-2")))
      << ventana->Llamadas().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Solicitudes(), 0);
  EXPECT_EQ(Ids(v), (QStringList{primera, segunda}));

  v.chkPreguntarCliente->setChecked(false);
  EXPECT_FALSE(PreguntarCliente.load());
  v.dbgVentas->selectRow(1);
  v.btnConvertirPSPaFVClick();
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Solicitudes(), 1);
  EXPECT_EQ(DeVenta(segunda, QStringLiteral("idtipodoc")).toString(), QStringLiteral("FCB"));
  EXPECT_EQ(DeVenta(segunda, QStringLiteral("cae")).toString().size(), 14);
  EXPECT_EQ(DeVenta(primera, QStringLiteral("idtipodoc")).toString(), QStringLiteral("PSP"));
  EXPECT_EQ(Ids(v), QStringList{primera});
}

// A voided row is refused; a conversion error is shown once the list is reloaded and the filter
// is back.
TEST_F(VentanaPendientesFE, AnuladaRechazadaYErrorDeConversion) {
  TVentaPendientePrueba anulada;
  anulada.Anulada = true;
  anulada.Fecha = FechaPendiente(8);
  const QString idAnulada = Pendiente(anulada);
  TVentaPendientePrueba psp;
  psp.Fecha = FechaPendiente(9);
  const QString idPSP = Pendiente(psp);
  TfrmConvertirPSPaFV v;
  Mostrar(v, TPendientesFE::PSPPorFacturar);
  v.btnConvertirPSPaFVClick();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se pueden convertir las ventas anuladas."));
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_EQ(Solicitudes(), 0);
  EXPECT_EQ(DeVenta(idAnulada, QStringLiteral("idtipodoc")).toString(), QStringLiteral("PSP"));

  // The authority cannot be reached: the conversion raises, nothing changes, and the window is usable.
  mensajes.clear();
  afip->Afip().Detener();
  v.dbgVentas->selectRow(1);
  v.btnConvertirPSPaFVClick();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_FALSE(mensajes[0].Texto.isEmpty());
  EXPECT_EQ(DeVenta(idPSP, QStringLiteral("idtipodoc")).toString(), QStringLiteral("PSP"));
  EXPECT_TRUE(DeVenta(idPSP, QStringLiteral("cae")).toString().isEmpty());
  EXPECT_EQ(Ids(v), (QStringList{idAnulada, idPSP}));
  EXPECT_TRUE(v.gbFiltroVentas->isEnabled());
  EXPECT_TRUE(v.btnConvertirPSPaFV->isEnabled());
}

// Without "actVerVentas" the list shows the first ten sales, and neither the kind nor the
// search applies.
TEST_F(VentanaPendientesFE, SinPermisoDiezFilasSinFiltro) {
  for (int i = 0; i < 12; ++i) {
    TVentaPendientePrueba v;
    v.TipoDoc = i % 2 ? QStringLiteral("FCB") : QStringLiteral("PSP");
    v.Fecha = FechaPendiente(i);
    Pendiente(v);
  }
  NegarPermiso(QStringLiteral("actVerVentas"));
  TfrmConvertirPSPaFV v;
  Mostrar(v, TPendientesFE::CAEAPorInformar);
  EXPECT_EQ(v.sqlqyVentas.RecordCount(), 10);
  Mostrar(v, TPendientesFE::PSPPorFacturar);
  v.edtBuscarVenta->Edit->setText(QStringLiteral("NADIE"));
  EXPECT_EQ(v.sqlqyVentas.RecordCount(), 10);
}

// The search follows the clicked title, is matched literally, and keeps the caret at the end.
TEST_F(VentanaPendientesFE, BusquedaPorTituloYLiteral) {
  Ejecutar(QStringLiteral("UPDATE Clientes SET srazonsocial='O''HARA 100%_A' WHERE scodcliente='2'"));
  Ejecutar(QStringLiteral("UPDATE Clientes SET srazonsocial='OHARA 100XYA' WHERE scodcliente='3'"));
  TVentaPendientePrueba p;
  p.CodigoCliente = QStringLiteral("2");
  p.Fecha = FechaPendiente(8);
  const QString ohara = Pendiente(p);
  p.CodigoCliente = QStringLiteral("3");
  p.Fecha = FechaPendiente(9);
  const QString otra = Pendiente(p);
  TfrmConvertirPSPaFV v;
  Mostrar(v, TPendientesFE::PSPPorFacturar);
  QLineEdit* e = v.edtBuscarVenta->Edit;
  e->setText(QStringLiteral("'"));
  EXPECT_EQ(Ids(v), QStringList{ohara});
  e->setText(QStringLiteral("100%_"));
  EXPECT_EQ(Ids(v), QStringList{ohara});
  EXPECT_EQ(e->cursorPosition(), 5);
  e->clear();
  EXPECT_EQ(Ids(v), (QStringList{ohara, otra}));

  int comprobante = -1;
  for (int i = 0; i < v.dbgVentas->CantidadColumnas(); ++i)
    if (v.dbgVentas->ColumnaVisible(i)->Campo == QLatin1String("Comprobante")) comprobante = i;
  ASSERT_GE(comprobante, 0);
  v.dbgVentasTitleClick(comprobante);
  EXPECT_EQ(v.ColumnaBusqueda, QStringLiteral("Comprobante"));
  EXPECT_EQ(v.edtBuscarVenta->Titulo->text(), QStringLiteral("Comprobante"));
  e->setText(QStringLiteral("-00000002"));
  EXPECT_EQ(Ids(v), QStringList{otra});
}

// "Informar Todo": each sale is tried three times; the CbteFch refusal asks with its own text,
// Yes marks the sale informed with the fixed date and goes on, No stops the run.
TEST_F(VentanaPendientesFE, InformarTodoPreguntaPorCbteFch) {
  const QString caea = CAEADelFake();
  ASSERT_EQ(caea.size(), 14);
  // The authority already holds a later document of the CAEA point of sale.
  TComprobanteAfip k;
  k.Cuit = CUITEmpresaNumero();
  k.PtoVta = kPuntoVentaCAEA;
  k.CbteTipo = kTipoFCB;
  k.CbteNro = 5;
  k.CbteFch = QStringLiteral("20260312");
  k.CodAutorizacion = caea;
  k.EmisionTipo = QStringLiteral("CAEA");
  afip->Afip().AgregarComprobante(k);
  const QString a = CAEAPendiente(caea, FechaPendiente(8));
  const QString b = CAEAPendiente(caea, FechaPendiente(9));
  const QString c = CAEAPendiente(caea, FechaPendiente(10));
  TfrmConvertirPSPaFV v;
  Mostrar(v, TPendientesFE::CAEAPorInformar);
  ASSERT_EQ(v.sqlqyVentas.RecordCount(), 3);

  // Cancelled at the first question: nothing is sent.
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Cancelar; };
  v.btnConvertirTodoPSPaFVClick();
  EXPECT_EQ(Informes(), 0);

  mensajes.clear();
  std::vector<TBoton> respuestas = {TBoton::Ok, TBoton::Si, TBoton::No};
  respuesta = [&respuestas](const TSolicitudMensaje&) {
    const TBoton b = respuestas.empty() ? TBoton::No : respuestas.front();
    if (!respuestas.empty()) respuestas.erase(respuestas.begin());
    return b;
  };
  v.btnConvertirTodoPSPaFVClick();
  ASSERT_EQ(mensajes.size(), 3u) << Textos().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Confirmacion);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("¿Informar todos los documentos?")));
  for (int i : {1, 2}) {
    EXPECT_EQ(mensajes[i].Titulo, QStringLiteral("Error"));
    EXPECT_EQ(mensajes[i].Botones, TJuegoBotones::SiNo);
    EXPECT_TRUE(mensajes[i].Texto.contains(QStringLiteral("NO SE PUEDE INFORMAR a la AFIP debido a que hay un documento más nuevo")))
        << mensajes[i].Texto.toStdString();
  }
  EXPECT_TRUE(mensajes[1].Texto.startsWith(QStringLiteral("El comprobante FCB - 7 - 1 por un importe de $35.00 ")))
      << mensajes[1].Texto.toStdString();
  EXPECT_EQ(Informes(), 6);  // three tries of each of two sales
  EXPECT_EQ(DeVenta(a, QStringLiteral("fcaeainformado")).toString(), QStringLiteral("2000-01-01T03:00:00.000Z"));
  EXPECT_TRUE(DeVenta(b, QStringLiteral("fcaeainformado")).isNull());
  EXPECT_TRUE(DeVenta(c, QStringLiteral("fcaeainformado")).isNull());
  EXPECT_EQ(v.Header->Texto(), QStringLiteral("FACTURACION PENDIENTES"));
  EXPECT_FALSE(v.pgInformar->isVisibleTo(&v));
  EXPECT_TRUE(v.dbgVentas->isEnabled());
  EXPECT_EQ(Ids(v), (QStringList{b, c}));
}

// "Registro" shows today's report log, and "Recargar" reads it again.
TEST_F(VentanaPendientesFE, RegistroMuestraElArchivoDeHoy) {
  QDir().mkpath(CarpetaLog());
  auto escribir = [](const QDate& Dia, const QByteArray& Texto) {
    QFile f(ArchivoRegistroInformes(Dia));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Texto);
  };
  const QDate hoy = Ahora().date();
  QFile::remove(ArchivoRegistroInformes(hoy));
  escribir(hoy.addDays(-1), "ayer");
  EXPECT_TRUE(ArchivoRegistroInformes(hoy).endsWith(QStringLiteral("/informes-") + hoy.toString(QStringLiteral("yyyyMMdd")) +
                                                    QStringLiteral(".log")));
  TfrmConvertirPSPaFV v;
  v.pcPestanias->setCurrentWidget(v.tsRegistro);
  EXPECT_TRUE(v.mRegistro->toPlainText().isEmpty());
  escribir(hoy, "FE CAEA informado\n");
  v.pcPestanias->setCurrentWidget(v.tsInformar);
  v.pcPestanias->setCurrentWidget(v.tsRegistro);
  EXPECT_EQ(v.mRegistro->toPlainText(), QStringLiteral("FE CAEA informado\n"));
  escribir(hoy, "FE CAEA informado\notra linea\n");
  v.btnRecargarRegistro->click();
  EXPECT_EQ(v.mRegistro->toPlainText(), QStringLiteral("FE CAEA informado\notra linea\n"));
}

// The factory serves the command, and the footer's one button closes the window.
TEST_F(VentanaPendientesFE, FabricaYPie) {
  InstalarVentanasFE();
  ASSERT_TRUE(HayFabricaVentana(QStringLiteral("TfrmConvertirPSPaFV")));
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmConvertirPSPaFV")));
  auto* v = qobject_cast<TfrmConvertirPSPaFV*>(w.get());
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->Footer->Guardar->isVisibleTo(v));
  EXPECT_FALSE(v->Footer->Eliminar->isVisibleTo(v));
  EXPECT_EQ(v->Footer->Cancelar->text(), QStringLiteral("OK"));
  v->Footer->Cancelar->click();
  EXPECT_EQ(v->result(), int(mrCancel));
  v->Action2Execute();
  EXPECT_EQ(v->result(), int(mrOk));
  InstalarFabricaVentana(QStringLiteral("TfrmConvertirPSPaFV"), {});
}

}  // namespace
