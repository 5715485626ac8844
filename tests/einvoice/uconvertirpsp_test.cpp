// Converting a pending sale into an electronic invoice: the real closing engine and e-invoice
// thread against the fake authority in process, over pending sales charged as the till charges
// them (tests/support/conversion_prueba.h).
#include "tests/support/conversion_prueba.h"

#include "checkout/uimpresioncobro.h"
#include "data/globales_balanza.h"
#include "data/globales_impresion.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/variables_configuracion.h"

#include <QRegularExpression>

namespace {

const QString kEventual = QStringLiteral("No se puede convertir a Factura de Venta si elige un cliente eventual.");

class ConvertirPSP : public EntornoConversion {
protected:
  static bool EsCAE(const QString& Texto) {
    static const QRegularExpression catorce(QStringLiteral("^[0-9]{14}$"));
    return catorce.match(Texto).hasMatch();
  }
  bool EnLog(const QString& Fragmento) {
    for (const QString& l : Log().Textos())
      if (l.contains(Fragmento)) return true;
    return false;
  }
  // The main window's calls other than the information label's.
  QStringList LlamadasVentana() const {
    QStringList r;
    for (const QString& l : ventana->Llamadas())
      if (!l.startsWith(QStringLiteral("Informacion"))) r << l;
    return r;
  }
  // The e-invoice step as installed, with Despues run once it has authorised the document.
  void TrasLaAutorizacion(std::function<void()> Despues) {
    TPasosCobro pasos = PasosCobro();
    auto paso = pasos.VerificarYHacerFacturaElectronica;
    pasos.VerificarYHacerFacturaElectronica = [paso, Despues](TCobrarVenta& M) {
      paso(M);
      Despues();
    };
    InstalarPasosCobro(pasos);
  }
  QString Lanzado(const QString& IdVenta) {
    try {
      ConvertirPSPaFactura(IdVenta);
    } catch (const std::exception& e) {
      return MensajeDe(e);
    }
    return QString();
  }
};

TEST_F(ConvertirPSP, UnPSPSeVuelveFCBConElCAEDelFakeYConservaSuId) {
  // The amounts the authority takes for these lines when they are charged as an invoice.
  venta->Reiniciar();
  AgregarRenglon(QStringLiteral("100"));
  AgregarRenglon(QStringLiteral("200"));
  Pago(MedioPago::Efectivo, venta->TotalVenta.Abs().ADouble());
  ASSERT_TRUE(Cobrar());
  const auto cobrada = UltimoEnAfip();
  ASSERT_TRUE(cobrada);

  const QString id = CobrarPSP({QStringLiteral("100"), QStringLiteral("200")});
  ASSERT_EQ(Cabecera(id).value("idtipodoc").toString(), QStringLiteral("PSP"));
  Ejecutar(QStringLiteral("UPDATE Ventas SET updatedon = '2026-01-01T00:00:00.000Z' WHERE id = ") + QuotedStr(id));
  ElegirCliente(QStringLiteral("3"));  // the default customer is taken, whatever is on screen

  ASSERT_EQ(Lanzado(id), QString());

  const auto documento = UltimoEnAfip();
  ASSERT_TRUE(documento);
  const QVariantMap v = Cabecera(id);
  EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_EQ(v.value("idnumdoc").toLongLong(), documento->CbteNro);
  EXPECT_EQ(v.value("cae").toString(), documento->CodAutorizacion);
  EXPECT_TRUE(EsCAE(v.value("cae").toString()));
  EXPECT_EQ(v.value("caefchvto").toString(), documento->FchVto);
  EXPECT_EQ(v.value("idcliente").toString(), IdCliente(QStringLiteral("1")));
  EXPECT_TRUE(v.value("updatedon").isNull());
  EXPECT_EQ(NumerosItems(id), (QList<int>{int(documento->CbteNro), int(documento->CbteNro)}));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 2);
  // The authority holds what it holds for the same lines charged as an invoice.
  EXPECT_EQ(documento->CbteNro, cobrada->CbteNro + 1);
  EXPECT_EQ(std::make_tuple(documento->ImpTotal, documento->ImpNeto, documento->ImpIVA, documento->ImpTrib),
            std::make_tuple(cobrada->ImpTotal, cobrada->ImpNeto, cobrada->ImpIVA, cobrada->ImpTrib));
  EXPECT_EQ(DocumentosEnAfip(), 2);
  EXPECT_EQ(Solicitudes(), 2);
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_EQ(LlamadasVentana(), (QStringList{"LimpiarVenta", "LimpiarForm"}));
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();

  // A second conversion of the same sale finds an invoice, and leaves it as it is.
  ventana->Olvidar();
  ASSERT_EQ(Lanzado(id), QString());
  EXPECT_EQ(Cabecera(id), v);
  EXPECT_EQ(Solicitudes(), 2);
  EXPECT_TRUE(ventana->Llamadas().isEmpty());
}

TEST_F(ConvertirPSP, ConElSelectorElClienteElegidoDaLaFCAYLaEtiquetaLoDice) {
  const QString id = CobrarPSP();
  PreguntarCliente = true;
  ventana->AlSeleccionar = [this](const QString&) {
    ElegirCliente(QStringLiteral("3"));
    return 1;
  };
  ASSERT_EQ(Lanzado(id), QString());
  const QVariantMap v = Cabecera(id);
  EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("FCA"));
  EXPECT_EQ(v.value("idcliente").toString(), IdCliente(QStringLiteral("3")));
  EXPECT_TRUE(EsCAE(v.value("cae").toString()));
  EXPECT_EQ(UltimoEnAfip(1)->DocNro, 30712345671);
  const QStringList llamadas = ventana->Llamadas();
  ASSERT_FALSE(llamadas.isEmpty());
  EXPECT_EQ(llamadas.first(), QStringLiteral("SeleccionarCliente Cliente para PSP-3-1"));
  EXPECT_EQ(llamadas.value(1), QStringLiteral("Informacion Convirtiendo PSP"));
  // The label is cleared before the sale is.
  EXPECT_EQ(llamadas.mid(llamadas.size() - 3),
            (QStringList{"Informacion ", "LimpiarVenta", "LimpiarForm"}));
}

TEST_F(ConvertirPSP, NadaSeConvierteSinVentanaConOtroDocumentoSinClienteOConUnEventual) {
  Ejecutar(QStringLiteral("UPDATE Clientes SET scondicioniva = 'Eventual' WHERE scodcliente = '2'"));
  CargarTablaEnMemoria(QStringLiteral("Clientes"), Clientes);
  ElegirCliente(QStringLiteral("1"));
  const QString id = CobrarPSP();
  const QVariantMap antes = Cabecera(id);

  // No main window: the log says why.
  InstalarVentanaPrincipalFE(nullptr);
  EXPECT_EQ(Lanzado(id), QString());
  EXPECT_TRUE(EnLog(QStringLiteral("ConvertirPSPaFactura: no hay ventana principal")));
  InstalarVentanaPrincipalFE(ventana);

  // A cancelled picker, and an eventual customer picked.
  PreguntarCliente = true;
  EXPECT_EQ(Lanzado(id), QString());
  EXPECT_EQ(LlamadasVentana(), (QStringList{"SeleccionarCliente Cliente para PSP-3-1", "LimpiarVenta", "LimpiarForm"}));
  ventana->AlSeleccionar = [this](const QString&) {
    ElegirCliente(QStringLiteral("2"));
    return 1;
  };
  EXPECT_EQ(Lanzado(id), QString());
  EXPECT_EQ(Textos(), QStringList{kEventual});
  EXPECT_EQ(Cabecera(id), antes);
  EXPECT_EQ(PeticionesAfip(), 0);

  // An invoice is no pending sale.
  Ejecutar(QStringLiteral("UPDATE Ventas SET idtipodoc = 'FCB' WHERE id = ") + QuotedStr(id));
  const QVariantMap factura = Cabecera(id);
  ventana->Olvidar();
  EXPECT_EQ(Lanzado(id), QString());
  EXPECT_EQ(Cabecera(id), factura);
  EXPECT_TRUE(ventana->Llamadas().isEmpty());
  EXPECT_EQ(PeticionesAfip(), 0);
}

TEST_F(ConvertirPSP, UnErrorDeImpresionSeDescartaSoloEnUnPuntoDeFacturaElectronica) {
  const QString electronica = CobrarPSP();
  const QString ticket = CobrarPSP();
  const auto guardados = std::make_tuple(UsarImpresoraPOS, TipoImpresion, CantidadDeCopias, ProtocoloImpresoraPOS);
  UsarImpresoraPOS = true;
  TipoImpresion = 1;
  CantidadDeCopias = 1;
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  // Another document holds the printer once the authority answered.
  TrasLaAutorizacion([] { ImpresionEnCurso = true; });
  EXPECT_EQ(Lanzado(electronica), QString());
  EXPECT_EQ(Cabecera(electronica).value("idtipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_TRUE(EsCAE(Cabecera(electronica).value("cae").toString()));
  EXPECT_TRUE(EnLog(QStringLiteral("ConvertirPSPaFactura: no se imprimió la venta ") + electronica));

  // A ticket point of sale: the document is stored, and the failure reaches the caller.
  ImpresionEnCurso = false;
  iTipo = 1;
  EXPECT_EQ(Lanzado(ticket), kYaSeEstaImprimiendo);
  EXPECT_EQ(Cabecera(ticket).value("idtipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_TRUE(Cabecera(ticket).value("cae").isNull());
  std::tie(UsarImpresoraPOS, TipoImpresion, CantidadDeCopias, ProtocoloImpresoraPOS) = guardados;
}

TEST_F(ConvertirPSP, SinARCAFallaSinCAEAYSinPSPNuevo) {
  const QString id = CobrarPSP();
  const QVariantMap antes = Cabecera(id);
  // A fortnight's CAEA is at hand, and still not taken.
  ASSERT_EQ(CAEADelFake().size(), 14);
  afip->Afip().Detener();
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
  const QString error = Lanzado(id);
  EXPECT_TRUE(error.startsWith(QStringLiteral("Error de Factura Electrónica. ARCA no responde."))) << error.toStdString();
  EXPECT_EQ(Cabecera(id), antes);
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_EQ(LlamadasVentana(), (QStringList{"LimpiarVenta", "LimpiarForm"}));
}

TEST_F(ConvertirPSP, UnNCPSeConvierteEnNotaDeCreditoAunqueLaVentanaEsteEnVenta) {
  const QString id = CobrarPSP({QStringLiteral("100")}, 1);
  ASSERT_EQ(Cabecera(id).value("idtipodoc").toString(), QStringLiteral("NCP"));
  TipoOperacion = 0;
  ASSERT_EQ(Lanzado(id), QString());
  EXPECT_EQ(Cabecera(id).value("idtipodoc").toString(), QStringLiteral("NCB"));
  EXPECT_EQ(DocumentosEnAfip(kTipoNCB), 1);
  EXPECT_EQ(DocumentosEnAfip(kTipoFCB), 0);
}

// The rows rewritten after the authority issued the document: the n-th statement failing leaves
// the sale pending, the text names the document, and the next conversion carries that document
// without asking for another.
TEST_F(ConvertirPSP, UnGuardadoFallidoDejaElPSPYElReintentoTomaElMismoCAE) {
  int armar = 0;
  TrasLaAutorizacion([&armar] {
    if (armar > 0) PruebasSQL::ArmarFalloEscritura(armar);
  });
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("sentencia fallida " + std::to_string(n));
    const QString id = CobrarPSP();
    const QVariantMap antes = Cabecera(id);
    const QList<int> items = NumerosItems(id);
    const int documentos = DocumentosEnAfip();
    armar = n;
    const QString error = Lanzado(id);
    armar = 0;
    PruebasSQL::DesarmarFalloEscritura();
    const auto emitido = UltimoEnAfip();
    ASSERT_TRUE(emitido);
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo guardar la venta convertida (FCB-3-%1, CAE %2): ")
                                     .arg(emitido->CbteNro)
                                     .arg(emitido->CodAutorizacion)))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(PruebasSQL::kFalloEscrituraProvocado))) << error.toStdString();
    EXPECT_EQ(Cabecera(id), antes);
    EXPECT_EQ(NumerosItems(id), items);
    EXPECT_TRUE(EnLog(QStringLiteral("No se pudo guardar la venta convertida (FCB-3-")));

    const int solicitudes = Solicitudes();
    Log().Limpiar();
    EXPECT_EQ(Lanzado(id), QString());
    EXPECT_EQ(Solicitudes(), solicitudes);
    EXPECT_TRUE(EnLog(QStringLiteral("FE Reutilizando la autorización de esta venta: FCB 3 ") +
                      QString::number(emitido->CbteNro)));
    const QVariantMap v = Cabecera(id);
    EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("FCB"));
    EXPECT_EQ(v.value("cae").toString(), emitido->CodAutorizacion);
    EXPECT_EQ(v.value("idnumdoc").toLongLong(), emitido->CbteNro);
    EXPECT_EQ(DocumentosEnAfip(), documentos + 1);
  }
}

}  // namespace
