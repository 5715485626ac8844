// The ticket of a saved sale on ESC/POS (see ureimpresionventa_ticket.h).

#include "printing/ureimpresionventa_ticket.h"

#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "printing/ucomprobanteescpos_secciones.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "printing/uqrfeventa.h"
#include "printing/ureportesventa_interno.h"
#include "sale/uposiciontabla.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace {

// The datasets' attached controls held while the document is built, let go on every way out.
class TControlesRetenidos {
public:
  explicit TControlesRetenidos(std::initializer_list<TDataSet*> Datos) {
    // A null pointer or a dataset of another class fails the cast and is skipped. The tables that
    // were disabled are remembered, so the destructor enables exactly those.
    for (TDataSet* d : Datos)
      if (auto* t = dynamic_cast<TMemTable*>(d)) {
        t->DisableControls();
        m_tablas.push_back(t);
      }
  }
  ~TControlesRetenidos() {
    for (TMemTable* t : m_tablas) t->EnableControls();
  }
  // A copy would enable the same tables a second time when destroyed, so copying is ruled out.
  TControlesRetenidos(const TControlesRetenidos&) = delete;
  TControlesRetenidos& operator=(const TControlesRetenidos&) = delete;

private:
  std::vector<TMemTable*> m_tablas;
};

// An empty key or a closed table counts as not found without a search. On success the table's
// current record is the match, and callers read their values from there.
bool Buscar(TMemTable* Tabla, const QString& Campo, const QString& Valor) {
  return Tabla && Tabla->Active() && !Valor.isEmpty() && Tabla->Locate(Campo, Valor);
}

QString Texto(TDataSet& D, const char* Nombre) { return D.FieldByName(QString::fromLatin1(Nombre)).AsString(); }
double Numero(TDataSet& D, const char* Nombre) { return D.FieldByName(QString::fromLatin1(Nombre)).AsFloat(); }

// A number column that may hold an unreadable text: false (and 0) for one. A missing column
// still raises.
bool NumeroLegible(TDataSet& D, const char* Nombre, double& Valor) {
  // The field is looked up outside the try block so that a missing column is not mistaken for an
  // unreadable number.
  const TCampo campo = D.FieldByName(QString::fromLatin1(Nombre));
  try {
    Valor = campo.AsFloat();
    return true;
  } catch (const std::exception&) {
    Valor = 0;
    return false;
  }
}

// The sale's document date as the number line shows it. The sales list gives it as local
// "dd/mm/yyyy hh:nn:ss"; a stored ISO text is read too; anything else is printed as it is.
QString FechaDocumento(const QString& Texto) {
  // The day comes first: 05/03/2024 14:30:00 is 5 March, not 3 May.
  QDateTime momento = QDateTime::fromString(Texto.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  if (!momento.isValid()) {
    const TFechaHora iso = ISOAFecha(Texto.trimmed());
    if (!iso.EsNula()) momento = iso.AQDateTime();
  }
  return momento.isValid() ? FechaNumeroTicket(momento) : Texto.trimmed();
}

// The receiver identification line of the located customer.
QString ReceptorGuardado(TMemTable& Clientes) {
  const QString condicion = Campo(&Clientes, "sCondicionIVA");
  // The customer must already be located. Without an sDocumento column a final consumer falls
  // through to the tax-id line; an empty document still prints as "DNI: " with nothing after it.
  if ((condicion == QStringLiteral("Consumidor Final") || condicion == QStringLiteral("Natural")) &&
      Clientes.FindField(QStringLiteral("sDocumento")))
    return QStringLiteral("DNI: ") + Campo(&Clientes, "sDocumento");
  return NombreIdentificacionTributaria() + QStringLiteral(": ") + Campo(&Clientes, "sCUIT");
}

bool EsNotaDeCreditoVenta(const QString& Tipo) {
  for (const char* t : {"NCA", "NCB", "NCC", "NCM", "NCP"})
    if (Tipo == QLatin1String(t)) return true;
  return false;
}

// Builds one ticket and is used once, because T.X and m_tot only grow. It keeps references to the
// arguments and datasets, which must outlive it. The order inside Armar matters: Cliente finds the
// customer that the headers and the closing use, and Items gathers the totals that Resumen and
// Totales print.
class TArmadoGuardado {
public:
  TArmadoGuardado(const TArgumentosTicketGuardado& a, const TDatosTicketGuardado& d, const TVentaEnPantallaTicket& p)
      : A(a), D(d), P(p), V(*d.Ventas), I(*d.VentasItems), T(a.TipoComprobante, a.NumeroComprobante, a.EsCAEA) {}

  TListaTrabajo Armar() {
    // The lookups' current records come back on every way out (the seller's is the sale's).
    std::optional<TPosicionGuardada> vendedores, productos, promociones;
    // The positions are taken before the first search moves these tables.
    if (D.Vendedores) vendedores.emplace(*D.Vendedores);
    if (D.Productos) productos.emplace(*D.Productos);
    if (D.Promociones) promociones.emplace(*D.Promociones);
    Cliente();
    if (!T.EsNoFiscal) AgregarLogo(T.X);
    // ESC/POS printers apply a code page only to the text that follows, so the command goes out
    // ahead of the first text line.
    T.X << ComandoCodePageImpresora();
    if (!A.CUFE.isEmpty())
      SeccionEncabezadoPanama(T, A.TipoComprobante == QLatin1String("NCA") || A.TipoComprobante == QLatin1String("NCB") ||
                                     A.TipoComprobante == QLatin1String("NCC"));
    T.X << EscPos::Izquierda << EscPos::NegritaNo;
    // The simple header is left for Argentine documents that are not electronic; every other
    // country takes the fiscal one.
    if (T.ElectronicoAR || !EsArgentina()) EncabezadoFiscal();
    else EncabezadoSimple();
    const bool vendedor = Buscar(D.Vendedores, QStringLiteral("sCodVendedor"), Texto(V, "sCodVendedor"));
    // The table is passed only when the sale's seller was found; otherwise the section could read
    // whichever seller happened to be current.
    SeccionVendedor(T, vendedor ? D.Vendedores : nullptr);
    SeccionExcepcionIVA(T);
    SeccionEncabezadoItems(T, P.ProcesoEnCurso ? P.Leyenda : QString(), P.CantidadLeyenda,
                           T.AoM ? P.TotalNeto : P.Total);
    Items();
    Resumen();
    Totales();
    Cierre();
    return T.X;
  }

private:
  void Cliente() {
    m_cliente = Buscar(D.Clientes, QStringLiteral("id"), Texto(V, "idCliente"));
    // When no customer is found C stays empty, so the headers test m_cliente before they use it.
    if (!m_cliente) return;
    C.Datos = D.Clientes;
    C.Receptor = ReceptorGuardado(*D.Clientes);
    if (P.ProcesoEnCurso) {
      C.Nombre = P.Nombre;
      C.Domicilio = P.Domicilio;
      C.Telefono = P.Telefono;
    }
  }
  TDataSet* ClienteEncontrado() const { return m_cliente ? D.Clientes : nullptr; }

  void EncabezadoFiscal() {
    // The plain company name carries no tax-id line here; the company data do, in every country.
    SeccionNombreEmpresa(T, false);
    SeccionDatosEmpresa(T, true, true);
    SeccionMonotributoReceptor(T, ClienteEncontrado());
    SeccionFechaYNumero(T, FechaDocumento(Texto(V, "fDocumento")), QStringLiteral("        NRO.T "));
    SeccionTitulo(T, EsNotaDeCreditoVenta(A.TipoComprobante), true);
    SeccionLineasEncabezado(T, false);
    if (!m_cliente) return;
    // The typed name and address belong to a named customer's block; the final consumer prints
    // its stored name alone.
    TClienteTicket c = C;
    // The comparison ignores case, and the clearing works on a copy so that C keeps its values.
    if (Campo(C.Datos, "sRazonSocial").toUpper() == QStringLiteral("CONSUMIDOR FINAL")) {
      c.Nombre.clear();
      c.Domicilio.clear();
    }
    SeccionClienteFiscal(T, c);
  }

  // The simple header's customer block is the stored customer's alone.
  void EncabezadoSimple() {
    SeccionEncabezadoSimple(T);
    if (m_cliente) SeccionClienteSimple(T, {C.Datos, {}, {}, {}, C.Receptor}, false);
  }

  // Prints the lines and adds up m_tot in the same pass, so it must run once and before Resumen
  // and Totales. An unreadable quantity or price is tolerated as 0, but the other amounts are read
  // without that guard and raise.
  void Items() {
    for (I.First(); !I.Eof(); I.Next()) {
      double cantidad = 0, precio = 0;
      const bool cantidadLegible = NumeroLegible(I, "rCantidad", cantidad);
      // The price read must stay on the left of the condition: with the operands swapped, an
      // unreadable quantity would skip it and the price would print as 0.
      const bool legibles = NumeroLegible(I, "rPrecioU", precio) && cantidadLegible;
      const double neto = Numero(I, "rNeto");
      const TCampo campoDescuentos = I.FieldByName(QStringLiteral("rDescuentos"));
      const double descuentos = campoDescuentos.AsFloat();
      const double promociones = Numero(I, "rPromociones");
      const double iva = Numero(I, "rPorcIVA");
      const double dgr = Numero(I, "rPorcDGR");
      const double internos = Numero(I, "rValorImpInterno");
      // Letters A and M show the stored net. Other letters show price times quantity, 3 at 150
      // giving 450, or 0 when either does not read.
      const double importe = T.AoM ? neto : (legibles ? precio * cantidad : 0);
      T.X << PrimeraLineaItem(T, cantidad, precio, importe);
      // The product's present name is preferred; the name stored with the line serves when the
      // product is no longer found.
      const bool producto = Buscar(D.Productos, QStringLiteral("id"), Texto(I, "idProducto"));
      T.X << SegundaLineaItem(T, producto ? Campo(D.Productos, "sNombre") : Texto(I, "sProducto"), iva);
      if (ImprimirDivisorDeItems) T.X << LineaVacia();
      // The stored amount is the line's whole internal tax already.
      if (internos > 0) m_tot.Internos += internos;
      // Taxes are worked out after discounts and promotions. A net of 1000 with a discount of 100
      // and a promotion of 50 leaves 850, so 21 percent IVA is 178.50 and a 3 percent rPorcDGR is
      // 25.50.
      const double base = neto - descuentos - promociones;
      if (iva > 0) {
        const double montoIVA = iva * base / 100;
        m_tot.PorAlicuota.Agregar(iva, montoIVA, neto);
        m_tot.IVA += montoIVA;
      }
      if (dgr > 0) m_tot.IIBB += dgr * base / 100;
      if (promociones > 0) {
        QString descripcion = QStringLiteral("PROMOCIONES");
        // The version test must come first, because reading idPromocion raises where the column
        // does not exist. With an earlier version or an unknown promotion the general description
        // stays.
        if (VersionParametros >= 22 && Buscar(D.Promociones, QStringLiteral("id"), Texto(I, "idPromocion")))
          descripcion = Campo(D.Promociones, "sLeyendaTicket");
        SumarPromocionTicket(m_tot.Promociones, descripcion, promociones, 0);
      }
      // Outside letters A and M the discount is raised by the line's taxes: 100 with 21 and 3
      // percent counts as 124. For A and M it stays 100, in line with their net amounts.
      if (!campoDescuentos.IsNull() && descuentos != 0)
        m_tot.D += T.AoM ? descuentos : descuentos * (1 + (iva + dgr) / 100);
      ProcesarMensajes();
    }
  }

  QByteArray LineaResumen(const QString& Descripcion, double Importe) const {
    // Thirty columns for the description, three blanks and fifteen for the amount fill a line of
    // 48.
    return Linea(FormatoPascal(QStringLiteral("%-30s   %-15s"), {Descripcion, FormatearImporte(Importe)}));
  }

  // The discount and promotion summary, in the place of the checkout's cash withdrawal.
  void Resumen() {
    // Discounts and promotions are summed as positive amounts and change sign only when printed,
    // so 124 shows as -124.
    if (m_tot.D != 0)
      T.X << EscPos::Centro << LineaGuiones() << EscPos::Izquierda << LineaResumen(QStringLiteral("DESCUENTO GENERAL"), -m_tot.D);
    if (!m_tot.Promociones.empty()) {
      T.X << EscPos::Centro << LineaGuiones() << EscPos::Izquierda;
      for (const TPromocionTicket& p : m_tot.Promociones) T.X << LineaResumen(p.Descripcion, -p.Importe);
    }
    // This rule prints even when there was nothing to summarise, and left alignment is restored
    // for the totals.
    T.X << EscPos::Centro << LineaGuiones() << EscPos::Izquierda;
  }

  void Totales() {
    // Letters A and M list the net and the taxes before the total. Subtotal and total are the
    // sale's stored values and not sums of the printed lines, while the taxes come from what Items
    // gathered.
    if (T.AoM) {
      T.X << Linea(QStringLiteral("SUBTOTAL:          ") + TextoMoneda(Numero(V, "rTotNeto")));
      const double percepcion = P.ProcesoEnCurso ? P.PercepcionIVA : SumarIVAReporte(I).Percepcion;
      SeccionImpuestos(T, m_tot, percepcion);
    }
    SeccionTotal(T, Numero(V, "rTotBruto"));
    T.X << EscPos::NegritaNo << EscPos::Izquierda;
    if (SeccionTransparencia(T, m_tot)) T.X << LineaGuiones();
  }

  void Cierre() {
    // Neither inner branch applies to Panama without a CUFE or to a third country, and then no
    // authorisation block is printed.
    if (T.ElectronicoAR) {
      if (EsPanama() && !A.CUFE.isEmpty()) {
        SeccionFEPanama(T, {A.Protocolo, FechaFEPanama(A.FechaProceso, true), A.DireccionConsulta, A.CUFE,
                            !A.DireccionQR.isEmpty(), A.DireccionQR});
      } else if (EsArgentina()) {
        SeccionFEArgentina(T, URLQRDeVenta(V), A.CAE, A.CAEFchVto, A.EsCAEA);
        SeccionAvisosFE(T, ClienteEncontrado());
      }
    } else {
      T.X << EscPos::Normal;
      SeccionNoValidoComoFactura(T);
    }
    SeccionCajero(T);
    T.X << EscPos::Centro << Linea(QStringLiteral("(DUPLICADO)"));
    SeccionPies(T);
    // The cut comes last, since text sent after it would land at the top of the next ticket.
    SeccionCorte(T);
  }

  const TArgumentosTicketGuardado& A;
  const TDatosTicketGuardado& D;
  const TVentaEnPantallaTicket& P;
  TDataSet& V;
  TDataSet& I;
  TTicketEnArmado T;
  TClienteTicket C;
  bool m_cliente = false;
  TTotalesTicket m_tot;
};

}  // namespace

TListaTrabajo ArmarTicketGuardado(const TArgumentosTicketGuardado& A, const TDatosTicketGuardado& D,
                                  const TVentaEnPantallaTicket& Pantalla) {
  // This test must precede the builder, whose constructor dereferences both datasets.
  if (iTipo <= 0 || !D.Ventas || !D.VentasItems) return {};
  // The item loop runs VentasItems to its end, so the controls are held to keep attached views
  // from following each row.
  const TControlesRetenidos retenidos{D.Ventas, D.VentasItems};
  return TArmadoGuardado(A, D, Pantalla).Armar();
}

void ImprimirPorPOSTicket(const TArgumentosTicketGuardado& A, const TDatosTicketGuardado& D,
                          const TVentaEnPantallaTicket& Pantalla) {
  // Testing the printer name before building also keeps Clientes from moving when nothing will be
  // printed.
  if (iTipo <= 0 || A.Impresora == rsninguna) return;
  // The whole list exists before anything is sent, so an error in the stored data leaves no
  // half-printed ticket.
  const TListaTrabajo lista = ArmarTicketGuardado(A, D, Pantalla);
  if (EnviarTrabajo(lista, A.Impresora, QStringLiteral("Reimprimir Ticket"), QStringLiteral("Mostrova - Documento"),
                    false) == TRutaImpresion::Local)
    ProcesarMensajes();
}
