#pragma once
// The closing fixture: the checkout fixture (tests/support/cobro_prueba.h) plus the tables the
// cash-box closing reads and writes (Billetes, BilletesXMovCaja, TiposCondPago, Familias,
// Delivery, PermisosXRol) built from the cloud's model documents, and one open box of point of
// sale 3 opened at 08:00 of the fixture's day (the clock stands at 12:00) with an opening balance
// of 1000 and a row of every medium:
//
//   sales: EFECTIVO 500, DEBITO 300 (kind 1), CREDITO 400 (2), MERCADO PAGO 120 (3), CHEQUE 80
//   (4, "CHQ"), TRANSFERENCIA 90 (5, "TRA"), POSNET 60 (6), CLOVER 70 (9), QR BIND 30 (11),
//   SUPER POS 40 (12), UNICOBROS 25 (13), PAYWAY 35 (14), VALE 22 15 (22, active), VALE 23 5
//   (23, inactive), "MERCADO PAGO CASH OUT" 500, "GIFTCARD (1234)" 45;
//   a customer's cash collection 200 and transfer collection 50;
//   manual movements "Retiro" -100, and "Ajuste" +20 and -20 (summing 0);
//   a credit sale ("CRE") of 250.
//
// Every provider is switched on, so every total is computed. The hand-computed figures are
// kSaldoCaja (1145) and kSumaVentas (2045). Bills 1000, 500, 100 and 2. The operator "cajero"
// of role "R1" holds every permission until NegarPermiso.

#include "accounts/ucierrecaja.h"
#include "tests/support/cobro_prueba.h"

class EntornoCierre : public EntornoCobro {
protected:
  void SetUp() override;
  void TearDown() override;

  static const QString kIdCaja;
  static constexpr double kSaldoCaja = 1145;
  static constexpr double kSumaVentas = 2045;

  // A movement of the fixture's box; an empty sale or customer is NULL.
  void Movimiento(const QString& CondPago, double Importe, const QString& IdVenta, const QString& IdCliente = {},
                  const QString& IdTipo = {}, const QString& Observacion = {});
  // A sale of the point of sale loaded now: its id.
  QString Venta(const QString& CondVenta, double Total, int AplicStock = -1, const QString& TipoDoc = QStringLiteral("FCB"),
                const QString& Extra = {}, const QString& ValoresExtra = {});
  // Refuses the operator's role a permission.
  void NegarPermiso(const QString& Permiso);
  // The answers the prompter gives, in order (then the default button).
  void Responder(std::initializer_list<TBoton> Botones);
  // The texts shown so far.
  QStringList TextosMostrados() const;
  // Counts of the rows the closing writes.
  int CajasAbiertas();
  // The bytes against tests/accounts/dorados/<Caso>.<C|es_AR>.bin (written instead when
  // MOSTROVA_ACTUALIZAR_DORADOS=1); the decoder of tests/printing reads the same files back.
  void CompararConDorado(const QString& Caso, const QByteArray& Bytes);

  std::unique_ptr<TCierreCaja> cierre;
  TMemTable tblMovCaja;

private:
  std::deque<TBoton> respuestas_;
  int numero_ = 0;
};
