#pragma once
// The printer set-up: the settings name the fiscal printer (and an alternative plain printer) by
// a protocol text, a serial port, a speed and a line width; these routines turn them into the
// driver's brand, line width, speed and port just before each use, and tell the caller whether
// the printer is configured at all.

#include <QString>

#include <array>

// The brands of the fiscal-printer driver, in the driver's order; the set-up selects one of
// them from the protocol text. The fiscal ones are Epson (both generations), Hasar, Bematech,
// Bixolon and Fiscat; Otros and Lx have no command set.
enum class TLazCFMarca {
  cfMarcaNinguna,
  cfMarcaLPT,
  cfMarcaEpson,
  cfMarcaEpson2daGen,
  cfMarcaHasar,
  cfMarcaOtros,
  cfMarcaBematech,
  cfMarcaBixolon,
  cfMarcaFiscat,
  cfMarcaCOM,
  cfMarcaCOMPOS,
  cfMarcaCOMZPL,
  cfMarcaLx,
};

// The figures a Z report returns, in the order of the printer's answer; a field the printer does
// not give keeps the value the caller put there.
struct TCierreZ {
  std::array<int, 8> Valores{};
  std::array<double, 3> Importes{};
};

// The fiscal-printer driver as the set-up sees it. The drivers subsystem implements it; the
// program holds one instance for the main printer and one for the alternative printer.
class TLazCF {
public:
  virtual ~TLazCF() = default;

  // The brand. Setting it stores the brand and its description; the driver initialises again
  // before its next command.
  virtual TLazCFMarca Marca() const = 0;
  virtual void SetMarca(TLazCFMarca Marca) = 0;

  // Characters per line, with which the plain-text brands lay out their lines.
  virtual int CaracteresPorLinea() const = 0;
  virtual void SetCaracteresPorLinea(int Caracteres) = 0;

  // The speed text ("9600"), applied to the serial port; the driver initialises again.
  virtual QString Velocidad() const = 0;
  virtual void SetVelocidad(const QString& Velocidad) = 0;

  // The serial port name; for the brands Epson, Hasar, COM, COMPOS and COMZPL a change makes the
  // driver initialise again.
  virtual QString Puerto() const = 0;
  virtual void SetPuerto(const QString& Puerto) = 0;

  // The document counter the driver read from the printer at its initialisation; 0 when the
  // printer model gives none (the default).
  virtual int ContadorDocumentos() const { return 0; }
  // Whether a fiscal document is open on the printer (the default: none).
  virtual bool DocumentoAbierto() const { return false; }
  // Cancels the open fiscal document ("Abortando comprobante"); the default does nothing.
  virtual void CancelarDocumento() {}
  // Initialises the controller before a command; false when it does not answer (the default),
  // with the reason in MensajeError when the driver has one.
  virtual bool Init(QString& MensajeError) {
    (void)MensajeError;
    return false;
  }
  // Hands a printer without fiscal memory the number of its next non-fiscal document; true when
  // the driver keeps that number (the default: it does not).
  virtual bool SetDocumentoNoFiscal(int Numero) {
    (void)Numero;
    return false;
  }
  // Opens the cash drawer wired to the printer (the default does nothing).
  virtual void AbrirCajon() {}
  // Whether the last operation failed, and why (the default: never).
  virtual bool Error() const { return false; }
  virtual QString ErrorText() const { return {}; }
  // The printer's fiscal point of sale; -1 until read (the default).
  virtual int PtoVta() const { return -1; }
  // Prints a stored document again by its code and number; false on failure (the default).
  virtual bool ReImprimirComprobante(const QString& TipoComprobante, qint64 Numero) {
    (void)TipoComprobante;
    (void)Numero;
    return false;
  }
  // The X report (a reading that leaves the fiscal day open) and the Z report (the daily closing,
  // which fills the record with its figures); the defaults print nothing.
  virtual void CierreX() {}
  virtual void CierreZ(TCierreZ& Cierre) { (void)Cierre; }
  // Prints the Z report of that number again; false when the printer cannot (the default).
  virtual bool ReImprimirCierreZ(int Numero) {
    (void)Numero;
    return false;
  }
};

// The program's main fiscal-printer driver; nullptr until the fiscal drivers install one. Without
// a driver the counter reads 0, no document is open and there is nothing to cancel. The driver
// is not owned here: whoever installs it keeps it alive until it installs nullptr.
TLazCF* DriverImpresoraFiscal();
void InstalarDriverImpresoraFiscal(TLazCF* Driver);
// The driver of the alternative printer, under the same terms; nullptr while none is installed,
// which reads as "not configurable".
TLazCF* DriverImpresoraFiscalAlternativa();
void InstalarDriverImpresoraFiscalAlternativa(TLazCF* Driver);

// Sets the driver from the main printer settings (ProtocoloImpresora, VelocidadSerial,
// PuertoSerial, AnchoLineaImpresora). True when the printer is configured: always for
// "PARALELO", otherwise when both the protocol and the port are not blank.
bool ConfigurarImpresora(TLazCF& Driver);
// Whether the protocol text names a serial fiscal printer ("EPSON SERIAL", "EPSON 2DA GEN SERIAL",
// "HASAR SERIAL", "BEMATECH SERIAL", "BIXOLON SERIAL", "FISCAT SERIAL"), compared exactly.
// ConfigurarImpresora also accepts the plain printers and any protocol with a port, so the fiscal
// commands ask this as well before they talk to the serial driver.
bool EsProtocoloFiscalSerial(const QString& Protocolo);

// Sets the driver from the alternative printer settings (ProtocoloImpresoraAlternativa,
// PuertoSerialAlternativa, AnchoLineaImpresoraAlternativa); the speed is left alone. True only
// while UsarImpresoraSerialAlternativa is on and, except for "PARALELO", the protocol and the
// port are not blank.
bool ConfigurarImpresoraAlternativa(TLazCF& Driver);
