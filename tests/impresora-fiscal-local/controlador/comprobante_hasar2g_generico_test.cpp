// The generic document on the network Hasar printer, and the turning of a ticket printer's job into
// its lines: what the printer receives and keeps.
#include "tests/impresora-fiscal-local/controlador/comprobante_hasar2g_prueba.h"

#include "fiscal/ucomprobantefiscal_hasar2g.h"
#include "printing/uescpos.h"
#include "printing/uimpresion.h"

// The lines in order between the opening and the closing, under the three closing lines; the
// printing flag is the caller's and stays as it was.
TEST_F(ComprobanteHasar2G, DocumentoGenericoDeLineas) {
  DireccionWebDocumentoGenerico = QStringLiteral(" www.ejemplo.com.ar ");
  CantidadDeCopias = 2;
  const QStringList lineas{QStringLiteral("CIERRE DE CAJA"), QStringLiteral("Efectivo            100,00"),
                           QStringLiteral("Ñandú 5,00 €")};
  for (const bool bandera : {false, true}) {
    SCOPED_TRACE(bandera);
    TImpresoraHasarHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();
    ImpresionEnCurso = bandera;
    ASSERT_NO_THROW(ImprimirDocumentoGenericoHasar(lineas));
    EXPECT_EQ(ImpresionEnCurso.load(), bandera);

    QStringList nombres, cuerpos;
    for (const auto& e : impresora.Servidor().Diario()) {
      nombres << e.Nombre;
      cuerpos << QString::fromUtf8(e.Cuerpo);
    }
    EXPECT_EQ(nombres, QStringList({"Cancelar", "ConsultarEstado", "AbrirDocumento", "ImprimirTextoGenerico",
                                    "ImprimirTextoGenerico", "ImprimirTextoGenerico", "ConfigurarZona",
                                    "ConfigurarZona", "ConfigurarZona", "CerrarDocumento"}));
    ASSERT_EQ(cuerpos.size(), 10);
    EXPECT_EQ(cuerpos[2], R"({"AbrirDocumento":{"CodigoComprobante":"Generico"}})");
    EXPECT_EQ(cuerpos[6], R"({"ConfigurarZona":{"NumeroLinea":1,"Descripcion":"Mostrova","Estacion":"D",)"
                          R"("IdentificadorZona":"T"}})");
    EXPECT_EQ(cuerpos[7], R"({"ConfigurarZona":{"NumeroLinea":2,"Descripcion":"www.ejemplo.com.ar","Estacion":"D",)"
                          R"("IdentificadorZona":"T"}})");
    EXPECT_EQ(cuerpos[8], R"({"ConfigurarZona":{"NumeroLinea":3,"Descripcion":"NO VALIDO COMO FACTURA",)"
                          R"("Estacion":"D","IdentificadorZona":"T"}})");
    EXPECT_EQ(cuerpos[9], R"({"CerrarDocumento":{"Copias":1,"DireccionEMail":""}})");

    const TEstadoHasar m = impresora.Modelo();
    ASSERT_EQ(m.Emitidos.size(), 1);
    EXPECT_EQ(m.Emitidos[0].Tipo, "Generico");
    QStringList impresas;
    for (const QByteArray& r : m.Emitidos[0].Renglones) impresas << QString::fromUtf8(r);
    EXPECT_EQ(impresas, lineas);
  }
  ImpresionEnCurso = false;

  // Without a web address the second closing line goes without a text.
  DireccionWebDocumentoGenerico.clear();
  TImpresoraHasarHttp impresora;
  ASSERT_TRUE(impresora.Iniciar());
  IPImpresora = impresora.Direccion();
  ImprimirDocumentoGenericoHasar({QStringLiteral("x")});
  int zona2 = 0;
  for (const auto& e : impresora.Servidor().Diario()) {
    if (e.Cuerpo.contains(R"("NumeroLinea":2)")) {
      ++zona2;
      EXPECT_EQ(e.Cuerpo, R"({"ConfigurarZona":{"NumeroLinea":2,"Estacion":"D","IdentificadorZona":"T"}})");
    }
  }
  EXPECT_EQ(zona2, 1);
}

// A ticket printer's job as lines: the commands dropped, the line ends removed, an entry of
// several lines split, the bytes read back in the printer's character set.
TEST_F(ComprobanteHasar2G, LineasDeUnTrabajoDeImpresion) {
  const TListaTrabajo trabajo{EscPos::Izquierda,
                              EscPos::Negrita,
                              Linea(QStringLiteral("CIERRE DE CAJA")),
                              EscPos::Normal,
                              LineaVacia(),
                              QByteArray("primera\r\nsegunda\r\n"),
                              Linea(QStringLiteral("Año 2026: 5,00 €")),
                              QByteArray("sin fin de linea"),
                              EscPos::PulsoCajon,
                              EscPos::Corte};
  const struct {
    const char* simbolo;
    QString ultima;
  } casos[] = {
      {"$", QStringLiteral("Año 2026: 5,00 ?")},  // ISO 8859-1 has no euro
      {"€", QStringLiteral("Año 2026: 5,00 €")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.simbolo);
    sSimboloMoneda = QString::fromUtf8(c.simbolo);
    const TListaTrabajo convertido{trabajo[0],
                                   trabajo[1],
                                   trabajo[2],
                                   trabajo[3],
                                   trabajo[4],
                                   trabajo[5],
                                   Linea(QStringLiteral("Año 2026: 5,00 €")),
                                   trabajo[7],
                                   trabajo[8],
                                   trabajo[9]};
    EXPECT_EQ(LineasDeTrabajoImpresion(convertido),
              QStringList({"CIERRE DE CAJA", " ", "primera", "segunda", c.ultima, "sin fin de linea"}));
  }

  // Through to the printer: the document holds the job's texts and no printer command.
  sSimboloMoneda = QStringLiteral("$");
  ImprimirDocumentoGenericoHasar(LineasDeTrabajoImpresion(trabajo));
  const TEstadoHasar m = Impresora.Modelo();
  ASSERT_EQ(m.Emitidos.size(), 1);
  QStringList impresas;
  for (const QByteArray& r : m.Emitidos[0].Renglones) {
    impresas << QString::fromUtf8(r);
    for (const char b : r) EXPECT_GE(static_cast<unsigned char>(b), 0x20) << r.toStdString();
  }
  EXPECT_EQ(impresas,
            QStringList({"CIERRE DE CAJA", " ", "primera", "segunda", "Año 2026: 5,00 ?", "sin fin de linea"}));
}
