#pragma once
// The review of electronic invoices: the sales of this point of sale whose e-invoice data is
// missing or doubtful, what the tax authority holds for each of them, and the two corrections.
//
// A sale is listed when it shares its number with another sale of the same company, type and
// point of sale (neither under a CAEA), when its CAE is empty, or, on an electronic-invoice point
// of sale, when its CAE is too short to be one. Pending sales ("PSP") and deleted ones never are.
// For each listed sale the authority is asked for the document of that type and number on this
// point of sale; then the sale either adopts the CAE the authority issued for that number, or
// moves to the CAEA of its own fortnight (its number unchanged), to be informed later as every
// CAEA sale is. The window TfrmRevisarFE (einvoice/ui/urevisarfe.h) shows what these give.

#include "einvoice/uafip.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TDataSet;

inline const QString rsnoseencontraronmaserrores = QStringLiteral("No se encontraron mas errores.");

// --- The list --------------------------------------------------------------------------------

// The list of a point of sale: the columns id, fDocumento, fCAE (the document's local date as
// yyyymmdd), idTipoDoc, idPV, idNumDoc, rTotBruto, CAE, CAEFchVto, idPVCAEA of Ventas and
// sRazonSocial, sCodCliente, sCUIT of the sale's customer (none when it has none), as the union
// of two selections, both of the point of sale's sales that are neither "PSP" nor deleted:
//   - those with a twin (another live sale of the same idEmpresa, idTipoDoc, idPV and idNumDoc,
//     both outside a CAEA) or whose CAE is the empty text;
//   - on a point of sale of kind 3, those outside a CAEA whose CAE is shorter than 6 characters
//     (or null).
// A sale in both is listed twice. Ordered by idTipoDoc and idPV, then by idNumDoc descending.
// A missing idPVCAEA counts as 0.
QString ConsultaRevisionFE(int PuntoVenta);

// One listed sale.
struct TFilaRevisionFE {
  QString Id;
  QString FDocumento;  // as stored: ISO 8601 in UTC
  QString FCAE;        // the document's local date, yyyymmdd
  QString TipoDoc;
  int PV = 0;
  int64_t Numero = 0;
  double TotBruto = 0;
  QString CAE;
  QString CAEFchVto;
  int PVCAEA = 0;
};

// The rows of a loaded list, in its order; its current record stays where it was.
std::vector<TFilaRevisionFE> FilasRevisionFE(TDataSet& Consulta);

// --- The decision ------------------------------------------------------------------------------

enum class TAccionRevisionFE { Ninguna, AdoptarCAE, PasarACAEA };

// What an approved document asks of its sale:
//   CAE empty  same CAE  same amount  same day   action
//   no         yes       yes          yes        none
//   no         yes       yes          no         PasarACAEA
//   no         yes       no           any        PasarACAEA
//   no         no        yes          any        AdoptarCAE
//   no         no        no           any        PasarACAEA
//   yes        no        yes          any        AdoptarCAE
//   yes        no        no           any        PasarACAEA
//   yes        yes       any          any        none
TAccionRevisionFE AccionRevisionFE(bool CAEVacio, bool MismoCAE, bool MismoImporte, bool MismoDia);

// The authority's total (a text with a point, whatever the locale) and the sale's, both taken as
// single-precision values, differ by 1.0 at most. A total that is not a number is never the same.
bool MismoImporteFE(const QString& ImpTotal, double TotBruto);

// The action for a sale and the authority's answer to its query (a query that completed): every
// result but "A" moves the sale to the CAEA; an approved one goes through the table, the same
// day meaning that the answer's processing date-time begins with the sale's fCAE (never for a
// sale without a date).
TAccionRevisionFE AccionSegunRespuestaFE(const TFilaRevisionFE& Fila, const TFEConsultarComprobanteResult& Respuesta);

// --- The corrections --------------------------------------------------------------------------

// The sale of that id takes the authority's CAE and due date, outside any CAEA, and is marked
// for upload (UpdatedOn null). The values are quoted. False when the statement failed (logged by
// the statement runner; the operator is not told). Never raises.
[[nodiscard]] bool AdoptarCAE(const QString& IdVenta, const QString& CAE, const QString& FchVto);

// Only with a CAEA point of sale (idPVCAEA above 0): the fortnight of the sale's document date in
// local time is consulted with the authority (ConsultarCAEA) and, when it holds no code, requested
// (SolicitarCAEA), with the current e-invoicing ticket; with a code obtained the sale takes it
// as its CAE, its validity as its due date and the CAEA point of sale, and is marked for upload.
// Its number stays. True when the sale was moved; false, the row unchanged and the reason logged,
// otherwise. Never raises.
[[nodiscard]] bool PasarACAEA(const TFilaRevisionFE& Fila);

// --- The review --------------------------------------------------------------------------------

struct TResultadoRevisionFE {
  bool Conectado = false;  // the login succeeded and the rows were reviewed
  int Adoptados = 0;       // sales that took the authority's CAE
  int PasadosACAEA = 0;    // sales moved to the CAEA
  int SinRespuesta = 0;    // rows whose query failed, left as they were
  QString Error;           // why the login failed, when it raised
};

// Called before each row with its 1-based counter and the number of rows.
using TProgresoRevisionFE = std::function<void(int Contador, int Total)>;

// Logs in (IniciarSesionFE; a false result or a raised failure ends the review before any row,
// with Conectado false), then, row by row, asks the authority for the row's type and number on
// this point of sale (idPV) and applies the action of its answer. A failed query leaves its row
// and the loop goes on; failed corrections leave their rows. Never raises.
TResultadoRevisionFE Revisar(const std::vector<TFilaRevisionFE>& Filas, const TProgresoRevisionFE& Progreso = {});
