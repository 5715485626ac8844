#pragma once
// Kretz label scales: the frame they read (STX, payload, two checksum characters, EOT), the record
// format letter of a model, the commands they take, and TKretzComunicacion, the link that opens
// one scale, sends one command at a time with retries and checks each reply. The price uploads of
// the product list speak the same commands through their own exchange (scales/uenviokretz.cpp).

#include "scales/utransportebalanza.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TClienteTCP;
class TPuertoSerie;

// --- The frame --------------------------------------------------------------------------------

inline constexpr char kSTXKretz = '\x02';
inline constexpr char kEOTKretz = '\x04';

// The uploads' frame: STX, the payload with the checksum that counts its letter once
// (AgregarChecksumBalanzaTipo), EOT, and CR LF when asked.
QByteArray TramaKretz(const QByteArray& Payload, bool FinCRLF = false);

// --- The commands (after the letter), exact ------------------------------------------------------

inline constexpr const char* kKretzInicio = "010001";              // first command; again before the closing
inline constexpr const char* kKretzAjuste24 = "01102400001";
inline constexpr const char* kKretzAjuste91 = "01109199999";
inline constexpr const char* kKretzAjuste03 = "0110300010";
inline constexpr const char* kKretzAjuste05 = "01105";             // only when configuration is sent
inline constexpr const char* kKretzCodigoBarras = "011070";        // + prefix, flag, prefix, flag, layout
inline constexpr const char* kKretzFechaHora = "011040";           // + ddMMyyHHmm + "086"
inline constexpr const char* kKretzSufijoFechaHora = "086";
inline constexpr const char* kKretzCodigoSuma = "011090";          // + the sum code as stored
inline constexpr const char* kKretzTextos = "012015";              // + name T25 + shop line T25 (J, H, F)
inline constexpr const char* kKretzTextosTCP = "022015";
inline constexpr const char* kKretzTextosC = "01201501";           // + name T34 + shop line T46 + "00000101"
inline constexpr const char* kKretzTextosCTCP = "02201501";
inline constexpr const char* kKretzSufijoTextosC = "00000101";
inline constexpr const char* kKretzDepartamento = "012003001Depto. 1";
inline constexpr const char* kKretzPLU = "012005";                 // + one PLU record
inline constexpr const char* kKretzCierre = "01102001";            // after the last product
// The Report TV's own commands.
inline constexpr const char* kReportTVInicio = "014003";
inline constexpr const char* kReportTVAjuste04 = "014004";
inline constexpr const char* kReportTVAjuste05 = "014005";
inline constexpr const char* kReportTVCierre = "0110702002001";

// --- Records ------------------------------------------------------------------------------------

// The record-format letter of a model letter: H and J give F, F gives C, C and D give H, anything
// else F.
QString LetraFormatoKretz(const QString& LetraModelo);

// The decimal shift the PLU records carry: 2 minus the configured barcode decimals.
int DesplazamientoDecimalKretz();

// The payload of one PLU command in the layout of the letter (C or H, F, any other): the letter,
// the scale number with at least two digits and "2005", then the fields. The price goes in cents
// rounded half to even; a code that is not a whole number is 0; the description is blanked of
// control bytes, upper-cased in ASCII and cut or padded.
void ArmarRegistroPLUKretz(const QString& Letra, int NumeroBalanza, const QString& Codigo, const QString& Descripcion,
                           double Precio, bool Pesable, int Desplazamiento, QString& Payload);

// The payload of one Report TV PLU command: letter D, the PLU command, the code at 6 and 5 digits,
// the name twice at 26 characters, P (weighed) or N, the price in cents at 6 digits.
QString ArmarRegistroPLUReportTV(qint64 Plu, const QString& Nombre, double Precio, bool Pesable);

// The PLU number of a product code: the text (trimmed first when asked) read as a whole number
// from 0 to 999999. False for anything else: the product is not sent.
[[nodiscard]] bool LeerPluKretz(const QString& Codigo, bool Recortar, qint64& Plu);

// --- The link -----------------------------------------------------------------------------------

// One scale for one run, on the thread that created it. No operation raises: a failure is a false
// result with its reason in UltimoError().
class TKretzComunicacion {
public:
  TKretzComunicacion();
  virtual ~TKretzComunicacion();
  TKretzComunicacion(const TKretzComunicacion&) = delete;
  TKretzComunicacion& operator=(const TKretzComunicacion&) = delete;

  // The read windows of this link (the connect time-out, the first reply wait, the serial line
  // read); the defaults are the scales' own.
  void SetTiempos(const TTiemposBalanza& Tiempos) { m_tiempos = Tiempos; }
  const TTiemposBalanza& Tiempos() const { return m_tiempos; }
  // A background job's stop request: once set, the reply waits and the busy pause end at once and
  // no further try is made. Null (the default) for the uploads, which cannot be stopped.
  void SetDetener(TDetencionBalanza Detener) { FDetener = Detener; }

  // Opens the link over TCP, or over a serial line at the given speed (8N1, no flow control).
  // False with "Error TCP: ", "Error conectando: ", "No se pudo abrir puerto serial" or
  // "Error serial: " and the reason.
  [[nodiscard]] bool ConectarTCP(const QString& Host, int Puerto, int NumeroBalanza, const QString& Letra);
  [[nodiscard]] bool AbrirPuertoSerie(const QString& Puerto, int Velocidad, int NumeroBalanza, const QString& Letra);
  // Closes and frees the socket and the port; always true.
  bool Cerrar();

  // The two checksum characters of a payload: S = 2, the link letter once more when it is one of
  // A to N other than F, then every byte of the payload; the high and low nibble of S mod 256,
  // each + 0x30.
  QByteArray CalcularChecksum(const QByteArray& Payload) const;
  // Sends one frame and reads the reply for up to EsperaMs. False when nothing could be sent
  // ("Error enviando: " when the send failed).
  [[nodiscard]] virtual bool Enviar(const QByteArray& Trama, QByteArray& Respuesta, int EsperaMs);
  // Reads CR LF ended lines until one holds EOT or EsperaMs pass; empty when nothing came.
  QByteArray Recibir(int EsperaMs);
  // Characters 6 and 7 of a reply; "99" for a reply of 7 characters or fewer.
  QString ObtenerEstado(const QByteArray& Respuesta) const;
  // Whether the two characters before the first EOT are the checksum of what lies between STX and
  // them. A reply without EOT, or with it among the first three characters, is invalid.
  [[nodiscard]] bool VerificarChecksum(const QByteArray& Respuesta) const;
  // The whole exchange of one command, three tries at most: the payload framed (sent unchanged
  // when it already holds STX), the reply checked; status "01" succeeds, "73" and "74" (busy)
  // double the wait and pause 4000 ms, any other failure is tried again at once. The reply of the
  // last try is given back.
  [[nodiscard]] bool EnviarComando(const QByteArray& Payload, QByteArray& Respuesta);

  const QString& UltimoError() const { return FUltimoError; }
  bool EsTCP() const { return FEsTCP; }
  const QString& Letra() const { return FLetra; }
  int NumeroBalanza() const { return FNumeroBalanza; }
  bool Abierto() const { return FSocket || FPuertoSerie; }

private:
  std::unique_ptr<TPuertoSerie> FPuertoSerie;
  std::unique_ptr<TClienteTCP> FSocket;
  QString FUltimoError;
  bool FEsTCP = false;
  QString FLetra = QStringLiteral("F");
  int FNumeroBalanza = 1;  // kept for the caller; the link itself does not use it
  TTiemposBalanza m_tiempos;
  TDetencionBalanza FDetener = nullptr;
};
