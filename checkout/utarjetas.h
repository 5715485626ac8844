#pragma once
// The payment lines of the charge in progress: so much in cash, so much by a debit card, the rest
// by a Mercado Pago QR. Each line is a TTarjetas; all lines live in the program-wide owning list
// Tarjetas, which the payment window fills and the checkout, the cash movements, the fiscal and
// ticket printing and the customer display read. Main thread only.
//
// Two vocabularies never meet: a line's Tipo is a lower-case medium code compared exactly
// ("efectivo", "tarjeta", "tarjetacuentacorriente" ...), while a sale line's sMediosPago holds
// upper-case promotion keys ("EFECTIVO", "DEBITO" ...). ClaveMedioDePagoPromocion maps a chosen
// medium to its key.

#include <QString>
#include <memory>
#include <vector>

// What a payment provider's window hands back for one payment, copied whole into the line.
struct TResultMediosDePago {
  int Cuotas = 1;   // number of instalments
  QString Tarjeta;  // card brand or card type
  QString Estado;   // provider state
  QString FechaAcreditacion;
  double MontoAcreditado = 0;
  double Comision = 0;
  double Impuestos = 0;
  QString UltimosDigitos;  // the last four card digits
  QString Extra;           // free; nothing in the checkout reads it
  QString Lote;            // batch
  QString Cupon;           // coupon
  QString Terminal;
};

// One payment line. Amounts are doubles in the currency unit, not money values.
class TTarjetas {
public:
  // Every number 0, every text empty, Resultado.Cuotas 1.
  TTarjetas() = default;

  // What this line pays towards the sale without surcharge; for a cash line the part of the cash
  // that stays in the till (handed over minus change).
  double Total = 0;
  double TotalBilletes = 0;        // cash lines only: the notes handed over
  QString Nombre;                  // shown and printed ("Efectivo", a card type's description ...)
  QString Codigo;                  // payment code ("EFE", "CRE", "PAG", "CLOVER", a card caption ...)
  double Coeficiente = 0;          // instalment coefficient (1 unless a plan with one was chosen)
  double TotalConCoeficiente = 0;  // what the customer is charged for this line
  QString Tipo;                    // the medium code, compared exactly, case included
  int iTipo = 0;                   // card kind: 1 debit, 2 credit, 122 PinPad QR wallet; else 0
  QString Referencia;              // cheque or transfer number, payment id, affiliate code ...
  QString Last4Digits;             // card digits of the external EMV program (BAC lines)
  QString idCuotas;                // CuotasXCondPago.id of the chosen plan; empty without one
  QString Comentario;
  double CashOut = 0;  // cash withdrawn with a Mercado Pago QR payment
  TResultMediosDePago Resultado;
};

// The medium codes of TTarjetas::Tipo.
namespace MedioPago {
inline const QString Efectivo = QStringLiteral("efectivo");
inline const QString Tarjeta = QStringLiteral("tarjeta");
inline const QString TarjetaCuentaCorriente = QStringLiteral("tarjetacuentacorriente");
inline const QString MercadoPago = QStringLiteral("mercadopago");
inline const QString FiservDebito = QStringLiteral("FDE");
inline const QString FiservCredito = QStringLiteral("FCR");
inline const QString FiservQR = QStringLiteral("FQR");
inline const QString Clover = QStringLiteral("clover");
inline const QString QRBind = QStringLiteral("qrbind");
inline const QString SuperPos = QStringLiteral("superpos");
inline const QString Cheque = QStringLiteral("cheque");
inline const QString Transferencia = QStringLiteral("transferencia");
inline const QString Unicobros = QStringLiteral("unicobros");
inline const QString Payway = QStringLiteral("payway");
inline const QString Yappy = QStringLiteral("yappy");
inline const QString GiftCard = QStringLiteral("giftcard");
// "pagar20" .. "pagar24": the five user-defined media.
QString Pagar(int Numero);
}  // namespace MedioPago

// An owning list of payment lines: deleting an entry or clearing the list frees the lines.
class TListaTarjetas {
public:
  int Count() const { return int(m_lineas.size()); }
  TTarjetas* operator[](int Indice) const { return m_lineas.at(size_t(Indice)).get(); }
  TTarjetas* Items(int Indice) const { return (*this)[Indice]; }
  // Takes the line over; the new index.
  int Add(std::unique_ptr<TTarjetas> Linea);
  // The index of that line; -1 when it is not in the list.
  int IndexOf(const TTarjetas* Linea) const;
  // Frees the line at that index.
  void Delete(int Indice);
  // Frees every line.
  void Clear() { m_lineas.clear(); }

  // --- Sums over every line (0 for an empty list) ---
  double TotalPagos() const;                  // Total of all lines
  double TotalPagosConCoeficiente() const;    // TotalConCoeficiente of all lines
  double TotalEntregado() const;              // TotalBilletes of cash lines, Total of the others
  double TotalEfectivoEntregado() const;      // TotalBilletes of "efectivo"
  double TotalTarjeta() const;                // TotalConCoeficiente of "tarjeta"
  double TotalTarjetaSinCoeficiente() const;  // Total of "tarjeta"
  double TotalTarjetaCuentaCorriente() const;
  double TotalMercadoPago() const;
  double TotalFiserv() const;  // "FDE", "FCR" and "FQR"
  double TotalClover() const;
  double TotalQRBind() const;
  double TotalSuperPos() const;
  double TotalCheque() const;
  double TotalTransferencia() const;
  double TotalUnicobros() const;
  double TotalPayway() const;
  double TotalPagar20() const;
  double TotalPagar21() const;
  double TotalPagar22() const;
  double TotalPagar23() const;
  double TotalPagar24() const;
  // TotalConCoeficiente of the lines of one medium code (compared exactly).
  double TotalConCoeficienteDe(const QString& Tipo) const;

  // The lines in order (for range loops).
  auto begin() const { return m_lineas.begin(); }
  auto end() const { return m_lineas.end(); }

private:
  std::vector<std::unique_ptr<TTarjetas>> m_lineas;
};

// The payment lines of the charge in progress; empty when the program starts.
extern TListaTarjetas Tarjetas;

// The promotion key of a medium chosen in the payment window, by its caption: "Efectivo" gives
// "EFECTIVO"; "Tarjeta" gives "DEBITO" when the chosen card type's iTipo is 1, otherwise "CREDITO";
// the Mercado Pago Point captions "MPPOINT"; the QR captions "QR"; "Clover - Fiserv" "CLOVER";
// "Cuenta Corriente" "CTACTE"; "Cheque" "CHEQUE"; "Transferencia" "TRANSFERENCIA". Any other
// medium has no key: the result is empty, and the promotions are left as they are. The key is
// then looked up in a line's sMediosPago with EstaEnListaPorComas.
QString ClaveMedioDePagoPromocion(const QString& Medio, int iTipoTarjeta = 0);
