// The driver's Hasar operations against the stand-in's Hasar document model, over a pty: the
// Z report's figures, the cancel that Init makes of a document left open on each model's road,
// and whole documents whose returned numbers are the counters the printer reports.
#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

namespace {

using M = TMarcaSimulada;

struct TBanco {
  std::unique_ptr<TSimuladorFiscal> Simulador;
  std::unique_ptr<TLazCFComponente> Driver;
};

TBanco Banco(const QByteArray& modelo = "HASAR SMH/P-330F V01.00", const QByteArray& registro = "ABC0012345") {
  TOpcionesSimulador o;
  o.Marca = M::Hasar;
  TBanco b;
  b.Simulador = std::make_unique<TSimuladorFiscal>(o);
  EXPECT_TRUE(b.Simulador->Iniciar()) << b.Simulador->Error().toStdString();
  b.Simulador->CambiarModelo([&](TEstadoModelo& m) {
    m.Modelo = modelo;
    m.NroRegistro = registro;
  });
  b.Driver = Controlador(TLazCFMarca::cfMarcaHasar, b.Simulador->Puerto());
  return b;
}

// The names of the journal entries the printer executed.
QStringList Ejecutados(TSimuladorFiscal& s) {
  s.Detener();
  QStringList r;
  for (const TEntradaDiario& e : s.Diario())
    if (e.Ejecutado) r << e.Nombre;
  return r;
}

TDocumentoModelo Factura(char letra, int numero, double precio, double tasa) {
  TDocumentoModelo d;
  d.Tipo = "factura";
  d.Letra = letra;
  d.Numero = numero;
  d.Renglones.append({"item", "VINO", 1, precio, tasa, false});
  d.Renglones.append({"pago", "EFECTIVO", 1, precio, 0, false});
  d.EnPago = true;
  return d;
}

}  // namespace

// The Z report: counters from fields 3 to 10, amounts from 11 to 13 read with a point whatever
// the locale (these tests also run under es_AR); X moves only the X count.
TEST(DocumentosHasarContraSimulador, ElCierreZLeeLosCamposDelModelo) {
  TBanco b = Banco();
  b.Simulador->CambiarModelo([](TEstadoModelo& m) {
    m.Emitidos = {Factura('B', 120, 123.45, 21), Factura('A', 45, 10, 10.5)};
    m.Emitidos[1].Cancelado = true;
  });
  QString mensaje;
  ASSERT_TRUE(b.Driver->Init(mensaje)) << mensaje.toStdString();
  b.Driver->CierreX();
  EXPECT_FALSE(b.Driver->Error()) << b.Driver->ErrorText().toStdString();
  TCierreZ z;
  b.Driver->CierreZ(z);
  EXPECT_FALSE(b.Driver->Error()) << b.Driver->ErrorText().toStdString();
  const int valores[8] = {12, 1, 0, 120, 45, 9, 7, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(z.Valores[i], valores[i]) << i;
  // 123.45 with 21% VAT holds 21.43 of it.
  EXPECT_DOUBLE_EQ(z.Importes[0], 123.45);
  EXPECT_DOUBLE_EQ(z.Importes[1], 21.43);
  EXPECT_DOUBLE_EQ(z.Importes[2], 0.0);
  const TEstadoModelo m = b.Simulador->Modelo();
  EXPECT_EQ(m.UltimoCierreZ, 12);
  EXPECT_EQ(m.CierresX, 1);
  EXPECT_EQ(m.InicioJornada, 2);
  b.Driver.reset();
  const QStringList hechos = Ejecutados(*b.Simulador);
  EXPECT_EQ(hechos.mid(hechos.size() - 2), (QStringList{"cierre-x", "cierre-z"}));
}

// A document an earlier session left open is reported by the status Init reads, and Init cancels
// it by the model's road: 0x98 on the 330F, the payment that cancels on the 715F and PR5F, the
// status then "D" on the others; a credit note (bit 13) is closed by 0x81.
TEST(DocumentosHasarContraSimulador, InitCancelaElDocumentoQueQuedoAbierto) {
  struct Caso {
    const char* Nombre;
    QByteArray Modelo;
    QByteArray Registro;
    bool NotaCredito;
    QString Salida;  // the executed command that ended the document
    bool Cancelado;
  };
  const Caso casos[] = {
      {"330F", "HASAR SMH/P-330F V01.00", "ABC0012345", false, "cancelar", true},
      {"715F", "SMH/P-715F V02.00", "ABC0012345", false, "cancelar", true},
      {"PR5F", "HASAR SMH/P-PR5F", "ABC0012345", false, "cancelar", true},
      {"PR4F", "HASAR SMH/P-PR5F", "HHD0012345", false, "cancelar", true},
      {"322F", "HASAR SMH/P-322F", "ABC0012345", false, "cancelar", true},
      {"PL-8F", "HASAR SMH/PL-8F", "ABC0012345", false, "cancelar", true},
      {"322F con nota de credito", "HASAR SMH/P-322F", "ABC0012345", true, "cerrar-nota-credito", false},
      {"330F con nota de credito", "HASAR SMH/P-330F V01.00", "ABC0012345", true, "cancelar", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TBanco b = Banco(c.Modelo, c.Registro);
    b.Simulador->CambiarModelo([&](TEstadoModelo& m) {
      m.DocumentoAbierto = true;
      if (c.NotaCredito) {
        m.Documento.Tipo = "nota-credito";
        m.Documento.Letra = 'B';
        m.Documento.Numero = m.UltimaNotaCreditoB;
      }
    });
    QString mensaje;
    EXPECT_TRUE(b.Driver->Init(mensaje)) << mensaje.toStdString();
    const TEstadoModelo m = b.Simulador->Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    EXPECT_TRUE(m.Documento.Tipo.isEmpty());
    ASSERT_EQ(m.Emitidos.size(), 1);
    EXPECT_EQ(m.Emitidos[0].Cancelado, c.Cancelado);
    b.Driver.reset();
    const QStringList hechos = Ejecutados(*b.Simulador);
    EXPECT_EQ(hechos.count(c.Salida), 1) << hechos.join(", ").toStdString();
  }
}
