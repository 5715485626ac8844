// The plain ticket printers keep every byte they receive: the journal's raw bytes put together are
// the stream exactly as it came (ESC "@", CR LF, the reversed LF CR, LF alone), and each line's
// text is the line without its ending.
#include "tools/impresora-fiscal-local/simulador.h"
#include "tests/impresora-fiscal-local/extremo_prueba.h"

#include <gtest/gtest.h>

#include <memory>

TEST(PlanoSimulado, ElDiarioGuardaCadaByteEnSuOrden) {
  for (TMarcaSimulada m : {TMarcaSimulada::COM, TMarcaSimulada::COMPOS, TMarcaSimulada::COMZPL}) {
    SCOPED_TRACE(TextoDeMarca(m).toStdString());
    TOpcionesSimulador o;
    o.Marca = m;
    o.TiempoTramaMs = 100;
    TSimuladorFiscal s(o);
    ASSERT_TRUE(s.Iniciar()) << s.Error().toStdString();
    TExtremoPrueba extremo(s.Puerto());
    ASSERT_TRUE(extremo.Abierto());
    // ESC "@" and a CR LF line, a text line ended LF CR, a LF line, then bytes with no end.
    const QByteArray flujo = H("1B 40 41 42 0D 0A 54 45 58 54 4F 0A 0D 43 0A 5A 5A");
    ASSERT_TRUE(extremo.Escribir(flujo.left(7)));
    ASSERT_TRUE(extremo.Escribir(flujo.mid(7)));
    ASSERT_TRUE(s.EsperarTexto(flujo.size()));
    EXPECT_EQ(Hexa(s.TextoRecibido()), Hexa(flujo));
    const auto d = s.Diario();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(Hexa(d[0].Comando), "1B 40 41 42");
    EXPECT_EQ(d[1].Comando, "TEXTO");
    EXPECT_EQ(Hexa(d[2].Crudo), "0D 43 0A") << "the CR of the LF CR ending arrives in front of the next line";
    EXPECT_EQ(d[2].Comando, "C");
    EXPECT_EQ(d[3].Nombre, "bytes");
    EXPECT_EQ(d[3].Comando, "ZZ");
  }
}
