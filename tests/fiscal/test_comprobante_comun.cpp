// The rules every fiscal document of a sale shares, read off in-memory tables: the codes and
// categories, the checks, the amounts of a line and the totals, the promotion list, the footer
// byte for byte, the payment lines, the copies and the printing flag.
#include "checkout/ubonificacionesmediopago.h"
#include "checkout/uimpresioncobro.h"
#include "checkout/utarjetas.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "fiscal/ucomprobantefiscal_comun.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "tests/fiscal/comprobante_tablas_prueba.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ComprobanteComun : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    TSeparadoresRegionales s;
    s.Decimal = QLatin1Char(',');
    s.Miles = QLatin1Char('.');
    EstablecerSeparadoresRegionales(s);
    FVersion = VersionParametros;
    FSimbolo = sSimboloMoneda;
    VersionParametros = 22;
    sSimboloMoneda = QStringLiteral("$");
    bUsarPrecioNeto = false;
    bPedirNumerosTarjeta = false;
    ImpresionEnCurso = false;
  }
  void TearDown() override {
    VersionParametros = FVersion;
    sSimboloMoneda = FSimbolo;
    bUsarPrecioNeto = false;
    bPedirNumerosTarjeta = false;
    Tarjetas.Clear();
    DescripcionBonificacionEfectivo.clear();
    DescripcionBonificacionDebito.clear();
    ImporteBonificacionEfectivo = Currency();
    ImporteBonificacionDebito = Currency();
    ImpresionEnCurso = false;
    RestablecerSeparadoresRegionales();
    EntornoDatos::TearDown();
  }
  bool Registrado(const QString& Texto) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(Texto)) return true;
    return false;
  }

private:
  int FVersion = 0;
  QString FSimbolo;
};

QString MensajeDeFallo(const std::function<void()>& Accion) {
  try {
    Accion();
  } catch (const Excepcion& e) {
    return e.Mensaje();
  }
  return QStringLiteral("<sin excepción>");
}

}  // namespace

TEST_F(ComprobanteComun, CodigosDeComprobante) {
  struct Caso {
    const char* Codigo;
    char Letra;
    bool Venta;
    const char* Fiscal;
  };
  const Caso casos[] = {{"FCA", 'A', true, "081"}, {"FCB", 'B', true, "082"}, {"FCC", 'C', true, "111"},
                        {"FCM", 'M', true, "118"}, {"NCA", 'A', true, "112"}, {"NCB", 'B', true, "113"},
                        {"NCC", 'C', true, "114"}, {"NCM", 'M', true, "119"}, {"NDB", ' ', false, "116"},
                        {"TIQ", ' ', false, "083"}, {"PSP", ' ', false, ""},   {"NCP", ' ', false, ""},
                        {"fcb", ' ', false, ""},    {"", ' ', false, ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    EXPECT_EQ(LetraDeComprobante(c.Codigo), QChar(c.Letra));
    EXPECT_EQ(EsComprobanteDeVenta(c.Codigo), c.Venta);
    EXPECT_EQ(CodigoFiscalComprobante(c.Codigo), QString(c.Fiscal));
    if (c.Venta)
      EXPECT_EQ(ComprobarTipoComprobante(c.Codigo), QChar(c.Letra));
    else
      EXPECT_EQ(MensajeDeFallo([&] { ComprobarTipoComprobante(c.Codigo); }), kErrorTipoComprobante);
  }
  // The plain ticket's letter: a blank for the non-fiscal documents, NUL for what no letter fits.
  EXPECT_EQ(LetraTique("FCB"), 'B');
  EXPECT_EQ(LetraTique("PSP"), ' ');
  EXPECT_EQ(LetraTique("NCP"), ' ');
  EXPECT_EQ(LetraTique("TIQ"), '\0');
}

TEST_F(ComprobanteComun, CategoriasDeIVAComparadasExactamente) {
  using R = TTiposDeResponsabilidadesCliente;
  struct Caso {
    const char* Texto;
    int Categoria;
    const char* Letra;
    R Hasar;
  };
  const Caso casos[] = {{"Responsable Inscripto", 1, "I", R::rcResponsableInscripto},
                        {"Juridico", 1, "I", R::rcResponsableInscripto},
                        {"Responsable No Inscripto", 2, "U", R::rcNoResponsable},
                        {"No Inscripto", 3, "N", R::rcNoResponsable},
                        {"Exento", 4, "E", R::rcResponsableExento},
                        {"Monotributista", 5, "M", R::rcMonotributo},
                        {"Consumidor Final", 6, "F", R::rcConsumidorFinal},
                        {"Natural", 6, "F", R::rcConsumidorFinal},
                        {"responsable inscripto", 0, "", R::rcNoCategorizado},
                        {"Consumidor Final ", 0, "", R::rcNoCategorizado},
                        {"", 0, "", R::rcNoCategorizado}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Texto);
    const TCategoriaIVA cat = CategoriaIVA(QString::fromUtf8(c.Texto));
    EXPECT_EQ(cat.Categoria, c.Categoria);
    EXPECT_EQ(cat.LetraEpson2G, QString(c.Letra));
    EXPECT_EQ(cat.ResponsabilidadHasar, c.Hasar);
  }
}

TEST_F(ComprobanteComun, ControlesDelClienteYDelPuntoDeVenta) {
  CapturarLog();
  auto vacio = TablaCliente({}, true, true);
  EXPECT_EQ(MensajeDeFallo([&] { ComprobarCliente(*vacio); }), kErrorClienteVacio);

  auto empresa = TablaEmpresa(QStringLiteral("Sociedad de hecho"));
  EXPECT_EQ(MensajeDeFallo([&] { ComprobarCategoriaPuntoVenta(*empresa); }), kErrorTipoPuntoVenta);
  // No blank between the text and the category's name: the log line is matched as it is.
  EXPECT_TRUE(Registrado(QStringLiteral("sCondicionIVA = Sociedad de hechoiCategoriaPOS = 0")));

  TClientePrueba raro;
  raro.sCondicionIVA = QStringLiteral("Otro");
  auto cliente = TablaCliente(raro);
  EXPECT_EQ(MensajeDeFallo([&] { ComprobarCategoriaCliente(*cliente); }), kErrorTipoCliente);

  EXPECT_TRUE(ReceptorMonotributo(1, 5));
  EXPECT_FALSE(ReceptorMonotributo(5, 5));
  EXPECT_FALSE(ReceptorMonotributo(1, 6));
  EXPECT_TRUE(rsfacturaamonotributo.endsWith(QStringLiteral("Pequeños Contribuyentes de la Ley Nº 27.618.")));
  EXPECT_EQ(rsreceptormonotributo, QStringLiteral("Receptor del comprobante - Responsable Monotributo"));
}

TEST_F(ComprobanteComun, ConsumidorFinalGenericoYLineaDelVendedor) {
  struct Caso {
    const char* Condicion;
    const char* Nombre;
    bool Generico;
  };
  const Caso casos[] = {{"Consumidor Final", "Consumidor Final", true},
                        {"Natural", "CONSUMIDOR FINAL", true},
                        {"Consumidor Final", "Juan Perez", false},
                        {"Responsable Inscripto", "Consumidor Final", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TClientePrueba d;
    d.sCondicionIVA = c.Condicion;
    d.sRazonSocial = c.Nombre;
    auto t = TablaCliente(d);
    EXPECT_EQ(EsConsumidorFinalGenerico(*t), c.Generico);
  }
  EXPECT_EQ(LineaVendedor(*TablaVendedores(1)), QString());
  EXPECT_EQ(LineaVendedor(*TablaVendedores(2)), QStringLiteral("VENDEDOR : Gomez, Ana"));
}

TEST_F(ComprobanteComun, ImportesDeUnRenglon) {
  TRenglonPrueba r;
  r.rPrecioU = 100;
  r.rPorcIVA = 21;
  r.rPorcDGR = 3;
  r.rValorImpInterno = 5;
  r.rTotal = 120;
  r.rDescuentos = 4;
  r.rPromociones = 6;
  r.rNeto = 90;
  r.sEan = QStringLiteral("  ");
  struct Caso {
    const char* Nombre;
    bool PrecioNeto;
    int Version;
    bool ConEan;
    QString Ean;
    double Precio, ImpInterno;
    const char* Codigo;
  };
  const Caso casos[] = {
      {"precio con impuestos", false, 22, true, "  ", 100, 5, "P1"},
      // Net prices get both rates and the internal tax added: 100 + 21 + 5 + 3.
      {"precio neto", true, 22, true, "7790001", 129, 5, "7790001"},
      {"version 20 sin impuesto interno", false, 20, true, "7790001", 100, 0, "7790001"},
      {"sin columna sEan", false, 21, false, "", 100, 5, "P1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    bUsarPrecioNeto = c.PrecioNeto;
    VersionParametros = c.Version;
    TRenglonPrueba l = r;
    l.sEan = c.Ean;
    auto t = TablaRenglones({l}, c.ConEan);
    const TImportesRenglon i = ImportesRenglon(*t);
    EXPECT_EQ(i.PrecioUnitario, Currency::DesdeDouble(c.Precio));
    EXPECT_EQ(i.Bruto, Currency(130));
    EXPECT_EQ(i.Reduccion, Currency(10));
    EXPECT_EQ(i.ImpInterno, Currency::DesdeDouble(c.ImpInterno));
    EXPECT_EQ(i.BaseNeta, Currency(80));
    EXPECT_EQ(i.CodigoProducto, QString(c.Codigo));
  }
}

TEST_F(ComprobanteComun, DescuentoGeneralSegunLaLetra) {
  struct Caso {
    char Letra;
    double Descuento;
    double Esperado;
  };
  // Letters A and M carry their amounts net; the others gross, at F = 1.21.
  const Caso casos[] = {{'B', 10, 12.10}, {'C', 10, 12.10}, {'A', 10, 10}, {'M', 10, 10}, {'B', -5, -6.05},
                        {'A', -5, -5}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(1, c.Letra) + " " + std::to_string(c.Descuento));
    TRenglonPrueba r;
    r.rDescuentos = c.Descuento;
    auto t = TablaRenglones({r, TRenglonPrueba{}});
    TTotalesComprobante tot{QChar(c.Letra)};
    for (t->First(); !t->Eof(); t->Next()) tot.SumarRenglon(*t);
    EXPECT_EQ(tot.DescuentoGeneral, Currency::DesdeDouble(c.Esperado));
    const auto lineas = LineasAjuste(tot, {});
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0].Descripcion, kDescuentoGeneral);
    EXPECT_DOUBLE_EQ(lineas[0].Monto, c.Esperado);
  }
}

TEST_F(ComprobanteComun, TotalesDeIVAPercepcionEImpuestosInternos) {
  TRenglonPrueba a;  // net base 100 - 10 = 90 at 21 % VAT and 3 % DGR
  a.rNeto = 100;
  a.rDescuentos = 10;
  a.rPorcDGR = 3;
  a.rValorImpInterno = 2.5;
  a.rCantidad = 2;
  TRenglonPrueba exento;  // no VAT, no DGR: adds only its base
  exento.rPorcIVA = 0;
  exento.rNeto = 50;
  auto t = TablaRenglones({a, exento});
  TTotalesComprobante tot{QChar('B')};
  for (t->First(); !t->Eof(); t->Next()) tot.SumarRenglon(*t);
  EXPECT_NEAR(tot.IVAContenido, 18.9, 1e-9);
  EXPECT_NEAR(tot.PercepcionDGR, 2.7, 1e-9);
  EXPECT_NEAR(tot.ImpuestosInternos, 5.0, 1e-9);
  EXPECT_EQ(tot.TotalNeto, Currency(140));
  EXPECT_NEAR(FactorImpuestos(10.5, 0.33333), 1.1083, 1e-12);
}

TEST_F(ComprobanteComun, PromocionesPorLeyendaYLetra) {
  TRenglonPrueba uno;
  uno.rPromociones = 10;
  uno.sLeyendaTicket = QStringLiteral(" Promo 2x1 ");
  TRenglonPrueba dos = uno;
  dos.sLeyendaTicket = QStringLiteral("promo 2X1");
  TRenglonPrueba conImpuestos = uno;
  conImpuestos.sLeyendaTicket = QStringLiteral("Lleva 3");
  conImpuestos.bPromocionConImpuestos = QStringLiteral("T");
  TRenglonPrueba sinPromo;
  auto t = TablaRenglones({uno, dos, conImpuestos, sinPromo});

  struct Caso {
    int Version;
    char Letra;
    std::vector<std::pair<QString, double>> Esperado;
  };
  const Caso casos[] = {
      // Legends that differ in case and blanks are one entry; "T" goes gross on B.
      {22, 'B', {{"PROMO 2X1", 20}, {"LLEVA 3", 12.1}}},
      // Net on A for promotions set without taxes; a promotion set with them stays.
      {22, 'A', {{"PROMO 2X1", 20 / 1.21}, {"LLEVA 3", 10}}},
      {20, 'B', {{"PROMOCIONES", 30}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.Version) + c.Letra);
    VersionParametros = c.Version;
    TResumenPromociones lista;
    for (t->First(); !t->Eof(); t->Next()) SumarPromocionRenglon(lista, *t, QChar(c.Letra), 21);
    ASSERT_EQ(lista.size(), c.Esperado.size());
    for (size_t i = 0; i < lista.size(); ++i) {
      EXPECT_EQ(lista[i].Descripcion, c.Esperado[i].first);
      EXPECT_NEAR(lista[i].Importe, c.Esperado[i].second, 1e-4);
      EXPECT_DOUBLE_EQ(lista[i].Alicuota, 21);
    }
  }

  // The general discount comes before the promotions.
  TTotalesComprobante tot{QChar('A')};
  TRenglonPrueba descuento;
  descuento.rDescuentos = 3;
  auto d = TablaRenglones({descuento});
  tot.SumarRenglon(*d);
  const auto lineas = LineasAjuste(tot, {{QStringLiteral("PROMO"), 4, 21}});
  ASSERT_EQ(lineas.size(), 2u);
  EXPECT_EQ(lineas[0].Descripcion, kDescuentoGeneral);
  EXPECT_FALSE(lineas[0].Promocion);
  EXPECT_EQ(lineas[1].Descripcion, QStringLiteral("PROMO"));
  EXPECT_TRUE(lineas[1].Promocion);
}

TEST_F(ComprobanteComun, PieDeTransparenciaByteAByte) {
  struct Caso {
    const char* Simbolo;
    int Ancho;
    QByteArray Iva, Otros;
  };
  // A label too long for the width is cut so that the amount stays whole.
  const Caso casos[] = {
      {"$", 42, "IVA CONTENIDO:                      $21,00", "OTROS IMP. NAC. INDIRECTOS:      $1.234,50"},
      {"$", 32, "IVA CONTENIDO:            $21,00", "OTROS IMP. NAC. INDIREC$1.234,50"},
      {"€", 40, "IVA CONTENIDO:                   21,00 \x80", "OTROS IMP. NAC. INDIRECTOS:   1.234,50 \x80"},
      {"€", 32, "IVA CONTENIDO:           21,00 \x80", "OTROS IMP. NAC. INDIRE1.234,50 \x80"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Simbolo) + " " + std::to_string(c.Ancho));
    sSimboloMoneda = QString::fromUtf8(c.Simbolo);
    const TPieTransparencia pie = PieTransparencia(21, 1234.5, c.Ancho);
    ASSERT_EQ(pie.Bytes.size(), 3);
    EXPECT_EQ(pie.Bytes[0], QByteArray("REG. TRANSPARENCIA FISCAL AL CONSUMIDOR"));
    EXPECT_EQ(pie.Bytes[1], c.Iva);
    EXPECT_EQ(pie.Bytes[2], c.Otros);
    EXPECT_EQ(pie.Textos[1].size(), c.Iva.size());
  }
  EXPECT_TRUE(LlevaPieTransparencia("FCB"));
  EXPECT_TRUE(LlevaPieTransparencia("NCB"));
  EXPECT_FALSE(LlevaPieTransparencia("FCA"));
}

TEST_F(ComprobanteComun, LineasDePago) {
  using M = TMedioFiscal;
  const std::vector<std::pair<M, double>> orden = {{M::Efectivo, 50}, {M::Tarjeta, 0}, {M::MercadoPago, 20}};
  struct Caso {
    const char* Nombre;
    bool NotaCredito, CuentaCorriente;
    QStringList Etiquetas;
    std::vector<double> Montos;
  };
  const Caso casos[] = {
      {"venta", false, false, {"EFECTIVO", "MERCADO PAGO"}, {50, 20}},
      {"a cuenta corriente", false, true, {"CUENTA CORRIENTE"}, {70}},
      {"nota de credito", true, true, {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const auto pagos = PagosComprobante(c.NotaCredito, c.CuentaCorriente, 70, orden);
    QStringList etiquetas;
    std::vector<double> montos;
    for (const auto& p : pagos) {
      etiquetas << p.Etiqueta;
      montos.push_back(p.Monto);
    }
    EXPECT_EQ(etiquetas, c.Etiquetas);
    EXPECT_EQ(montos, c.Montos);
  }
  EXPECT_EQ(DatosMedioFiscal(M::MercadoPago).CodigoHasar, TTiposPago::tpTarjetaDeCredito);
  EXPECT_EQ(DatosMedioFiscal(M::MercadoPago).CodigoEpson2G, 99);
  EXPECT_EQ(DatosMedioFiscal(M::Cheque).CodigoEpson2G, 3);
  EXPECT_FALSE(DatosMedioFiscal(M::Transferencia).CodigoHasar.has_value());
}

TEST_F(ComprobanteComun, TextosDeTarjetasYBonificaciones) {
  const auto agregar = [](const QString& Tipo, const QString& Nombre, const QString& Referencia) {
    auto l = std::make_unique<TTarjetas>();
    l->Tipo = Tipo;
    l->Nombre = Nombre;
    l->Referencia = Referencia;
    Tarjetas.Add(std::move(l));
  };
  agregar(MedioPago::Tarjeta, QStringLiteral("Visa"), QStringLiteral("4512"));
  agregar(MedioPago::Efectivo, QStringLiteral("Efectivo"), QString());
  agregar(MedioPago::Tarjeta, QStringLiteral("Maestro"), QString());
  EXPECT_EQ(TextosPagosTarjeta(), QStringList({"Visa", "Maestro"}));
  bPedirNumerosTarjeta = true;
  EXPECT_EQ(TextosPagosTarjeta(), QStringList({"Visa 4512", "Maestro "}));

  EXPECT_TRUE(AjustesMedioPago().empty());
  DescripcionBonificacionDebito = QStringLiteral("Bonif. debito");
  ImporteBonificacionDebito = Currency(-5);
  const auto ajustes = AjustesMedioPago();
  ASSERT_EQ(ajustes.size(), 1u);
  EXPECT_EQ(ajustes[0].Descripcion, QStringLiteral("BONIF. DEBITO"));
  EXPECT_DOUBLE_EQ(ajustes[0].Monto, -5);
}

TEST_F(ComprobanteComun, CopiasNuncaPorDebajoDeCero) {
  struct Caso {
    int Copias, Adicionales;
    bool Segunda;
  };
  for (const Caso& c : {Caso{0, 0, false}, Caso{1, 0, false}, Caso{2, 1, true}, Caso{3, 2, true}}) {
    SCOPED_TRACE(c.Copias);
    CantidadDeCopias = c.Copias;
    EXPECT_EQ(CopiasAdicionales(), c.Adicionales);
    EXPECT_EQ(PideSegundaCopia(), c.Segunda);
  }
}

TEST_F(ComprobanteComun, LaReservaDeImpresionEsDeQuienLaTomo) {
  {
    TReservaImpresion primera;
    EXPECT_TRUE(ImpresionEnCurso);
    EXPECT_EQ(MensajeDeFallo([] { TReservaImpresion segunda; }), kYaSeEstaImprimiendo);
    // The refused one leaves the holder's flag alone.
    EXPECT_TRUE(ImpresionEnCurso);
  }
  EXPECT_FALSE(ImpresionEnCurso);

  // A flag set by another printing (a ticket on the receipt printer) is not cleared by a refusal.
  ImpresionEnCurso = true;
  EXPECT_EQ(MensajeDeFallo([] { TReservaImpresion r; }), kYaSeEstaImprimiendo);
  EXPECT_TRUE(ImpresionEnCurso);
  ImpresionEnCurso = false;
  EXPECT_TRUE(TomarImpresionEnCurso());
  EXPECT_FALSE(TomarImpresionEnCurso());
  ImpresionEnCurso = false;
}
