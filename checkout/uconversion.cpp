// The engine's operations for converting a saved pending sale ("PSP", "NCP") into an invoice:
// the customer check, the lines rebuilt from the saved items, and the saved rows rewritten as the
// new document.
#include "checkout/ucobrarventa.h"
#include "checkout/ucobrarventa_comun.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_log.h"
#include "data/globales_memoria.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

#include <QCoreApplication>

namespace {

const QString kClienteEventual =
    QStringLiteral("No se puede convertir a Factura de Venta si elige un cliente eventual.");

// The item's columns copied as they are, and those copied as money (rounded to the money unit).
const char* const kColumnasTexto[] = {"idProducto", "sCodProducto", "sTipoProducto", "sNombre", "sEAN"};
const char* const kColumnasNumero[] = {"rCantidad", "rPorcIVA"};
const char* const kColumnasMoneda[] = {"rPrecioU", "rNeto",  "rDescuentos", "rPromociones",
                                       "rTotal",   "rImpuestos", "rCostoU"};

// What the checkout stored of the taxes the sale was printed with, under the line's own names:
// the amount builder of the authority's request reads these.
struct TColumnaImpuesto {
  const char* Item;
  const char* Renglon;
};
const TColumnaImpuesto kColumnasImpuesto[] = {{"rValorImpInterno", "rValorImpInterno"},
                                              {"rValorDGR", "rIIBB"},
                                              {"rValorPercepIVA", "rPercepcionIVA"},
                                              {"rPorcDGR", "rPorcDGR"}};

// The value of a column of the current item, or nothing when the items lack the column.
std::optional<QVariant> ValorOpcional(TDataSet& Items, const char* Columna) {
  const int i = Items.IndiceCampo(QLatin1String(Columna));
  if (i < 0) return std::nullopt;
  return Items.Valor(i);
}

// Writes into a column of the line when the lines table has it.
void Escribir(TMemTable& Renglones, const char* Columna, const QVariant& Valor) {
  if (auto campo = Renglones.FindField(QLatin1String(Columna))) campo->SetValue(Valor);
}

// Both tables' controls off and the products' filter off while the lines are written; each put
// back as it was when the routine leaves, whatever happened.
class TRestaurarAlSalir {
public:
  TRestaurarAlSalir(TMemTable& Renglones, TMemTable* Productos) : m_renglones(Renglones), m_productos(Productos) {
    m_renglones.DisableControls();
    if (!m_productos) return;
    m_productos->DisableControls();
    m_filtro = m_productos->Filter();
    m_filtrado = m_productos->Filtered();
    m_productos->SetFiltered(false);
  }
  ~TRestaurarAlSalir() {
    if (m_productos) {
      try {
        m_productos->SetFilter(m_filtro);
        m_productos->SetFiltered(m_filtrado);
      } catch (const std::exception& e) {
        EscribirLogError(QStringLiteral("CargarRenglonesDesdeVenta: no se pudo restaurar el filtro de productos: ") +
                         MensajeDe(e));
      }
      m_productos->EnableControls();
    }
    m_renglones.EnableControls();
  }
  TRestaurarAlSalir(const TRestaurarAlSalir&) = delete;
  TRestaurarAlSalir& operator=(const TRestaurarAlSalir&) = delete;

private:
  TMemTable& m_renglones;
  TMemTable* m_productos;
  QString m_filtro;
  bool m_filtrado = false;
};

bool EsDocumentoPendiente(const QString& Tipo) {
  return Tipo == QLatin1String("PSP") || Tipo == QLatin1String("NCP");
}

}  // namespace

bool TCobrarVenta::VerificarClienteEventual() {
  const QString condicion = CobroComun::Texto(Clientes, QStringLiteral("sCondicionIva"));
  if (condicion != QLatin1String("Eventual") && !EsPSP) return false;
  MensajeModal(QStringLiteral("Información"), kClienteEventual, TTipoMensaje::Informacion);
  return true;
}

void TCobrarVenta::CargarRenglonesDesdeVenta(TDataSet& /*Venta*/, TDataSet& Items) {
  if (!Renglones || !Items.Active() || Items.IsEmpty()) return;
  QString error;
  {
    TRestaurarAlSalir restaurar(*Renglones, Productos);
    try {
      if (!Renglones->Active()) Renglones->Open();
      VaciarTablaEnMemoria(*Renglones);
      if (MostrarEstado) QCoreApplication::processEvents();
      int idRenglon = 0;
      for (Items.First(); !Items.Eof(); Items.Next()) {
        Renglones->Append();
        Renglones->FieldByName(QStringLiteral("idRenglon")).SetAsInteger(++idRenglon);
        for (const char* c : kColumnasTexto)
          Renglones->FieldByName(QLatin1String(c)).SetValue(Items.FieldByName(QLatin1String(c)).AsVariant());
        for (const char* c : kColumnasNumero)
          Renglones->FieldByName(QLatin1String(c)).SetAsFloat(Items.FieldByName(QLatin1String(c)).AsFloat());
        for (const char* c : kColumnasMoneda)
          Renglones->FieldByName(QLatin1String(c)).SetAsFloat(CobroComun::Moneda(Items, QLatin1String(c)).ADouble());
        for (const TColumnaImpuesto& c : kColumnasImpuesto)
          if (const auto v = ValorOpcional(Items, c.Item)) Escribir(*Renglones, c.Renglon, *v);
        // The RG 5329/23 perception is kept as its rate; the amount is rebuilt as the reprint does.
        if (const auto porcentaje = ValorOpcional(Items, "rPorcOtrosImpuestos"))
          Escribir(*Renglones, "__ValorRG532923",
                   porcentaje->toDouble() * Items.FieldByName(QStringLiteral("rNeto")).AsFloat() / 100.0);
        Renglones->Post();
      }
    } catch (const std::exception& e) {
      error = MensajeDe(e);
      if (Renglones->State() != TEstadoDataSet::Navegando) Renglones->Cancel();
    }
  }
  if (error.isEmpty()) return;
  EscribirLogError(QStringLiteral("Error Cargando los items de la venta: ") + error);
  MensajeModal(QStringLiteral("Error"), QStringLiteral("Error Cargando los items de la venta: ") + QStringLiteral("\r\n") + error,
               TTipoMensaje::Error);
}

void TCobrarVenta::ActualizarVentaConvertida() {
  const QString id = QuotedStr(IdVenta);
  const QString numero = QString::number(NumeroComprobante);
  const QString cliente = CobroComun::Texto(Clientes, QStringLiteral("id"));
  const bool esFacturaElectronica = Pasos.EsFacturaElectronica ? Pasos.EsFacturaElectronica(*this)
                                                               : iTipo == 3 && !EsDocumentoPendiente(TipoComprobante);
  QStringList sentencias;
  QList<qint64> filas;
  auto agregar = [&](const QString& Sql, qint64 Filas) {
    sentencias << Sql;
    filas << Filas;
  };
  agregar(QStringLiteral("UPDATE Ventas SET idNumDoc=") + numero + QStringLiteral(" WHERE id=") + id, 1);
  agregar(QStringLiteral("UPDATE VentasItems SET idNumDoc=") + numero + QStringLiteral(" WHERE idVenta=") + id, -1);
  agregar(QStringLiteral("UPDATE Ventas SET idCliente=") + QuotedStr(cliente) + QStringLiteral(" WHERE id=") + id, 1);
  agregar(QStringLiteral("UPDATE Ventas SET idTipoDoc=") + QuotedStr(TipoComprobante) +
              QStringLiteral(", UpdatedOn=NULL WHERE id=") + id,
          1);
  if (esFacturaElectronica && sPais.trimmed().toLower() == QLatin1String("argentina"))
    agregar(QStringLiteral("UPDATE Ventas SET CAE=") + QuotedStr(ResultadoFE.CAE) + QStringLiteral(", CAEFchVto=") +
                QuotedStr(ResultadoFE.CAEFchVto) + QStringLiteral(" WHERE id=") + id,
            1);

  QString error;
  // A sale is never left without its customer.
  if (cliente.isEmpty()) error = QStringLiteral("no hay cliente para la venta");
  else if (EjecutarQueriesEnTransaccion(QStringLiteral("Ventas"), sentencias, error, nullptr, &filas)) return;
  // The authority may already hold this document: the text says which one the sale should carry.
  const QString texto = QStringLiteral("No se pudo guardar la venta convertida (") + TipoComprobante +
                        QLatin1Char('-') + PuntoVenta + QLatin1Char('-') + numero + QStringLiteral(", CAE ") +
                        ResultadoFE.CAE + QStringLiteral("): ") + error;
  EscribirLogError(texto);
  throw Excepcion(texto);
}
