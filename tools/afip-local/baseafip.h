#pragma once
// What afip-local issued, in one plain SQLite file of its data folder ("afip-local.db"), so a
// restarted fake keeps its tickets valid and its numbering: the access tickets and the documents.
// Tokens and signs are kept only as their SHA-256, so the file holds no usable credential. Every
// call takes the one lock; a call raises Excepcion with SQLite's message when a statement fails.

#include "platform/sqlbd.h"

#include <QString>
#include <QVariant>
#include <mutex>
#include <optional>
#include <vector>

// One access ticket as the login service issued it. Times are milliseconds since the epoch.
struct TTicketAfip {
  QString Servicio;     // "wsfe", "wsmtxca", "ws_sr_constancia_inscripcion"
  qint64 Cuit = 0;      // the CUIT of the certificate it was issued to
  QString Certificado;  // SHA-256 of that certificate's DER, in hexadecimal
  qint64 Generado = 0;
  qint64 Vence = 0;
};

// One document, as FECompConsultar answers it. Amounts are texts as the service writes them; the
// dates "yyyymmdd" (FchProceso "yyyymmddhhmmss").
struct TComprobanteAfip {
  qint64 Cuit = 0;  // the issuer
  int PtoVta = 0;
  int CbteTipo = 0;
  qint64 CbteNro = 0;
  int Concepto = 1;
  int DocTipo = 99;
  qint64 DocNro = 0;
  QString CbteFch;
  QString ImpTotal = QStringLiteral("0");
  QString ImpTotConc = QStringLiteral("0");
  QString ImpNeto = QStringLiteral("0");
  QString ImpOpEx = QStringLiteral("0");
  QString ImpTrib = QStringLiteral("0");
  QString ImpIVA = QStringLiteral("0");
  QString MonId = QStringLiteral("PES");
  QString MonCotiz = QStringLiteral("1");
  QString Resultado = QStringLiteral("A");
  QString CodAutorizacion;  // the CAE
  QString EmisionTipo = QStringLiteral("CAE");
  QString FchVto;
  QString FchProceso;
};

class TBaseAfip {
public:
  // Opens the file, creating it and its tables when missing.
  explicit TBaseAfip(const QString& archivo);

  // Stores a ticket under the hashes of its token and sign.
  void GuardarTicket(const QString& token, const QString& sign, const TTicketAfip& ticket);
  // The ticket of that token; none when the token was never issued or the sign is not its own.
  std::optional<TTicketAfip> Ticket(const QString& token, const QString& sign);
  // The latest expiry among the tickets issued to a certificate for a service; 0 when none.
  qint64 VenceUltimoTicket(const QString& certificado, const QString& servicio);
  // Every ticket still valid after that instant expires at it (tests).
  void VencerTickets(qint64 instante);
  // Check and issue under the one lock: runs f while no other call of the store runs.
  template <typename F>
  auto Exclusivo(F&& f) {
    std::lock_guard<std::recursive_mutex> g(m_cerrojo);
    return f();
  }

  // Adds a document, replacing one of the same issuer, point of sale, type and number.
  void GuardarComprobante(const TComprobanteAfip& c);
  std::optional<TComprobanteAfip> Comprobante(qint64 cuit, int ptoVta, int cbteTipo, qint64 cbteNro);
  // The highest approved number of an issuer's point of sale and type; 0 when none.
  qint64 UltimoAutorizado(qint64 cuit, int ptoVta, int cbteTipo);

  // Plain statements with bound values (later services add tables of their own).
  void Ejecutar(const QString& sql, const std::vector<QVariant>& valores = {});
  std::vector<std::vector<QVariant>> Consultar(const QString& sql, const std::vector<QVariant>& valores = {});

private:
  TConexionSQL m_conexion;
  std::recursive_mutex m_cerrojo;
};
