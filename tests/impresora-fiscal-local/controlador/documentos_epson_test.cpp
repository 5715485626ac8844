// The serial driver's documents on the Epson model printers of both generations, over the stand-in's
// pseudo-terminal: what the driver sends is executed by a strict document model, and the numbers
// it returns are the counters the model reports.
#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using M = TMarcaSimulada;

struct TEpsonSimulado {
  explicit TEpsonSimulado(bool segunda, const std::function<void(TEstadoModelo&)>& Cambio = {}) {
    TOpcionesSimulador o;
    o.Marca = segunda ? M::Epson2G : M::Epson;
    Simulador = std::make_unique<TSimuladorFiscal>(o);
    EXPECT_TRUE(Simulador->Iniciar()) << Simulador->Error().toStdString();
    if (Cambio) Simulador->CambiarModelo(Cambio);
    Driver = Controlador(segunda ? TLazCFMarca::cfMarcaEpson2daGen : TLazCFMarca::cfMarcaEpson, Simulador->Puerto());
    Driver->SetLogWindow(&Registro);
  }
  bool Init() {
    QString mensaje;
    const bool ok = Driver->Init(mensaje);
    EXPECT_TRUE(ok) << mensaje.toStdString() << "\n" << Registro.Lineas().join("\n").toStdString();
    return ok;
  }
  // The journal's names of the model's executed commands, in order, from entry Desde on.
  QStringList Ejecutados(size_t Desde = 0) const {
    QStringList r;
    const auto d = Simulador->Diario();
    for (size_t i = Desde; i < d.size(); ++i)
      if (d[i].Ejecutado || d[i].Nombre == "repeticion") r << d[i].Nombre;
    return r;
  }
  QStringList Rechazados() const {
    QStringList r;
    for (const TEntradaDiario& e : Simulador->Diario())
      if (!e.Ejecutado && e.Nombre != "repeticion") r << e.Nombre;
    return r;
  }
  std::unique_ptr<TSimuladorFiscal> Simulador;
  std::unique_ptr<TLazCFComponente> Driver;
  TLineasFiscalesEnMemoria Registro;
};

}  // namespace

// A document left open by an earlier session is reported by the status Init reads, and Init
// cancels it with the command of its kind: the model ends it cancelled and nothing stays open.
TEST(DocumentosEpsonControlador, InitCancelaElDocumentoDejadoAbierto) {
  struct Caso {
    const char* Nombre;
    bool Segunda;
    const char* Registro;  // first generation: the model
    const char* Tipo;      // the kind left open
  };
  const Caso casos[] = {
      {"TM-U220AF, factura", false, "PEL0012345", "factura"},
      {"TM-U220AF, tique", false, "PEL0012345", "tique"},
      {"TM-2000AF+, tique", false, "PEC0012345", "tique"},
      {"LX-300F, nota de credito", false, "PEG0012345", "nota-credito"},
      {"segunda generacion, tique", true, "", "tique"},
      {"segunda generacion, factura", true, "", "factura"},
      {"segunda generacion, nota de credito", true, "", "nota-credito"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TEpsonSimulado s(c.Segunda, [&c](TEstadoModelo& m) {
      if (*c.Registro) m.NroRegistro = c.Registro;
      m.Documento.Tipo = c.Tipo;
      m.Documento.Letra = m.Documento.Tipo == "tique" ? 0 : 'B';
      m.DocumentoAbierto = true;
    });
    s.Init();
    const TEstadoModelo m = s.Simulador->Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    ASSERT_EQ(m.Emitidos.size(), 1);
    EXPECT_TRUE(m.Emitidos[0].Cancelado);
    EXPECT_EQ(m.Emitidos[0].Tipo, c.Tipo);
    const QStringList hechos = s.Ejecutados();
    EXPECT_TRUE(hechos.contains("estado-documento")) << hechos.join(",").toStdString();
    EXPECT_EQ(hechos.count("cancelar"), 1) << hechos.join(",").toStdString();
    EXPECT_TRUE(s.Rechazados().isEmpty()) << s.Rechazados().join(",").toStdString();
    // A second start finds nothing open and cancels nothing, and the next document opens.
    const size_t antes = s.Simulador->Diario().size();
    s.Init();
    EXPECT_FALSE(s.Ejecutados(antes).contains("cancelar"));
    EXPECT_NO_THROW(s.Driver->Tic_Open());
    EXPECT_FALSE(s.Driver->Error()) << s.Driver->ErrorText().toStdString();
    EXPECT_EQ(s.Simulador->Modelo().Documento.Tipo, "tique");
  }
}

// With nothing open, the second generation's cancel sends only its status query.
TEST(DocumentosEpsonControlador, SinDocumentoAbiertoElCancelarSoloPreguntaElEstado) {
  TEpsonSimulado s(true);
  s.Init();
  const size_t antes = s.Simulador->Diario().size();
  EXPECT_EQ(s.Driver->AbortarComprobante(), 0);
  EXPECT_EQ(s.Ejecutados(antes), QStringList{"estado-documento"});
  EXPECT_TRUE(s.Rechazados().isEmpty());
}

// The reports: X counts, the Z report's number and amounts reach the record (the Epson amounts in
// cents), and the reprints are executed as the model has them.
TEST(DocumentosEpsonControlador, CierresYReimpresiones) {
  {
    TEpsonSimulado s(false);
    s.Init();
    s.Driver->CierreX();
    EXPECT_FALSE(s.Driver->Error()) << s.Driver->ErrorText().toStdString();
    TCierreZ z;
    s.Driver->CierreZ(z);
    EXPECT_FALSE(s.Driver->Error()) << s.Driver->ErrorText().toStdString();
    EXPECT_EQ(z.Valores[0], 12);
    EXPECT_EQ(z.Valores[1], 77);
    EXPECT_DOUBLE_EQ(z.Importes[0], 0);
    EXPECT_TRUE(s.Driver->ReImprimirCierreZ(12));
    EXPECT_FALSE(s.Driver->Error()) << s.Driver->ErrorText().toStdString();
    const TEstadoModelo m = s.Simulador->Modelo();
    EXPECT_EQ(m.CierresX, 1);
    EXPECT_EQ(m.UltimoCierreZ, 12);
    EXPECT_TRUE(s.Ejecutados().contains("reimprimir-cierre-z"));
    EXPECT_TRUE(s.Rechazados().isEmpty()) << s.Rechazados().join(",").toStdString();
  }
  {
    TEpsonSimulado s(true);
    s.Init();
    s.Driver->CierreX();
    TCierreZ z;
    s.Driver->CierreZ(z);
    EXPECT_FALSE(s.Driver->Error()) << s.Driver->ErrorText().toStdString();
    const size_t antes = s.Simulador->Diario().size();
    EXPECT_TRUE(s.Driver->ReImprimirComprobante(QStringLiteral("NCB"), 9));
    EXPECT_EQ(s.Ejecutados(antes), (QStringList{"reimprimir", "reimprimir-imprimir", "reimprimir-fin"}));
    EXPECT_TRUE(s.Driver->ReImprimirCierreZ(12));
    const TEstadoModelo m = s.Simulador->Modelo();
    EXPECT_EQ(m.CierresX, 1);
    EXPECT_EQ(m.UltimoCierreZ, 12);
    EXPECT_FALSE(m.Reimprimiendo);
    EXPECT_TRUE(s.Ejecutados().contains("reimprimir-cierre-z"));
    EXPECT_TRUE(s.Rechazados().isEmpty()) << s.Rechazados().join(",").toStdString();
  }
}

// A Z report asked while a document is open is refused by the printer: the answer carries no
// fields, so the record keeps its values and the driver's Error tells the caller; the model keeps
// its count.
TEST(DocumentosEpsonControlador, UnCierreZConDocumentoAbiertoSeRechaza) {
  TEpsonSimulado s(false);
  s.Init();
  s.Simulador->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = true; });
  TCierreZ z;
  z.Valores[0] = 5;
  s.Driver->CierreZ(z);
  EXPECT_TRUE(s.Driver->Error());
  EXPECT_TRUE(s.Driver->ErrorText().contains("Bit  5")) << s.Driver->ErrorText().toStdString();
  EXPECT_EQ(z.Valores[0], 5);
  EXPECT_EQ(s.Simulador->Modelo().UltimoCierreZ, 11);
  EXPECT_EQ(s.Rechazados(), QStringList{"cierre-z"});
}

namespace {

Currency Cur(double x) { return Currency::DesdeDouble(x); }

QStringList Tipos(const TDocumentoModelo& d) {
  QStringList r;
  for (const TRenglonModelo& x : d.Renglones) r << QString::fromLatin1(x.Tipo);
  return r;
}

}  // namespace

// A whole ticket on each generation: open, two items, a discount, two payments, close. The model
// ends with nothing open, the ticket counter one higher and the lines as the driver sent them; a
// fresh driver has no document letter yet, so both numbers it returns are 0, as the ticket's
// number query gives without asking. The first item's answer is lost: the driver sends the same
// frame again and the item is sold once.
TEST(DocumentosEpsonControlador, UnTiqueEntero) {
  for (bool segunda : {false, true}) {
    SCOPED_TRACE(segunda ? "segunda generacion" : "primera generacion");
    TEpsonSimulado s(segunda);
    ASSERT_TRUE(s.Init());
    const size_t inicio = s.Simulador->Diario().size();
    EXPECT_EQ(s.Driver->Tic_Open(), 0);
    TFalloRespuesta perdida;
    perdida.RespuestaPerdida = true;
    s.Simulador->ProgramarFallo(perdida);
    EXPECT_FALSE(s.Driver->TF_Item("GASEOSA 500", false, Cur(2), Cur(10.5), Cur(0), Cur(0), Cur(21), Cur(0)))
        << s.Driver->ErrorText().toStdString();
    EXPECT_FALSE(s.Driver->TF_Item("ALFAJOR", false, Cur(1), Cur(5), Cur(0), Cur(0), Cur(10.5), Cur(0)))
        << s.Driver->ErrorText().toStdString();
    s.Driver->Tic_Descuento(QStringLiteral("DESCUENTO GENERAL"), true, false, 1);
    EXPECT_FALSE(s.Driver->Error()) << s.Driver->ErrorText().toStdString();
    EXPECT_FALSE(s.Driver->Tic_Pago(QStringLiteral("EFECTIVO"), false, 10)) << s.Driver->ErrorText().toStdString();
    EXPECT_FALSE(s.Driver->Tic_Pago(QStringLiteral("TARJETA"), false, 15)) << s.Driver->ErrorText().toStdString();
    EXPECT_EQ(s.Driver->Tic_Close({}, {}, "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR"), 0);
    EXPECT_FALSE(s.Driver->Error()) << s.Driver->ErrorText().toStdString();

    const TEstadoModelo m = s.Simulador->Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    // The first generation numbers a ticket in the B documents' series, the second in its own.
    const int numero = segunda ? 78 : 121;
    EXPECT_EQ(segunda ? m.UltimoTique : m.UltimaFacturaB, numero);
    ASSERT_EQ(m.Emitidos.size(), 1);
    const TDocumentoModelo& t = m.Emitidos[0];
    EXPECT_EQ(t.Tipo, "tique");
    EXPECT_FALSE(t.Cancelado);
    EXPECT_EQ(t.Numero, numero);
    EXPECT_EQ(Tipos(t), (QStringList{"item", "item", "descuento", "pago", "pago"}));
    EXPECT_NEAR(t.Total(), 25, 1e-9);
    EXPECT_NEAR(t.Pagado(), 25, 1e-9);
    // The opening starts the printer again first (the taxpayer's data are known by then).
    const QStringList init = segunda ? QStringList{"estado", "jornada"} : QStringList{"estado", "datos-controlador"};
    const QStringList documento{"abrir-tique", "item", "repeticion", "item",
                                "descuento",   "pago", "pago",       "cerrar-tique"};
    EXPECT_EQ(s.Ejecutados(inicio), init + documento);
    EXPECT_EQ(s.Simulador->Ejecuciones("item"), 2);
    EXPECT_TRUE(s.Rechazados().isEmpty()) << s.Rechazados().join(",").toStdString();
  }
}

// A whole invoice A to a registered customer and a whole credit note B to a final consumer on
// each generation: open, two items, a discount, two payments, close. The opening and the closing
// return the number the model gave the document (its counter, moved by one), the model ends with
// nothing open, and the first item's lost answer is retried and sold once.
TEST(DocumentosEpsonControlador, FacturaYNotaDeCreditoEnteras) {
  struct Caso {
    const char* Nombre;
    bool Segunda;
    bool NotaCredito;
    int Numero;  // the counter after the document: invoice A 46, credit note B 10
    double Total;
    const char* Registro = "";  // first generation: the model, by its firmware code
  };
  // The invoice: 1.5 x 121 at 21 % and 2 x 55.25 at 10.5 %, less 10; the credit note: 1 x 121 at
  // 21 % and 2 x 55.25, less 10.
  const Caso casos[] = {
      {"factura, primera generacion", false, false, 46, 282},
      {"nota de credito, primera generacion", false, true, 10, 221.5},
      {"factura, segunda generacion", true, false, 46, 282},
      {"nota de credito, segunda generacion", true, true, 10, 221.5},
      // The forms printers open and close with their own kind letters.
      {"factura, LX-300F", false, false, 46, 282, "PEG0012345"},
      {"nota de credito, LX-300F+", false, true, 10, 221.5, "PEI0012345"},
      {"factura, TM-2000AF+", false, false, 46, 282, "PEC0012345"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TEpsonSimulado s(c.Segunda, [&c](TEstadoModelo& m) {
      if (*c.Registro) m.NroRegistro = c.Registro;
    });
    ASSERT_TRUE(s.Init());
    TLazCFComponente& d = *s.Driver;
    const size_t inicio = s.Simulador->Diario().size();
    const int abierto = c.NotaCredito ? d.NC_Open('B', 6, 1, QStringLiteral("CONSUMIDOR FINAL"),
                                                  QStringLiteral("Codigo:1"), {}, {}, {}, {}, {}, {})
                                      : d.TF_Open('A', 1, 1, QStringLiteral("CLIENTE SA"), QStringLiteral("Codigo:3"),
                                                  QStringLiteral("30-71234567-1"), QStringLiteral("CALLE 1"),
                                                  QStringLiteral("CIUDAD"), QStringLiteral("VENDEDOR"), {}, {});
    EXPECT_EQ(abierto, c.Numero) << d.ErrorText().toStdString();
    TFalloRespuesta perdida;
    perdida.RespuestaPerdida = true;
    s.Simulador->ProgramarFallo(perdida);
    if (c.NotaCredito) {
      EXPECT_FALSE(
          d.NC_Item(QStringLiteral("01"), QStringLiteral("ARTICULO"), 1, 121, 0, 21, 0, 0, 0, {}, {}, {}, false))
          << d.ErrorText().toStdString();
      EXPECT_FALSE(
          d.NC_Item(QStringLiteral("02"), QStringLiteral("OTRO"), 2, 55.25, 0, 10.5, 0, 0, 0, {}, {}, {}, false))
          << d.ErrorText().toStdString();
      d.NC_Descuento(QStringLiteral("DESCUENTO GENERAL"), true, false, 10);
    } else {
      EXPECT_FALSE(d.TF_ItemFactura(QStringLiteral("01"), QStringLiteral("ARTICULO"), Cur(1.5), Cur(121), Cur(0),
                                    Cur(21), Cur(0), Cur(0), Cur(0), {}, {}, {}, false))
          << d.ErrorText().toStdString();
      EXPECT_FALSE(d.TF_ItemFactura(QStringLiteral("02"), QStringLiteral("OTRO"), Cur(2), Cur(55.25), Cur(0), Cur(10.5),
                                    Cur(0), Cur(0), Cur(0), {}, {}, {}, false))
          << d.ErrorText().toStdString();
      d.TF_Descuento(QStringLiteral("DESCUENTO GENERAL"), true, false, 10);
    }
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
    d.TF_Pago(QStringLiteral("EFECTIVO"), false, 200);
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
    d.TF_Pago(QStringLiteral("CHEQUE"), false, c.Total - 200);
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
    const int cerrado = c.NotaCredito ? d.NC_Close({}, {}, {}) : d.Tf_Close({}, {}, {});
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
    EXPECT_EQ(cerrado, c.Numero);

    const TEstadoModelo m = s.Simulador->Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    EXPECT_EQ(c.NotaCredito ? m.UltimaNotaCreditoB : m.UltimaFacturaA, c.Numero);
    ASSERT_EQ(m.Emitidos.size(), 1);
    const TDocumentoModelo& doc = m.Emitidos[0];
    EXPECT_EQ(doc.Tipo, c.NotaCredito ? "nota-credito" : "factura");
    EXPECT_EQ(doc.Letra, c.NotaCredito ? 'B' : 'A');
    EXPECT_EQ(doc.Numero, c.Numero);
    EXPECT_FALSE(doc.Cancelado);
    EXPECT_EQ(Tipos(doc), (QStringList{"item", "item", "descuento", "pago", "pago"}));
    EXPECT_NEAR(doc.Total(), c.Total, 0.005);
    EXPECT_NEAR(doc.Pagado(), c.Total, 0.005);
    EXPECT_EQ(s.Simulador->Ejecuciones("item"), 2);
    const QStringList hechos = s.Ejecutados(inicio);
    EXPECT_EQ(hechos.count("repeticion"), 1) << hechos.join(",").toStdString();
    EXPECT_TRUE(s.Rechazados().isEmpty()) << s.Rechazados().join(",").toStdString();
  }
}

// A fiscal day past its 24 hours refuses the ticket's opening: the driver raises its opening text
// with the printer's status, and nothing opens.
TEST(DocumentosEpsonControlador, LaAperturaRechazadaLevantaSuTexto) {
  for (bool segunda : {false, true}) {
    SCOPED_TRACE(segunda ? "segunda generacion" : "primera generacion");
    TEpsonSimulado s(segunda, [](TEstadoModelo& m) { m.SinCierreZ24hs = true; });
    ASSERT_TRUE(s.Init());
    try {
      s.Driver->Tic_Open();
      ADD_FAILURE() << "the opening was not refused";
    } catch (const std::exception& e) {
      const QString texto = QString::fromUtf8(e.what());
      EXPECT_TRUE(texto.startsWith(segunda
                                       ? "Error al intentar iniciar ticket en la impresora fiscal. Revise los datos "
                                         "del cliente. "
                                       : "Error al intentar iniciar ticket en la impresora fiscal. "))
          << texto.toStdString();
      EXPECT_TRUE(texto.contains(segunda ? "requiere un Cierre Z" : "Bit 11")) << texto.toStdString();
    }
    EXPECT_FALSE(s.Simulador->Modelo().DocumentoAbierto);
    EXPECT_EQ(s.Rechazados(), QStringList{"abrir-tique"});
  }
}

// The printer that lost the open credit note refuses its close: the second-generation close keeps
// the printer's error rather than reporting success.
TEST(DocumentosEpsonControlador, UnCierreDeNotaDeCreditoRechazadoSigueSiendoError) {
  TEpsonSimulado s(true);
  ASSERT_TRUE(s.Init());
  EXPECT_EQ(s.Driver->NC_Open('B', 6, 1, QStringLiteral("CONSUMIDOR FINAL"), {}, {}, {}, {}, {}, {}, {}), 10);
  s.Simulador->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = false; });
  s.Driver->NC_Close({}, {}, {});
  EXPECT_TRUE(s.Driver->Error());
  EXPECT_EQ(s.Rechazados(), QStringList{"cerrar-nota-credito"});
}

// The customer-document routine's ticket lines on the first generation: the description padded
// to its 20 characters and a text line are taken; the second generation prints no text line, so
// its model receives none.
TEST(DocumentosEpsonControlador, UnTiqueConItemsDeCodigoYTexto) {
  for (bool segunda : {false, true}) {
    SCOPED_TRACE(segunda ? "segunda generacion" : "primera generacion");
    TEpsonSimulado s(segunda);
    ASSERT_TRUE(s.Init());
    s.Driver->Tic_Open();
    EXPECT_FALSE(s.Driver->Tic_Item(QStringLiteral("7790001"), QStringLiteral("YERBA MATE SUAVE 1 KG EXTRA"), Cur(2),
                                    Cur(10.5), Cur(0), Cur(0), Cur(0), Cur(21), Cur(0), Cur(21), false))
        << s.Driver->ErrorText().toStdString();
    EXPECT_FALSE(s.Driver->Tic_Texto(QStringLiteral("GRACIAS POR SU COMPRA"))) << s.Driver->ErrorText().toStdString();
    EXPECT_FALSE(s.Driver->Tic_Pago(QStringLiteral("EFECTIVO"), false, 21)) << s.Driver->ErrorText().toStdString();
    s.Driver->Tic_Close({}, {}, {});
    EXPECT_FALSE(s.Driver->Error()) << s.Driver->ErrorText().toStdString();
    const TEstadoModelo m = s.Simulador->Modelo();
    ASSERT_EQ(m.Emitidos.size(), 1);
    const TDocumentoModelo& t = m.Emitidos[0];
    EXPECT_EQ(Tipos(t), segunda ? (QStringList{"item", "pago"}) : (QStringList{"item", "texto", "pago"}));
    ASSERT_FALSE(t.Renglones.isEmpty());
    EXPECT_EQ(t.Renglones[0].Texto, "YERBA MATE SUAVE 1 K");
    EXPECT_NEAR(t.Total(), 21, 1e-9);
    EXPECT_TRUE(s.Rechazados().isEmpty()) << s.Rechazados().join(",").toStdString();
  }
}

// An invoice opened by one session and never closed: the next session's driver finds it through
// the status its Init reads and cancels it, under the number the first session was given.
TEST(DocumentosEpsonControlador, OtraSesionCancelaLaFacturaQueQuedoAbierta) {
  for (bool segunda : {false, true}) {
    SCOPED_TRACE(segunda ? "segunda generacion" : "primera generacion");
    TEpsonSimulado s(segunda);
    ASSERT_TRUE(s.Init());
    const int numero = s.Driver->TF_Open('A', 1, 1, QStringLiteral("CLIENTE SA"), {}, QStringLiteral("30712345671"),
                                         QStringLiteral("CALLE 1"), {}, {}, {}, {});
    EXPECT_EQ(numero, 46);
    EXPECT_FALSE(s.Driver->TF_ItemFactura(QStringLiteral("01"), QStringLiteral("ARTICULO"), Cur(1), Cur(121), Cur(0),
                                          Cur(21), Cur(0), Cur(0), Cur(0), {}, {}, {}, false));
    s.Driver =
        Controlador(segunda ? TLazCFMarca::cfMarcaEpson2daGen : TLazCFMarca::cfMarcaEpson, s.Simulador->Puerto());
    ASSERT_TRUE(s.Init());
    const TEstadoModelo m = s.Simulador->Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    ASSERT_EQ(m.Emitidos.size(), 1);
    EXPECT_TRUE(m.Emitidos[0].Cancelado);
    EXPECT_EQ(m.Emitidos[0].Tipo, "factura");
    EXPECT_EQ(m.Emitidos[0].Numero, numero);
    EXPECT_EQ(m.Emitidos[0].Renglones.size(), 1);
    EXPECT_TRUE(s.Rechazados().isEmpty()) << s.Rechazados().join(",").toStdString();
  }
}
