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
// status then "D" on the others; a credit note (bit 13) is closed by 0x81. The next invoice then
// opens.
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
    // The printer is free again: the next document opens (its own Init keeps a PR4F a PR4F).
    try {
      EXPECT_EQ(b.Driver->TF_Open('B', 6, 1, "CONSUMIDOR FINAL", "Codigo:1", "", "", "", "", "", ""), 121);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(b.Simulador->Modelo().Documento.Tipo, "factura");
    b.Driver.reset();
    const QStringList hechos = Ejecutados(*b.Simulador);
    EXPECT_EQ(hechos.count(c.Salida), 1) << hechos.join(", ").toStdString();
  }
}

namespace {

Currency C(double x) { return Currency::DesdeDouble(x); }

// Two lines, a discount, (perceptions,) two payments: the document every whole-document test fills.
void LlenarFactura(TLazCFComponente& d, bool Percepciones = false) {
  EXPECT_FALSE(d.TF_ItemFactura("1", "COCA 500", C(2), C(10.5), C(0), C(21), C(0), C(0), C(0), {}, {}, {}, false));
  EXPECT_FALSE(d.TF_ItemFactura("2", "PAN", C(1), C(5), C(0), C(10.5), C(0), C(0), C(0), {}, {}, {}, false));
  d.TF_Descuento("PROMO", true, false, 1);
  EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
  if (Percepciones) {
    d.TF_PercepcionIIBB("PERCEPCION IIBB", 1.5);
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
    d.TF_PercepcionMunicipal("TASA MUNICIPAL", 0.5);
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
  }
  d.TF_Pago("EFECTIVO", false, 10);
  EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
  d.TF_Pago("TARJETA", false, 15);
  EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
}

void ComprobarEmitido(const TEstadoModelo& m, const QByteArray& tipo, char letra, int numero, double total) {
  EXPECT_FALSE(m.DocumentoAbierto);
  EXPECT_TRUE(m.Documento.Tipo.isEmpty());
  ASSERT_FALSE(m.Emitidos.isEmpty());
  const TDocumentoModelo& e = m.Emitidos.back();
  EXPECT_EQ(e.Tipo, tipo);
  EXPECT_EQ(e.Letra, letra);
  EXPECT_EQ(e.Numero, numero);
  EXPECT_FALSE(e.Cancelado);
  EXPECT_NEAR(e.Total(), total, 0.005);
  EXPECT_NEAR(e.Pagado(), 25, 0.005);
}

}  // namespace

// On each model: an invoice B to a final consumer, an invoice A, a credit note B and a ticket, each
// opened, filled and closed through the driver. Every document moves its counter by one, and the
// numbers the opening and the closing return are that counter (the ticket opened on a fresh
// driver returns 0: no letter to ask by yet).
TEST(DocumentosHasarContraSimulador, DocumentosEnterosEnCadaModelo) {
  struct Caso {
    const char* Nombre;
    QByteArray Modelo, Registro;
  };
  const Caso casos[] = {
      {"330F", "HASAR SMH/P-330F V01.00", "ABC0012345"}, {"715F", "SMH/P-715F V02.00", "ABC0012345"},
      {"PR5F", "HASAR SMH/P-PR5F", "ABC0012345"},        {"322F", "HASAR SMH/P-322F", "ABC0012345"},
      {"PL-8F", "HASAR SMH/PL-8F", "ABC0012345"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TBanco b = Banco(c.Modelo, c.Registro);
    TLazCFComponente& d = *b.Driver;

    EXPECT_EQ(d.Tic_Open(), 0);
    EXPECT_FALSE(d.Tic_Item("1", "COCA 500", C(2), C(10.5), C(0), C(0), C(0), C(21), C(0), C(21), false));
    EXPECT_FALSE(d.Tic_Item("2", "PAN", C(1), C(5), C(0), C(0), C(0), C(10.5), C(0), C(5), false));
    d.Tic_Descuento("PROMO", true, false, 1);
    d.Tic_Pago("EFECTIVO", false, 10);
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
    d.Tic_Pago("TARJETA", false, 15);
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
    EXPECT_EQ(d.Tic_Close({}, {}, {}), 0);
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
    ComprobarEmitido(b.Simulador->Modelo(), "tique", 0, 78, 25);

    EXPECT_EQ(d.TF_Open('B', 6, 1, "CONSUMIDOR FINAL", "Codigo:1", "", "", "", "", "", ""), 121);
    LlenarFactura(d);
    EXPECT_EQ(d.Tf_Close({}, {}, {}), 121);
    ComprobarEmitido(b.Simulador->Modelo(), "factura", 'B', 121, 25);

    EXPECT_EQ(d.TF_Open('A', 1, 1, "EMPRESA SA", "Codigo:2", "30-71234567-1", "SAN MARTIN 100", "", "", "", ""), 46);
    LlenarFactura(d, true);
    EXPECT_EQ(d.Tf_Close({}, {}, {}), 46);
    ComprobarEmitido(b.Simulador->Modelo(), "factura", 'A', 46, 27);

    EXPECT_EQ(d.NC_Open('B', 1, 1, "EMPRESA SA", "Codigo:2", "30-71234567-1", "SAN MARTIN 100", "", "", "", ""), 10);
    EXPECT_FALSE(d.NC_Item("1", "COCA 500", 2, 10.5, 0, 21, 0, 0, 0, {}, {}, {}, false));
    EXPECT_FALSE(d.NC_Item("2", "PAN", 1, 5, 0, 10.5, 0, 0, 0, {}, {}, {}, false));
    d.NC_Descuento("PROMO", true, false, 1);
    d.TF_Pago("EFECTIVO", false, 10);
    d.TF_Pago("TARJETA", false, 15);
    EXPECT_EQ(d.NC_Close({}, {}, {}), 10);
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
    ComprobarEmitido(b.Simulador->Modelo(), "nota-credito", 'B', 10, 25);

    // A ticket after an invoice B: the driver asks by that letter and reads the ticket's number.
    EXPECT_EQ(d.Tic_Open(), 79);
    d.Tic_Item("1", "COCA 500", C(1), C(10), C(0), C(0), C(0), C(21), C(0), C(10), false);
    EXPECT_EQ(d.Tic_Close({}, {}, {}), 79);

    // A credit note to a final consumer of a registered shop names the consumer's category, so
    // the printer takes a DNI without a CUIT.
    EXPECT_EQ(d.NC_Open('B', 6, 1, "JUAN PEREZ", "Codigo:3", "20123456", "", "", "", "", ""), 11);
    EXPECT_FALSE(d.NC_Item("1", "COCA 500", 1, 10, 0, 21, 0, 0, 0, {}, {}, {}, false));
    d.TF_Pago("EFECTIVO", false, 10);
    EXPECT_EQ(d.NC_Close({}, {}, {}), 11);
    EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
    EXPECT_EQ(b.Simulador->Modelo().Emitidos.back().Cliente.value(2), "C");

    const TEstadoModelo m = b.Simulador->Modelo();
    EXPECT_EQ(m.Emitidos.size(), 6);
    EXPECT_EQ(m.UltimoTique, 79);
    EXPECT_EQ(m.UltimaFacturaB, 121);
    EXPECT_EQ(m.UltimaFacturaA, 46);
    EXPECT_EQ(m.UltimaNotaCreditoB, 11);
    b.Driver.reset();
    b.Simulador->Detener();
    for (const TEntradaDiario& e : b.Simulador->Diario())
      EXPECT_TRUE(e.Ejecutado || e.Nombre == "estado") << e.Nombre.toStdString() << " " << Hexa(e.Crudo).toStdString();
  }
}

// An item whose answer is lost: the driver sends the same frame again, the printer answers it from
// memory, and the journal shows the line sold once.
TEST(DocumentosHasarContraSimulador, UnaRespuestaPerdidaNoVendeDosVeces) {
  TBanco b = Banco();
  TLazCFComponente& d = *b.Driver;
  EXPECT_EQ(d.TF_Open('B', 6, 1, "CONSUMIDOR FINAL", "Codigo:1", "", "", "", "", "", ""), 121);
  TFalloRespuesta perdida;
  perdida.RespuestaPerdida = true;
  b.Simulador->ProgramarFallo(perdida);
  LlenarFactura(d);
  EXPECT_EQ(d.Tf_Close({}, {}, {}), 121);
  ComprobarEmitido(b.Simulador->Modelo(), "factura", 'B', 121, 25);
  EXPECT_EQ(b.Simulador->Modelo().Emitidos.back().Renglones.size(), 5);
  b.Driver.reset();
  b.Simulador->Detener();
  const auto diario = b.Simulador->Diario();
  int items = 0, repeticiones = 0;
  for (size_t i = 0; i < diario.size(); ++i) {
    if (diario[i].Nombre == "item" && diario[i].Ejecutado) ++items;
    if (diario[i].Repeticion) {
      ++repeticiones;
      ASSERT_GT(i, 0u);
      EXPECT_EQ(diario[i].Crudo, diario[i - 1].Crudo) << "the retry is the same frame, same number";
      EXPECT_EQ(diario[i - 1].Nombre, "item");
    }
  }
  EXPECT_EQ(items, 2);
  EXPECT_EQ(repeticiones, 1);
}

// A PR4F is known by its registration number, which the taxpayer query reads at the first Init
// only: every invoice, the second session's too, goes without the address field it lacks and
// with the header lines 9 and 10.
TEST(DocumentosHasarContraSimulador, UnaPR4FEmiteSusFacturasSinDomicilio) {
  TBanco b = Banco("HASAR SMH/P-PR5F", "HHD0012345");
  TLazCFComponente& d = *b.Driver;
  for (int numero : {121, 122}) {
    SCOPED_TRACE(numero);
    EXPECT_EQ(d.TF_Open('B', 6, 1, "CONSUMIDOR FINAL", "Codigo:1", "", "SAN MARTIN 100", "", "", "", ""), numero);
    EXPECT_EQ(d.Modelo(), "SMH/P-PR4F");
    EXPECT_EQ(d.NroRegistro(), "HHD0012345");
    LlenarFactura(d);
    EXPECT_EQ(d.Tf_Close({}, {}, {}), numero);
    const TEstadoModelo m = b.Simulador->Modelo();
    ComprobarEmitido(m, "factura", 'B', numero, 25);
    EXPECT_EQ(m.Emitidos.back().Cliente, (QList<QByteArray>{"CONSUMIDOR FINAL", " ", "C", " "}));
    EXPECT_EQ(m.LineasEncabezado.value(9), "SAN MARTIN 100");
    EXPECT_EQ(m.LineasEncabezado.value(10), "\x7f");
  }
}
