// The JSON fiscal printer's vocabulary and the reading of its answers: the words and ordinals the
// requests and the stored-sale reprint rely on, the state words read exactly, the bit sets, the
// printer condition with its texts, the unit codes, and every accessor over answer texts as the
// printer sends them, over a failed exchange's "{}" and over answers of the wrong shape.
#include "fiscal/ImpresoraFiscal.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace {

TJsonDocumento Parsear(const char* Texto) {
  TJsonDocumento doc;
  QString error;
  EXPECT_TRUE(JsonParsear(QByteArray(Texto), doc, &error)) << error.toStdString();
  return doc;
}

// The message of the failure a call raises; empty when it raises nothing.
QString FalloDe(const std::function<void()>& Llamada) {
  try {
    Llamada();
  } catch (const std::exception& e) {
    return MensajeDe(e);
  }
  return {};
}

// Every word of an enumeration is distinct and a bare identifier: a duplicated or mistyped table
// row would send one value's word for another's.
template <typename E>
void ComprobarPalabras(const char* Tipo, int Cantidad) {
  SCOPED_TRACE(Tipo);
  EXPECT_EQ(CantidadValoresFiscales<E>, Cantidad);
  QSet<QString> vistas;
  for (int i = 0; i < CantidadValoresFiscales<E>; ++i) {
    const QString p = PalabraFiscal(E(i));
    SCOPED_TRACE(p.toStdString());
    EXPECT_FALSE(p.isEmpty());
    for (QChar c : p) EXPECT_TRUE(c.isLetter() && c.unicode() < 128);
    EXPECT_FALSE(vistas.contains(p));
    vistas.insert(p);
  }
}

TEST(VocabularioImpresoraFiscal, CadaEnumeracionTieneSusPalabrasDistintas) {
  ComprobarPalabras<TCondicionesIVA>("TCondicionesIVA", 3);
  ComprobarPalabras<TModosDeMonto>("TModosDeMonto", 2);
  ComprobarPalabras<TModosDeImpuestosInternos>("TModosDeImpuestosInternos", 4);
  ComprobarPalabras<TModosDeDisplay>("TModosDeDisplay", 3);
  ComprobarPalabras<TModosDePrecio>("TModosDePrecio", 2);
  ComprobarPalabras<TModosDePago>("TModosDePago", 2);
  ComprobarPalabras<TTipoReporte>("TTipoReporte", 2);
  ComprobarPalabras<TTiposDeResponsabilidadesCliente>("TTiposDeResponsabilidadesCliente", 9);
  ComprobarPalabras<TTiposDeDocumentoCliente>("TTiposDeDocumentoCliente", 8);
  ComprobarPalabras<TTiposComprobante>("TTiposComprobante", 46);
  ComprobarPalabras<TUnidadesMedida>("TUnidadesMedida", 57);
  ComprobarPalabras<TTiposPago>("TTiposPago", 26);
  ComprobarPalabras<TEstadoFiscal>("TEstadoFiscal", 13);
  ComprobarPalabras<TEstadoImpresora>("TEstadoImpresora", 8);
  ComprobarPalabras<TTipoReporteJornada>("TTipoReporteJornada", 2);
  ComprobarPalabras<TOpcionCajero>("TOpcionCajero", 4);
  ComprobarPalabras<TTiposDeAjustes>("TTiposDeAjustes", 3);
  ComprobarPalabras<TImpresionSubtotal>("TImpresionSubtotal", 2);
}

// The words at the ordinals others rely on: the reprint passes a document kind by number, the
// unit and payment words go on every sale, and the ends of each list show that no row slipped.
TEST(VocabularioImpresoraFiscal, PalabrasEnSuOrdinal) {
  struct {
    QString Palabra;
    const char* Esperada;
  } casos[] = {
      {PalabraFiscal(TTiposComprobante(0)), "NoDocumento"},
      {PalabraFiscal(TTiposComprobante(1)), "FacturaA"},
      {PalabraFiscal(TTiposComprobante(18)), "TiqueFacturaA"},
      {PalabraFiscal(TTiposComprobante(19)), "TiqueFacturaB"},
      {PalabraFiscal(TTiposComprobante(20)), "Tique"},
      {PalabraFiscal(TTiposComprobante(23)), "TiqueFacturaC"},
      {PalabraFiscal(TTiposComprobante(30)), "TiqueFacturaM"},
      {PalabraFiscal(TTiposComprobante(45)), "PruebaPerifericos"},
      {PalabraFiscal(TTiposComprobante::tcTiqueNotaCreditoB), "TiqueNotaCreditoB"},
      {PalabraFiscal(TUnidadesMedida(0)), "SinDescripcion"},
      {PalabraFiscal(TUnidadesMedida(7)), "Unidad"},
      {PalabraFiscal(TUnidadesMedida(49)), "Pack"},
      {PalabraFiscal(TUnidadesMedida(55)), "OtrasUnidades"},
      {PalabraFiscal(TUnidadesMedida(56)), "Bonificacion"},
      {PalabraFiscal(TTiposPago(0)), "Cambio"},
      {PalabraFiscal(TTiposPago(8)), "Efectivo"},
      {PalabraFiscal(TTiposPago(20)), "TarjetaDeCredito"},
      {PalabraFiscal(TTiposPago(21)), "TarjetaDeDebito"},
      {PalabraFiscal(TTiposPago(25)), "OtrosMediosPago"},
      {PalabraFiscal(TCondicionesIVA::ciGravado), "Gravado"},
      {PalabraFiscal(TModosDeMonto::mmModoSumaMonto), "ModoSumaMonto"},
      {PalabraFiscal(TModosDeImpuestosInternos::miIIFijoMonto), "IIFijoMonto"},
      {PalabraFiscal(TModosDeDisplay::mdDisplayNo), "DisplayNo"},
      {PalabraFiscal(TModosDePrecio::mpModoPrecioTotal), "ModoPrecioTotal"},
      {PalabraFiscal(TModosDePago::mpAnular), "Anular"},
      {PalabraFiscal(TTipoReporte::trReporteZ), "ReporteZ"},
      {PalabraFiscal(TTiposDeResponsabilidadesCliente::rcConsumidorFinal), "ConsumidorFinal"},
      {PalabraFiscal(TTiposDeResponsabilidadesCliente::rcEventualSocial), "EventualSocial"},
      {PalabraFiscal(TTiposDeDocumentoCliente::dcTipoCUIT), "TipoCUIT"},
      {PalabraFiscal(TTiposDeDocumentoCliente::dcTipoNinguno), "TipoNinguno"},
      {PalabraFiscal(TOpcionCajero::ocAcumulacionTotalDiario), "AcumulacionTotalDiario"},
      {PalabraFiscal(TTiposDeAjustes::taBonificacionGeneral), "BonificacionGeneral"},
      {PalabraFiscal(TImpresionSubtotal::isNoImprimeSubtotal), "NoImprimeSubtotal"},
      {PalabraFiscal(TTipoReporteJornada::rjAcumuladoPLUs), "AcumuladoPLUs"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.Palabra, QString::fromLatin1(c.Esperada));
  EXPECT_EQ(int(TTiposComprobante::tcTiqueFacturaM), 30);
}

TEST(VocabularioImpresoraFiscal, UnValorFueraDeSuEnumeracionNoSeEnvia) {
  EXPECT_EQ(FalloDe([] { (void)PalabraFiscal(TTiposComprobante(46)); }),
            QStringLiteral("Valor fuera del vocabulario de la impresora fiscal: TTiposComprobante 46"));
  EXPECT_EQ(FalloDe([] { (void)PalabraFiscal(TTiposPago(-1)); }),
            QStringLiteral("Valor fuera del vocabulario de la impresora fiscal: TTiposPago -1"));
}

TEST(EstadosImpresoraFiscal, CadaPalabraDaSuValor) {
  for (int i = 0; i < CantidadValoresFiscales<TEstadoFiscal>; ++i)
    EXPECT_EQ(StrToEstadoFiscal(PalabraFiscal(TEstadoFiscal(i))), TEstadoFiscal(i));
  for (int i = 0; i < CantidadValoresFiscales<TEstadoImpresora>; ++i)
    EXPECT_EQ(StrToEstadoImpresora(PalabraFiscal(TEstadoImpresora(i))), TEstadoImpresora(i));
  EXPECT_EQ(StrToEstadoFiscal(QStringLiteral("ErrorEjecucion")), TEstadoFiscal::efErrorEjecucion);
  EXPECT_EQ(StrToEstadoImpresora(QStringLiteral("TapaAbierta")), TEstadoImpresora::eiTapaAbierta);
}

// The words are compared exactly: case, blanks and the other list's words are not recognised,
// and the message quotes the text as it came.
TEST(EstadosImpresoraFiscal, UnaPalabraDesconocidaFallaConSuTexto) {
  struct {
    bool Fiscal;
    const char* Texto;
    const char* Mensaje;
  } casos[] = {
      {true, "documentoabierto", "StrToEstadoFiscal: parametro \"documentoabierto\" no reconocido."},
      {true, "DocumentoAbierto ", "StrToEstadoFiscal: parametro \"DocumentoAbierto \" no reconocido."},
      {true, "", "StrToEstadoFiscal: parametro \"\" no reconocido."},
      {true, "TapaAbierta", "StrToEstadoFiscal: parametro \"TapaAbierta\" no reconocido."},
      {true, "efErrorEjecucion", "StrToEstadoFiscal: parametro \"efErrorEjecucion\" no reconocido."},
      {false, "ErrorEjecucion", "StrToEstadoImpresora: parametro \"ErrorEjecucion\" no reconocido."},
      {false, "tapaabierta", "StrToEstadoImpresora: parametro \"tapaabierta\" no reconocido."},
      {false, "Cajón", "StrToEstadoImpresora: parametro \"Cajón\" no reconocido."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Texto);
    const QString texto = QString::fromUtf8(c.Texto);
    const QString fallo = c.Fiscal ? FalloDe([&] { (void)StrToEstadoFiscal(texto); })
                                   : FalloDe([&] { (void)StrToEstadoImpresora(texto); });
    EXPECT_EQ(fallo, QString::fromUtf8(c.Mensaje));
  }
}

// Bit n for value n, in sets as wide as the printer's words: callers test 0x1000 for a refused
// command.
TEST(EstadosImpresoraFiscal, ConjuntosPorBits) {
  static_assert(sizeof(TConjuntoEstadoFiscal::TBits) == 2);
  static_assert(sizeof(TConjuntoEstadoImpresora::TBits) == 1);

  const TJsonDocumento fiscal = Parsear(R"(["DocumentoFiscalAbierto","ErrorEjecucion","ErrorEjecucion"])");
  const TConjuntoEstadoFiscal f = ConjuntoEstadoFiscal(fiscal);
  EXPECT_EQ(f.Bits(), 0x1000 | 0x0400);
  EXPECT_NE(f.Bits() & 0x1000, 0);
  EXPECT_TRUE(f.Contiene(TEstadoFiscal::efErrorEjecucion));
  EXPECT_FALSE(f.Contiene(TEstadoFiscal::efDocumentoAbierto));
  EXPECT_EQ(f, (TConjuntoEstadoFiscal{TEstadoFiscal::efDocumentoFiscalAbierto, TEstadoFiscal::efErrorEjecucion}));

  const TJsonDocumento todos = Parsear(
      R"(["ErrorMemoriaFiscal","ErrorMemoriaTrabajo","ErrorMemoriaAuditoria","ErrorGeneral","ErrorParametro",
          "ErrorEstado","ErrorAritmetico","MemoriaFiscalLlena","MemoriaFiscalCasiLlena","MemoriaFiscalInicializada",
          "DocumentoFiscalAbierto","DocumentoAbierto","ErrorEjecucion"])");
  EXPECT_EQ(ConjuntoEstadoFiscal(todos).Bits(), 0x1FFF);

  const TJsonDocumento impresora = Parsear(R"(["ImpresoraOcupada","OrLogico"])");
  EXPECT_EQ(ConjuntoEstadoImpresora(impresora).Bits(), 0x81);

  // A set kept as its bits (a log, a caller's flag word) reads back the same values; bits past
  // the last value stand for nothing.
  EXPECT_TRUE(TConjuntoEstadoFiscal::DesdeBits(0x1000).Contiene(TEstadoFiscal::efErrorEjecucion));
  EXPECT_EQ(TConjuntoEstadoFiscal::DesdeBits(0xFFFF).Bits(), 0x1FFF);
  EXPECT_EQ(TConjuntoEstadoImpresora::DesdeBits(0xFF).Bits(), 0xFF);

  // Nothing in the array, or no array at all, is the empty set.
  for (const char* vacio : {"[]", "{}", "null", R"("ErrorEjecucion")"}) {
    SCOPED_TRACE(vacio);
    EXPECT_TRUE(ConjuntoEstadoFiscal(Parsear(vacio)).Vacio());
    EXPECT_TRUE(ConjuntoEstadoImpresora(Parsear(vacio)).Vacio());
  }
  // An element that is not text is read as its text, which no word is.
  EXPECT_EQ(FalloDe([] { (void)ConjuntoEstadoFiscal(Parsear(R"(["ErrorEstado",12])")); }),
            QStringLiteral("StrToEstadoFiscal: parametro \"12\" no reconocido."));
}

TEST(CondicionImpresoraFiscal, ResumenYTextos) {
  struct {
    const char* Impresora;
    TCondicionImpresora Esperada;
    QStringList Textos;
  } casos[] = {
      {"[]", {}, {}},
      {R"(["FaltaPapelReceipt","CajonAbierto"])",
       {false, true, true, false, false, false},
       {"Poco Papel", "Sin Papel"}},
      {R"(["FaltaPapelJournal"])", {false, true, true, false, false, false}, {"Poco Papel", "Sin Papel"}},
      {R"(["ImpresoraOcupada","CajonAbierto","OrLogico"])", {}, {}},
      {R"(["ImpresoraOffLine"])", {false, false, false, true, false, false}, {"Offline"}},
      {R"(["ErrorImpresora","TapaAbierta"])",
       {false, false, false, false, true, true},
       {"Tapa Abierta", "Error Mecánico"}},
      {R"(["OrLogico","ErrorImpresora","CajonAbierto","TapaAbierta","FaltaPapelReceipt","ImpresoraOffLine",
          "FaltaPapelJournal","ImpresoraOcupada"])",
       {false, true, true, true, true, true},
       {"Poco Papel", "Sin Papel", "Offline", "Tapa Abierta", "Error Mecánico"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Impresora);
    const TCondicionImpresora condicion = CondicionDeEstadoImpresora(ConjuntoEstadoImpresora(Parsear(c.Impresora)));
    EXPECT_EQ(condicion, c.Esperada);
    EXPECT_EQ(DescribirCondicionImpresora(condicion), c.Textos);
  }
}

TEST(UnidadesImpresoraFiscal, CodigoDelCatalogoASuUnidad) {
  struct {
    int Codigo;
    const char* Unidad;
  } casos[] = {
      {0, "Unidad"},
      {1, "Kilo"},
      {2, "Metro"},
      {3, "MetroCuadrado"},
      {4, "MetroCubico"},
      {5, "Litro"},
      {7, "Unidad"},
      {8, "Par"},
      {9, "Docena"},
      {14, "Gramo"},
      {15, "Milimetro"},
      {16, "MilimetroCubico"},
      {20, "Centimetro"},
      {27, "CentimetroCubico"},
      {41, "Miligramo"},
      {47, "Mililitro"},
      {96, "Pack"},
      {98, "OtrasUnidades"},
      // Codes the printer has no unit for.
      {6, "Unidad"},
      {10, "Unidad"},
      {97, "Unidad"},
      {99, "Unidad"},
      {-1, "Unidad"},
      {49, "Unidad"},
      {1000, "Unidad"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    EXPECT_EQ(PalabraFiscal(UnidadMedidaDesdeCodigo(c.Codigo)), QString::fromLatin1(c.Unidad));
  }
}

// The accessors of one command; those the command does not have are empty.
struct TAccesos {
  const char* Nombre;
  const char* Miembro;
  bool (*EsRespuesta)(const TJsonValor&);
  TConjuntoEstadoFiscal (*EstadoFiscal)(const TJsonValor&);
  TConjuntoEstadoImpresora (*EstadoImpresora)(const TJsonValor&);
  TCondicionImpresora (*Condicion)(const TJsonValor&);
};

const TAccesos kAccesos[] = {
    {"CargarDatosCliente", "CargarDatosCliente", EsRespuestaCargarDatosCliente, EstadoFiscalCargarDatosCliente,
     EstadoImpresoraCargarDatosCliente, CondicionImpresoraCargarDatosCliente},
    {"AbrirCajonDinero", "AbrirCajonDinero", EsRespuestaAbrirCajonDinero, EstadoFiscalAbrirCajonDinero, nullptr,
     nullptr},
    {"CerrarJornadaFiscalZ", "CerrarJornadaFiscal", EsRespuestaCerrarJornadaFiscalZ, EstadoFiscalCerrarJornadaFiscalZ,
     nullptr, nullptr},
    {"CerrarJornadaFiscalX", "CerrarJornadaFiscal", EsRespuestaCerrarJornadaFiscalX, EstadoFiscalCerrarJornadaFiscalX,
     nullptr, nullptr},
    {"CerrarDocumento", "CerrarDocumento", EsRespuestaCerrarDocumento, EstadoFiscalCerrarDocumento,
     EstadoImpresoraCerrarDocumento, CondicionImpresoraCerrarDocumento},
    {"ImprimirPago", "ImprimirPago", EsRespuestaImprimirPago, EstadoFiscalImprimirPago, EstadoImpresoraImprimirPago,
     CondicionImpresoraImprimirPago},
    {"ImprimirDescuentoItem", "ImprimirDescuentoItem", EsRespuestaImprimirDescuentoItem,
     EstadoFiscalImprimirDescuentoItem, EstadoImpresoraImprimirDescuentoItem, CondicionImpresoraImprimirDescuentoItem},
    {"ImprimirItem", "ImprimirItem", EsRespuestaImprimirItem, EstadoFiscalImprimirItem, EstadoImpresoraImprimirItem,
     CondicionImpresoraImprimirItem},
    {"AbrirDocumento", "AbrirDocumento", EsRespuestaAbrirDocumento, EstadoFiscalAbrirDocumento,
     EstadoImpresoraAbrirDocumento, CondicionImpresoraAbrirDocumento},
    {"ConsultarEstado", "ConsultarEstado", EsRespuestaConsultarEstado, nullptr, EstadoImpresoraConsultarEstado,
     CondicionImpresoraConsultarEstado},
};

// A failed exchange answers "{}"; answers of the wrong shape must not be read as anything either.
TEST(RespuestasImpresoraFiscal, SinSuMiembroNadaSeLee) {
  struct {
    const char* Texto;
    bool ConMiembros;
  } respuestas[] = {
      {"{}", false},
      {"[]", false},
      {"null", false},
      {"0", false},
      {R"("ImprimirItem")", false},
      {R"([{"ImprimirItem":{}}])", false},
      // The command's member is there but carries no state, or state of the wrong shape.
      {R"({"CargarDatosCliente":{},"AbrirCajonDinero":null,"CerrarJornadaFiscal":[],"CerrarDocumento":{"Estado":null},
          "ImprimirPago":{"Estado":{}},"ImprimirDescuentoItem":{"Estado":{"Fiscal":null,"Impresora":null}},
          "ImprimirItem":{"Estado":{"Fiscal":"ErrorEjecucion","Impresora":{}}},"AbrirDocumento":{"Estado":[]},
          "ConsultarEstado":5})",
       true},
  };
  for (const auto& c : respuestas) {
    SCOPED_TRACE(c.Texto);
    const TJsonDocumento r = Parsear(c.Texto);
    for (const TAccesos& a : kAccesos) {
      SCOPED_TRACE(a.Nombre);
      EXPECT_EQ(a.EsRespuesta(r), c.ConMiembros);
      if (a.EstadoFiscal) {
        EXPECT_TRUE(a.EstadoFiscal(r).Vacio());
      }
      if (a.EstadoImpresora) {
        EXPECT_TRUE(a.EstadoImpresora(r).Vacio());
      }
      if (a.Condicion) {
        EXPECT_EQ(a.Condicion(r), TCondicionImpresora());
      }
    }
    EXPECT_EQ(NumeroComprobanteAbierto(r), 0);
    EXPECT_FALSE(EsperandoControlador(r));
  }
}

// Each accessor reads its own command's member and no other's, and both closings read the one
// member the printer answers them under.
TEST(RespuestasImpresoraFiscal, CadaAccesoLeeSuComando) {
  for (const TAccesos& respondido : kAccesos) {
    SCOPED_TRACE(respondido.Nombre);
    const QByteArray texto = QByteArray(R"({")") + respondido.Miembro +
                             R"(":{"Estado":{"Impresora":["TapaAbierta","CajonAbierto"],)"
                             R"("Fiscal":["DocumentoFiscalAbierto","ErrorEjecucion"]},"NumeroComprobante":88}})";
    const TJsonDocumento r = Parsear(texto.constData());
    for (const TAccesos& a : kAccesos) {
      SCOPED_TRACE(a.Nombre);
      const bool suyo = QByteArray(a.Miembro) == respondido.Miembro;
      EXPECT_EQ(a.EsRespuesta(r), suyo);
      if (a.EstadoFiscal) {
        EXPECT_EQ(a.EstadoFiscal(r).Bits(), suyo ? 0x1400 : 0);
      }
      if (a.EstadoImpresora) {
        EXPECT_EQ(a.EstadoImpresora(r).Bits(), suyo ? 0x60 : 0);
      }
      if (a.Condicion) {
        const TCondicionImpresora c = a.Condicion(r);
        EXPECT_EQ(c.Normal, !suyo);
        EXPECT_EQ(c.TapaAbierta, suyo);
      }
    }
    EXPECT_EQ(NumeroComprobanteAbierto(r), QByteArray(respondido.Miembro) == "AbrirDocumento" ? 88 : 0);
  }
}

// An answer as the printer sends it after a refused item: the state words are read in full and
// the refusal is bit 0x1000.
TEST(RespuestasImpresoraFiscal, ItemRechazado) {
  const TJsonDocumento r = Parsear(R"({"ImprimirItem":{"Secuencia":"0042","Estado":{
      "Impresora":["FaltaPapelJournal"],"Fiscal":["MemoriaFiscalCasiLlena","ErrorEjecucion"]}}})");
  ASSERT_TRUE(EsRespuestaImprimirItem(r));
  EXPECT_NE(EstadoFiscalImprimirItem(r).Bits() & 0x1000, 0);
  EXPECT_TRUE(EstadoFiscalImprimirItem(r).Contiene(TEstadoFiscal::efMemoriaFiscalCasiLlena));
  EXPECT_EQ(DescribirCondicionImpresora(CondicionImpresoraImprimirItem(r)), QStringList({"Poco Papel", "Sin Papel"}));
}

// A word the vocabulary lacks reaches the caller of the accessor with its exact text.
TEST(RespuestasImpresoraFiscal, PalabraDesconocidaEnLaRespuesta) {
  const TJsonDocumento r = Parsear(R"({"CerrarDocumento":{"Estado":{"Impresora":["PapelAtascado"],
      "Fiscal":["documentoabierto"]}}})");
  EXPECT_TRUE(EsRespuestaCerrarDocumento(r));
  EXPECT_EQ(FalloDe([&] { (void)EstadoFiscalCerrarDocumento(r); }),
            QStringLiteral("StrToEstadoFiscal: parametro \"documentoabierto\" no reconocido."));
  EXPECT_EQ(FalloDe([&] { (void)EstadoImpresoraCerrarDocumento(r); }),
            QStringLiteral("StrToEstadoImpresora: parametro \"PapelAtascado\" no reconocido."));
  EXPECT_EQ(FalloDe([&] { (void)CondicionImpresoraCerrarDocumento(r); }),
            QStringLiteral("StrToEstadoImpresora: parametro \"PapelAtascado\" no reconocido."));
}

TEST(RespuestasImpresoraFiscal, NumeroDelComprobanteAbierto) {
  struct {
    const char* Numero;
    int Esperado;
  } casos[] = {
      {"1234", 1234},
      {"0", 0},
      {"99999999", 99999999},
      {R"("77")", 77},
      // Not a whole number that fits: nothing is made up.
      {"12.5", 0},
      {R"("12a")", 0},
      {R"("")", 0},
      {"null", 0},
      {"true", 0},
      {"[5]", 0},
      {"1e12", 0},
      {"4294967297", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Numero);
    const QByteArray texto = QByteArray(R"({"AbrirDocumento":{"Estado":{"Impresora":[],"Fiscal":[]},)"
                                        R"("NumeroComprobante":)") +
                             c.Numero + "}}";
    EXPECT_EQ(NumeroComprobanteAbierto(Parsear(texto.constData())), c.Esperado);
  }
}

// The waiting states are members of the answer; the same word as a value is not one.
TEST(RespuestasImpresoraFiscal, EsperandoAlControlador) {
  struct {
    const char* Respuesta;
    bool Esperando;
  } casos[] = {
      {R"({"ControladorOcupado":{}})", true},
      {R"({"ConsultarEstadoEspera":{"Estado":{"Impresora":["ImpresoraOcupada"],"Fiscal":[]}}})", true},
      {R"({"ImprimirItem":{},"ControladorOcupado":null})", true},
      {R"({"ImprimirItem":{"Texto":"ControladorOcupado"}})", false},
      {R"({"controladorocupado":{}})", false},
      {"{}", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Respuesta);
    EXPECT_EQ(EsperandoControlador(Parsear(c.Respuesta)), c.Esperando);
  }
}

}  // namespace
